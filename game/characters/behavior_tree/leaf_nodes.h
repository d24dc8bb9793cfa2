#pragma once

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/nav/walk_agent.h"
#include "engine/render/renderer_component.h"
#include "engine/tween/tween.h"
#include "game/characters/behavior_tree/node.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// Leaves refer to scene objects by handle: a character, task, inventory, agent or transform
// that was destroyed reads as absent, and a leaf that needs it fails.
namespace Tovel {
class AICharacterMovement;
class Character;
class Inventory;
class TaskBehaviour;
} // namespace Tovel

namespace Tovel::BehaviorTree {

// An enumeration value as the shared "state" holds it; one outside 32 bits counts as 0.
template <typename E>
requires std::is_enum_v<E> || std::integral<E>
constexpr std::int32_t StateValue(E value) {
    using Raw = typename std::conditional_t<std::is_enum_v<E>, std::underlying_type<E>,
                                            std::type_identity<E>>::type;
    const auto raw = static_cast<Raw>(value);
    return std::in_range<std::int32_t>(raw) ? static_cast<std::int32_t>(raw) : 0;
}

// The shared destination seen from `node`: a stored position, or the current position of a
// stored transform that is still alive.
std::optional<Engine::Vector3> ReadDestination(const Node& node);
// The shared target task, when one is stored and alive.
TaskBehaviour* ReadTargetTask(const Node& node);

class CheckEmptyInventory : public Node {
public:
    CheckEmptyInventory(Engine::Handle<Inventory> inventory, bool atLeastOne)
        : m_inventory(inventory), m_atLeastOne(atLeastOne) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<Inventory> m_inventory;
    bool m_atLeastOne;
};

class CheckHasFullInventory : public Node {
public:
    CheckHasFullInventory(Engine::Handle<Inventory> inventory, bool atLeastOne)
        : m_inventory(inventory), m_atLeastOne(atLeastOne) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<Inventory> m_inventory;
    bool m_atLeastOne;
};

class CheckEnumState : public Node {
public:
    template <typename E>
    explicit CheckEnumState(E value) : m_value(StateValue(value)) {}
    NodeState Evaluate() override;

private:
    std::int32_t m_value;
};

class CheckHasDestination : public Node {
public:
    NodeState Evaluate() override;
};

class CheckHasTargetTask : public Node {
public:
    NodeState Evaluate() override;
};

// The task's active character is this character.
class CheckIsDoingTask : public Node {
public:
    CheckIsDoingTask(Engine::Handle<TaskBehaviour> task, Engine::Handle<Character> character)
        : m_task(task), m_character(character) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<TaskBehaviour> m_task;
    Engine::Handle<Character> m_character;
};

// The task's own object is active.
class CheckTaskAppeared : public Node {
public:
    explicit CheckTaskAppeared(Engine::Handle<TaskBehaviour> task) : m_task(task) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<TaskBehaviour> m_task;
};

// SUCCESS when the task is neither available nor being done.
class CheckTaskIsDone : public Node {
public:
    explicit CheckTaskIsDone(Engine::Handle<TaskBehaviour> task) : m_task(task) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<TaskBehaviour> m_task;
};

class CheckTaskIsReady : public Node {
public:
    explicit CheckTaskIsReady(Engine::Handle<TaskBehaviour> task) : m_task(task) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<TaskBehaviour> m_task;
};

class ClearDestination : public Node {
public:
    NodeState Evaluate() override;
};

class ClearTargetTask : public Node {
public:
    NodeState Evaluate() override;
};

// Stores the transform (followed as it moves) or the position as the root's destination.
class SetDestination : public Node {
public:
    explicit SetDestination(Engine::Vector3 position) : m_position(position) {}
    explicit SetDestination(Engine::Handle<Engine::GameObject> transform)
        : m_transform(transform), m_hasTransform(true) {}
    NodeState Evaluate() override;

private:
    Engine::Vector3 m_position;
    Engine::Handle<Engine::GameObject> m_transform;
    bool m_hasTransform = false;
};

// A uniformly random point of the disc of `radius` around the target, as the root's
// destination; FAILURE when the target is gone.
class SetRandomDestinationInRadius : public Node {
public:
    SetRandomDestinationInRadius(Engine::Handle<Engine::GameObject> target, float radius)
        : m_target(target), m_radius(radius) {}
    NodeState Evaluate() override;
    // Arrived exactly: a finite remaining distance of 0 on a complete path.
    static bool DestinationReached(const Engine::WalkAgent& agent);

private:
    Engine::Handle<Engine::GameObject> m_target;
    float m_radius;
};

class SetTargetTask : public Node {
public:
    explicit SetTargetTask(Engine::Handle<TaskBehaviour> task) : m_task(task) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<TaskBehaviour> m_task;
};

// Stores the value as the root's "state" with the game time as "stateTimestamp" and calls the
// callback, unless the state already holds it.
class SetEnumState : public Node {
public:
    template <typename E>
    explicit SetEnumState(E value, std::function<void()> callback = {})
        : m_value(StateValue(value)), m_callback(std::move(callback)) {}
    NodeState Evaluate() override;

private:
    std::int32_t m_value;
    std::function<void()> m_callback;
};

class SetAgentMaxSpeed : public Node {
public:
    SetAgentMaxSpeed(Engine::Handle<Engine::WalkAgent> agent, float speed)
        : m_agent(agent), m_speed(speed) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<Engine::WalkAgent> m_agent;
    float m_speed;
};

// Walks the movement's agent to the shared destination: RUNNING on the way, SUCCESS (the
// destination cleared) once within the stopping distance of it, FAILURE without a
// destination or agent or when no acceptable path leads there.
class TaskMoveToDestination : public Node {
public:
    TaskMoveToDestination(Engine::Handle<AICharacterMovement> movement, float stoppingDistance)
        : m_movement(movement), m_stoppingDistance(stoppingDistance) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<AICharacterMovement> m_movement;
    float m_stoppingDistance;
};

// RUNNING for a wait drawn between min and max seconds of game time, then SUCCESS once; the
// next evaluation draws a new wait.
class RandomWait : public Node {
public:
    enum class WaitState : std::int32_t { None = 0, Waiting = 1, Done = 2 };

