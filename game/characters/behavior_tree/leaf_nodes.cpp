/*
 * Does the work at the ends of the tree: tests conditions, passes a destination, a target task and
 * a state between nodes, moves the agent, and starts waits, effects and material changes. Nodes
 * share values by key: the setters write them at the root, and the readers accept just the exact
 * type that was stored. Objects are held through handles and looked up again at each Evaluate, so
 * one that has gone makes a check fail, while an effect or speed change is skipped and still gives
 * SUCCESS.
 */
#include "game/characters/behavior_tree/leaf_nodes.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "game/audio/sound_player.h"
#include "game/characters/ai_character_movement.h"
#include "game/characters/character.h"
#include "game/economy/inventory.h"
#include "game/world/fx_spawner.h"
#include "game/world/task_behaviour.h"

#include <cmath>

namespace Tovel::BehaviorTree {

namespace {

NodeState Result(bool success) {
    return success ? NodeState::SUCCESS : NodeState::FAILURE;
}

float GameTime() {
    return static_cast<float>(Engine::Engine::Current().GetTime().GetTime());
}

// Within the stopping distance, give or take what the agent's own arrival test allows.
constexpr float kArrivalSlack = 1e-3f;

// Sets a property of a renderer's first material now or over a tween.
template <typename T>
void ChangeProperty(const Engine::Handle<Engine::RendererComponent>& renderer,
                    const std::string& property, T value, float duration, Engine::Tween& tween,
                    T (*read)(const Engine::MaterialPropertyBlock&, const std::string&),
                    void (*write)(Engine::MaterialPropertyBlock&, const std::string&, T)) {
    Engine::RendererComponent* target = renderer.Get();
    Engine::ShaderMaterial* material = target != nullptr ? target->GetMaterial(0) : nullptr;
    // This return comes before the kill, so without a material the stored tween is left as it was.
    if (material == nullptr) {
        return;
    }
    // A change made at once kills a running one too, or that would overwrite it.
    tween.Kill();
    // Written as a negation so that a NaN duration, like zero or a negative one, takes the
    // immediate path.
    if (!(duration > 0.0f)) {
        write(material->GetValues(), property, value);
        return;
    }
    // The material lives in its renderer: every step finds it again, and the tween dies with it.
    tween = Engine::Tweens::To(
                [renderer, property, read] {
                    Engine::RendererComponent* owner = renderer.Get();
                    Engine::ShaderMaterial* m = owner != nullptr ? owner->GetMaterial(0) : nullptr;
                    return m != nullptr ? read(m->GetValues(), property) : T{};
                },
                [renderer, property, write](T v) {
                    Engine::RendererComponent* owner = renderer.Get();
                    if (Engine::ShaderMaterial* m =
                            owner != nullptr ? owner->GetMaterial(0) : nullptr) {
                        write(m->GetValues(), property, v);
                    }
                },
                value, duration)
                .BindTo(*target);
}

} // namespace

// A destination is stored either as a fixed point or as a handle to an object. The handle is
// resolved at every read, so the point follows an object that moves, and an object that has gone
// counts as no destination.
std::optional<Engine::Vector3> ReadDestination(const Node& node) {
    const std::any* value = node.GetData(Keys::destinationPoint);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* position = std::any_cast<Engine::Vector3>(value)) {
        return *position;
    }
    if (const auto* transform = std::any_cast<Engine::Handle<Engine::GameObject>>(value)) {
        if (const Engine::GameObject* object = transform->Get()) {
            return object->GetTransform().GetPosition();
        }
    }
    return std::nullopt;
}

TaskBehaviour* ReadTargetTask(const Node& node) {
    const std::any* value = node.GetData(Keys::targetTask);
    const auto* task =
        value != nullptr ? std::any_cast<Engine::Handle<TaskBehaviour>>(value) : nullptr;
    return task != nullptr ? task->Get() : nullptr;
}

// A missing inventory gives FAILURE here and in the full check below, so it counts as neither
// empty nor full.
NodeState CheckEmptyInventory::Evaluate() {
    Inventory* inventory = m_inventory.Get();
    return m_state = Result(inventory != nullptr && inventory->IsEmpty(m_atLeastOne));
}

NodeState CheckHasFullInventory::Evaluate() {
    Inventory* inventory = m_inventory.Get();
    return m_state = Result(inventory != nullptr && inventory->HasReachLimit(m_atLeastOne));
}

// A state that was never set gives FAILURE even when m_value is 0; the value must have been stored
// as std::int32_t to be found.
NodeState CheckEnumState::Evaluate() {
    const std::any* value = root().GetData(Keys::state);
    const auto* state = value != nullptr ? std::any_cast<std::int32_t>(value) : nullptr;
    return m_state = Result(state != nullptr && *state == m_value);
}

NodeState CheckHasDestination::Evaluate() {
    return m_state = Result(ReadDestination(*this).has_value());
}

