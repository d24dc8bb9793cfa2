#pragma once

#include "engine/core/event.h"
#include "game/characters/behavior_tree/node.h"

namespace Tovel::BehaviorTree {

// Composites evaluate their children in order; a random one shuffles them first, each tick.
class Composite : public Node {
public:
    explicit Composite(bool isRandom = false, Children children = {})
        : Node(std::move(children)), m_isRandom(isRandom) {}
    bool IsFlowNode() const override { return true; }

protected:
    // Stable sort by one random draw per child, from the engine's generator.
    void ShuffleIfRandom();

private:
    bool m_isRandom;
};

// Fails at the first failing child; a running child does not stop the walk but makes the
// result RUNNING; SUCCESS otherwise (also with no children).
class Sequence : public Composite {
public:
    using Composite::Composite;
    NodeState Evaluate() override;
};

// The first child that runs or succeeds gives the result; FAILURE when all fail or none.
class Selector : public Composite {
public:
    using Composite::Composite;
    NodeState Evaluate() override;
};

// Evaluates every child: FAILURE when all failed (or none), else RUNNING when one ran, else
// SUCCESS.
class Parallel : public Node {
public:
    explicit Parallel(Children children = {}) : Node(std::move(children)) {}
    bool IsFlowNode() const override { return true; }
    NodeState Evaluate() override;
};

// SUCCESS at the first succeeding child; otherwise FAILURE when all failed (or none), else
// RUNNING.
class ParallelOneSuccess : public Node {
public:
    explicit ParallelOneSuccess(Children children = {}) : Node(std::move(children)) {}
    bool IsFlowNode() const override { return true; }
    NodeState Evaluate() override;
};

// Decorators use their first child only; without one they give FAILURE and keep m_state.
class Decorator : public Node {
public:
    Decorator() = default;
    explicit Decorator(std::unique_ptr<Node> child);
    explicit Decorator(Children children) : Node(std::move(children)) {}
    bool IsFlowNode() const override { return true; }

protected:
    Node* Child() const { return m_children.empty() ? nullptr : m_children.front().get(); }
};

// SUCCESS and FAILURE swapped; RUNNING kept.
class Inverter : public Decorator {
public:
    using Decorator::Decorator;
    NodeState Evaluate() override;
};

// SUCCESS only when the child succeeded; anything else (RUNNING included) is FAILURE.
class SuccessOnly : public Decorator {
public:
    using Decorator::Decorator;
    NodeState Evaluate() override;
};

// RUNNING while its countdown of `delay` seconds of game time runs; when it has run out, it
// starts again, evaluates the child once, raises onTickEnded and gives SUCCESS whatever the
// child gave.
class Timer : public Decorator {
public:
    Engine::Event<> onTickEnded;

    explicit Timer(float delay, Children children = {})
        : Decorator(std::move(children)), m_delay(delay), m_countdown(delay) {}
    Timer(float delay, std::unique_ptr<Node> child, std::function<void()> onTickEndedCallback);
    NodeState Evaluate() override;

private:
    float m_delay;
    float m_countdown;
    Engine::Connection m_callback;
};

} // namespace Tovel::BehaviorTree