    RandomWait(float min, float max) : m_min(min), m_max(max) {}
    NodeState Evaluate() override;
    WaitState waitState() const { return m_waitState; }

private:
    float m_min;
    float m_max;
    double m_startTime = 0.0;
    float m_wait = 0.0f;
    WaitState m_waitState = WaitState::None;
};

// Plays a named scene effect at the transform's position plus the offset, under the follow
// transform.
class PlayEffect : public Node {
public:
    PlayEffect(std::string effectName, Engine::Handle<Engine::GameObject> transform,
               Engine::Vector3 offset = {}, Engine::Handle<Engine::GameObject> follow = nullptr)
        : m_effectName(std::move(effectName)), m_transform(transform), m_offset(offset),
          m_follow(follow) {}
    NodeState Evaluate() override;

private:
    std::string m_effectName;
    Engine::Handle<Engine::GameObject> m_transform;
    Engine::Vector3 m_offset;
    Engine::Handle<Engine::GameObject> m_follow;
};

// Plays a library sound. The target names where it is heard from; the game's sound player has
// no positioned sounds, so every sound plays at the listener.
class PlaySound : public Node {
public:
    explicit PlaySound(std::string sound, Engine::Handle<Engine::GameObject> /*target*/ = nullptr)
        : m_sound(std::move(sound)) {}
    NodeState Evaluate() override;

private:
    std::string m_sound;
};

// Sets a named property of the renderer's first material, at once for a duration of 0 (or
// less), else tweened over the duration on game time; either way the tween in `tween` is killed
// first. The tween handle belongs to the caller and must outlive the node.
class ChangeMaterialColor : public Node {
public:
    ChangeMaterialColor(Engine::Handle<Engine::RendererComponent> renderer, std::string property,
                        Engine::Color color, float duration, Engine::Tween& tween)
        : m_renderer(renderer), m_property(std::move(property)), m_color(color),
          m_duration(duration), m_tween(tween) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<Engine::RendererComponent> m_renderer;
    std::string m_property;
    Engine::Color m_color;
    float m_duration;
    Engine::Tween& m_tween;
};

class ChangeMaterialFloat : public Node {
public:
    ChangeMaterialFloat(Engine::Handle<Engine::RendererComponent> renderer, std::string property,
                        float value, float duration, Engine::Tween& tween)
        : m_renderer(renderer), m_property(std::move(property)), m_value(value),
          m_duration(duration), m_tween(tween) {}
    NodeState Evaluate() override;

private:
    Engine::Handle<Engine::RendererComponent> m_renderer;
    std::string m_property;
    float m_value;
    float m_duration;
    Engine::Tween& m_tween;
};

enum class DebugType : std::int32_t { Log = 0, Warning = 1, Error = 2 };

// Calls the callback, or writes the text to the log at its level.
class DebugNode : public Node {
public:
    explicit DebugNode(std::function<void()> callback) : m_callback(std::move(callback)) {}
    DebugNode(std::string text, DebugType type) : m_text(std::move(text)), m_type(type) {}
    NodeState Evaluate() override;

private:
    std::function<void()> m_callback;
    std::string m_text;
    DebugType m_type = DebugType::Log;
};

} // namespace Tovel::BehaviorTree