NodeState CheckHasTargetTask::Evaluate() {
    return m_state = Result(ReadTargetTask(*this) != nullptr);
}

NodeState CheckIsDoingTask::Evaluate() {
    const TaskBehaviour* task = m_task.Get();
    const Character* character = m_character.Get();
    // Without the test on character, one that has gone would compare equal to a null active
    // character.
    return m_state = Result(task != nullptr && character != nullptr &&
                            task->activeCharacter() == character);
}

NodeState CheckTaskAppeared::Evaluate() {
    const TaskBehaviour* task = m_task.Get();
    return m_state = Result(task != nullptr && task->GetGameObject().IsActiveSelf());
}

// A task that has gone gives FAILURE, the same as one still open, so an Inverter around this check
// cannot tell the two apart.
NodeState CheckTaskIsDone::Evaluate() {
    const TaskBehaviour* task = m_task.Get();
    return m_state = Result(task != nullptr && !task->IsAvailableOrDoing());
}

NodeState CheckTaskIsReady::Evaluate() {
    const TaskBehaviour* task = m_task.Get();
    return m_state =
               Result(task != nullptr && task->TaskStatus() == TaskBehaviour::TaskState::Ready);
}

NodeState ClearDestination::Evaluate() {
    root().ClearData(Keys::destinationPoint);
    return m_state = NodeState::SUCCESS;
}

NodeState ClearTargetTask::Evaluate() {
    root().ClearData(Keys::targetTask);
    return m_state = NodeState::SUCCESS;
}

NodeState SetDestination::Evaluate() {
    // The handle is stored without being resolved, so this succeeds even if the object has gone;
    // the readers find that out later.
    if (m_hasTransform) {
        root().SetData(Keys::destinationPoint, m_transform);
    } else {
        root().SetData(Keys::destinationPoint, m_position);
    }
    return m_state = NodeState::SUCCESS;
}

NodeState SetRandomDestinationInRadius::Evaluate() {
    const Engine::GameObject* target = m_target.Get();
    if (target == nullptr) {
        return m_state = NodeState::FAILURE;
    }
    // Uniform over the disc: the square root of a uniform draw for the distance.
    Engine::Random& random = Engine::Engine::Current().GetRandom();
    const float angle = random.Range(0.0f, 6.2831853f);
    // A draw of 0.25 gives 0.5, half the radius, which encloses a quarter of the disc's area.
    // Without the root, points would crowd around the centre.
    const float distance = std::sqrt(random.Value());
    const Engine::Vector3 offset{std::cos(angle) * distance * m_radius, 0.0f,
                                 std::sin(angle) * distance * m_radius};
    // Stores a fixed point, so the destination does not follow the target if it moves afterwards.
    root().SetData(Keys::destinationPoint, target->GetTransform().GetPosition() + offset);
    return m_state = NodeState::SUCCESS;
}

// The test is exact: a complete path with 0.01 left to go is not yet reached.
bool SetRandomDestinationInRadius::DestinationReached(const Engine::WalkAgent& agent) {
    const float remaining = agent.remainingDistance();
    return std::isfinite(remaining) && agent.pathStatus() == Engine::WalkPathStatus::Complete &&
           remaining == 0.0f;
}

NodeState SetTargetTask::Evaluate() {
    // On FAILURE the root keeps whatever target task it had before.
    if (m_task.Get() == nullptr) {
        return m_state = NodeState::FAILURE;
    }
    root().SetData(Keys::targetTask, m_task);
    return m_state = NodeState::SUCCESS;
}

NodeState SetEnumState::Evaluate() {
    Node& top = root();
    const std::any* value = top.GetData(Keys::state);
    const auto* state = value != nullptr ? std::any_cast<std::int32_t>(value) : nullptr;
    // Setting the same state again changes nothing, so a tree may do it every tick while the
    // timestamp keeps the moment the state was entered and the callback runs once per change.
    if (state != nullptr && *state == m_value) {
        return m_state = NodeState::SUCCESS;
    }
    top.SetData(Keys::state, m_value);
    // Stored as a float, so a reader has to cast to float. Both values are written before the
    // callback, which therefore sees the new state.
    top.SetData(Keys::stateTimestamp, GameTime());
    if (m_callback) {
        m_callback();
    }
    return m_state = NodeState::SUCCESS;
}

NodeState SetAgentMaxSpeed::Evaluate() {
    if (Engine::WalkAgent* agent = m_agent.Get()) {
        agent->speed = m_speed;
    }
    return m_state = NodeState::SUCCESS;
}

