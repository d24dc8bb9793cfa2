#pragma once

#include "engine/core/event.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or a trigger; Greater / Less a float or an int; Equals / NotEqual an
// int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// A named key raised when playback crosses `time` (seconds into the clip).
struct AnimationEventKey {
    float time = 0.0f;
    std::string key;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f; // clip length in seconds
    bool loop = true;
    float speed = 1.0f;
    std::vector<AnimationEventKey> events;
};

struct AnimatorTransition {
    std::string from; // empty: from any state (but never into the state it is in)
    std::string to;
    std::vector<AnimatorCondition> conditions; // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time (loops counted) from which it may fire
};

// The authored description an Animator runs. Transitions switch at once (no blending).
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state
};

// A state machine with named parameters. Each Update first takes at most one transition (any-
// state transitions before the current state's, each in authored order; the triggers its
// conditions name are consumed), then advances the clip and raises the events crossed, once
// each per pass of the clip. Unknown parameter names and type mismatches are logged and ignored.
class Animator {
public:
    explicit Animator(const AnimatorController& controller);

    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    // Factor on every state's playback speed; negative values count as 0.
    void SetSpeed(float speed) { m_speed = speed > 0.0f ? speed : 0.0f; }
    float Speed() const { return m_speed; }

    // Jumps to a state; false (and nothing changes) for an unknown name.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    void Update(float deltaTime);

    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Time in the current state over its length, plus the number of completed loops.
    float NormalizedTime() const;

    Event<std::string> onAnimationEvent;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false; // bool value, or a trigger that is set
    };
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
    };

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    Parameter* Access(std::string_view name, AnimatorParameterType type);
    const Parameter* Access(std::string_view name, AnimatorParameterType type) const;
    bool Holds(const Condition& c) const;
    bool TryTransition(const Transition& t);
    void Enter(int state, float normalizedTime);
    void Advance(float deltaTime);
    void RaiseBetween(float from, float to, bool includeEnd);

    std::vector<Parameter> m_parameters;
    std::vector<AnimatorState> m_states;
    std::vector<Transition> m_transitions;
    int m_current = -1;
    float m_time = 0.0f; // seconds into the current clip
    int m_loops = 0;
    float m_speed = 1.0f;
    // Changes on every state entry, so event listeners that switch state stop the advance.
    std::uint64_t m_entries = 0;
};

} // namespace Tovel::Engine
