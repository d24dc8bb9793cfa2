/*
 * Turns the results of child nodes into one result for the parent. No position among the children
 * is kept between ticks: each walk begins at the first child, so one that gave RUNNING is asked
 * again only if those before it let the walk get that far. Only the timer carries progress over,
 * in its countdown.
 */
#include "game/characters/behavior_tree/flow_nodes.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <limits>

namespace Tovel::BehaviorTree {

void Composite::ShuffleIfRandom() {
    if (!m_isRandom || m_children.size() < 2) {
        return;
    }
    Engine::Random& random = Engine::Engine::Current().GetRandom();
    // The children are moved out here and back below, so m_children holds null pointers until the
    // last loop ends; nothing may evaluate them in between.
    std::vector<std::pair<int, std::unique_ptr<Node>>> drawn;
    drawn.reserve(m_children.size());
    for (std::unique_ptr<Node>& child : m_children) {
        drawn.emplace_back(random.Range(0, std::numeric_limits<int>::max()), std::move(child));
    }
    // Only the draws are compared, so equal ones keep their earlier order: draws 7, 2, 7 for A, B,
    // C give B, A, C.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        m_children[i] = std::move(drawn[i].second);
    }
}

NodeState Sequence::Evaluate() {
    ShuffleIfRandom();
    bool anyRunning = false;
    for (const std::unique_ptr<Node>& child : m_children) {
        const NodeState result = child->Evaluate();
        if (result == NodeState::FAILURE) {
            return m_state = NodeState::FAILURE;
        }
        // RUNNING is only noted, so later children still run in the same tick and can turn the
        // result into FAILURE.
        anyRunning = anyRunning || result == NodeState::RUNNING;
    }
    return m_state = anyRunning ? NodeState::RUNNING : NodeState::SUCCESS;
}

NodeState Selector::Evaluate() {
    ShuffleIfRandom();
    for (const std::unique_ptr<Node>& child : m_children) {
        const NodeState result = child->Evaluate();
        if (result != NodeState::FAILURE) {
            return m_state = result;
        }
    }
    return m_state = NodeState::FAILURE;
}

NodeState Parallel::Evaluate() {
    bool anyRunning = false;
    bool allFailed = true;
    for (const std::unique_ptr<Node>& child : m_children) {
        const NodeState result = child->Evaluate();
        anyRunning = anyRunning || result == NodeState::RUNNING;
        allFailed = allFailed && result == NodeState::FAILURE;
    }
    // One failure is not enough: FAILURE with SUCCESS gives SUCCESS, FAILURE with RUNNING gives
    // RUNNING.
    if (allFailed) {
        return m_state = NodeState::FAILURE;
    }
    return m_state = anyRunning ? NodeState::RUNNING : NodeState::SUCCESS;
}

NodeState ParallelOneSuccess::Evaluate() {
    bool allFailed = true;
    for (const std::unique_ptr<Node>& child : m_children) {
        const NodeState result = child->Evaluate();
        if (result == NodeState::SUCCESS) {
            return m_state = NodeState::SUCCESS;
        }
        allFailed = allFailed && result == NodeState::FAILURE;
    }
    return m_state = allFailed ? NodeState::FAILURE : NodeState::RUNNING;
}

Decorator::Decorator(std::unique_ptr<Node> child) {
    if (child != nullptr) {
        Attach(std::move(child));
    }
}

NodeState Inverter::Evaluate() {
    Node* child = Child();
    if (child == nullptr) {
        return NodeState::FAILURE;
    }
    switch (child->Evaluate()) {
    case NodeState::SUCCESS:
        return m_state = NodeState::FAILURE;
    case NodeState::FAILURE:
        return m_state = NodeState::SUCCESS;
    case NodeState::RUNNING:
        break;
    }
    return m_state = NodeState::RUNNING;
}

NodeState SuccessOnly::Evaluate() {
    Node* child = Child();
    if (child == nullptr) {
        return NodeState::FAILURE;
    }
    return m_state =
               child->Evaluate() == NodeState::SUCCESS ? NodeState::SUCCESS : NodeState::FAILURE;
}

Timer::Timer(float delay, std::unique_ptr<Node> child, std::function<void()> onTickEndedCallback)
    : Decorator(std::move(child)), m_delay(delay), m_countdown(delay) {
    if (onTickEndedCallback) {
        m_callback = onTickEnded.Connect(std::move(onTickEndedCallback));
    }
}

NodeState Timer::Evaluate() {
    Node* child = Child();
    if (child == nullptr) {
        return NodeState::FAILURE;
    }
    // Time counts down only on ticks that evaluate this node, and the tick that uses up the
    // countdown still gives RUNNING: with a delay of 1 and steps of 0.5, the child runs on the
    // third call. Any overshoot is dropped by the reset.
    if (m_countdown > 0.0f) {
        m_countdown -= Engine::Engine::Current().GetTime().GetDeltaTime();
        return m_state = NodeState::RUNNING;
    }
    m_countdown = m_delay;
    child->Evaluate();
    onTickEnded.Raise();
    return m_state = NodeState::SUCCESS;
}

} // namespace Tovel::BehaviorTree