// Compares the wanted destination with the one the agent is already heading for, and asks for a
// path only when they differ by more than the stopping distance. With a stopping distance of 0.5,
// a target that shifts by 0.3 keeps the current path and one that shifts by 0.7 gets a new one.
NodeState TaskMoveToDestination::Evaluate() {
    const AICharacterMovement* movement = m_movement.Get();
    Engine::WalkAgent* agent = movement != nullptr ? movement->navigationAgent() : nullptr;
    const std::optional<Engine::Vector3> destination = ReadDestination(*this);
    if (agent == nullptr || !destination) {
        return m_state = NodeState::FAILURE;
    }
    agent->stoppingDistance = m_stoppingDistance;
    const Engine::Vector3 heading = agent->destination();
    if (Engine::Vector3::Distance(*destination, heading) > m_stoppingDistance) {
        const Engine::WalkPath path = agent->CalculatePath(*destination);
        // A partial path is accepted only if it ends within the stopping distance of the present
        // heading. A rejected path leaves the agent's path and the stored destination as they
        // were.
        const bool rejected =
            path.status == Engine::WalkPathStatus::Invalid ||
            (path.status == Engine::WalkPathStatus::Partial &&
             Engine::Vector3::Distance(path.corners.back(), heading) > m_stoppingDistance);
        if (rejected) {
            return m_state = NodeState::FAILURE;
        }
        agent->SetPath(path);
        return m_state = NodeState::RUNNING;
    }
    // Arrival is measured to the agent's heading, which may itself lie up to the stopping distance
    // from the destination. With 0.5, the character can therefore finish about 1 away from the
    // point asked for.
    if (Engine::Vector3::Distance(movement->GetTransform().GetPosition(), heading) <=
        m_stoppingDistance + kArrivalSlack) {
        ClearData(Keys::destinationPoint);
        return m_state = NodeState::SUCCESS;
    }
    return m_state = NodeState::RUNNING;
}

NodeState RandomWait::Evaluate() {
    const double now = Engine::Engine::Current().GetTime().GetTime();
    // Both a first call and one after a finished wait draw a new duration and give RUNNING, so
    // even a wait of 0 takes two calls.
    if (m_waitState != WaitState::Waiting) {
        m_startTime = now;
        m_wait = Engine::Engine::Current().GetRandom().Range(m_min, m_max);
        m_waitState = WaitState::Waiting;
        return m_state = NodeState::RUNNING;
    }
    // Compares clock times instead of adding up steps, so the wait also runs on while the node is
    // not evaluated: started at 10 with a draw of 2, it ends at the first call from 12 on.
    if (now - m_startTime >= static_cast<double>(m_wait)) {
        m_waitState = WaitState::Done;
        return m_state = NodeState::SUCCESS;
    }
    return m_state = NodeState::RUNNING;
}

NodeState PlayEffect::Evaluate() {
    if (const Engine::GameObject* transform = m_transform.Get()) {
        FxSpawner::PlayEffect(m_effectName, transform->GetTransform().GetPosition() + m_offset,
                              m_follow.Get());
    }
    return m_state = NodeState::SUCCESS;
}

NodeState PlaySound::Evaluate() {
    Sounds::Player().PlaySound(m_sound);
    return m_state = NodeState::SUCCESS;
}

NodeState ChangeMaterialColor::Evaluate() {
    // The type is spelled out because it cannot be deduced from lambdas; these capture nothing, so
    // they convert to the function pointers. SUCCESS comes at once, without waiting for the tween.
    // Evaluated again while it runs, the node kills it and starts a new one from the value
    // reached.
    ChangeProperty<Engine::Color>(
        m_renderer, m_property, m_color, m_duration, m_tween,
        [](const Engine::MaterialPropertyBlock& block, const std::string& name) {
            return block.GetColor(name).value_or(Engine::Color::White());
        },
        [](Engine::MaterialPropertyBlock& block, const std::string& name, Engine::Color c) {
            block.SetColor(name, c);
        });
    return m_state = NodeState::SUCCESS;
}

NodeState ChangeMaterialFloat::Evaluate() {
    ChangeProperty<float>(
        m_renderer, m_property, m_value, m_duration, m_tween,
        [](const Engine::MaterialPropertyBlock& block, const std::string& name) {
            // A property that is not set reads as 0, so a tween on it starts from there; the
            // colour version starts from white.
            return block.GetFloat(name).value_or(0.0f);
        },
        [](Engine::MaterialPropertyBlock& block, const std::string& name, float v) {
            block.SetFloat(name, v);
        });
    return m_state = NodeState::SUCCESS;
}

NodeState DebugNode::Evaluate() {
    // A callback replaces the log message; the text and type are used only without one.
    if (m_callback) {
        m_callback();
    } else {
        switch (m_type) {
        case DebugType::Warning:
            Engine::Log::Warning(m_text);
            break;
        case DebugType::Error:
            Engine::Log::Error(m_text);
            break;
        case DebugType::Log:
            Engine::Log::Info(m_text);
            break;
        }
    }
    return m_state = NodeState::SUCCESS;
}

} // namespace Tovel::BehaviorTree
