/*
 * Runs a state machine over timed clips. The constructor turns the names in the authored
 * controller into indexes, and each update tests transitions against the stored parameters, then
 * moves the clip time and raises the event keys it passed. Parameter and state lists stay
 * unchanged after construction, so indexes and references into them hold while listeners run.
 * Listeners may call back and switch state in the middle of an advance; the entry counter, raised
 * on each state entry, is how the running advance notices and stops.
 */
#include "engine/anim/animator.h"

#include "engine/core/log.h"
#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovel::Engine {

namespace {

// Floor for a clip's length, which is used as a divisor and as the step of the loop in Advance; an
// authored length of 0 would otherwise divide by zero.
constexpr float kMinLength = 1e-4f;
// Loops of one clip raised in one update at most; beyond that whole loops are skipped, so a
// huge speed cannot stall the frame.
constexpr int kMaxLoopsPerUpdate = 16;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

} // namespace

// Parameters are stored first because the conditions of the transitions are resolved against them.
// The start state is entered last and raises no events itself; a key at time 0 goes out with the
// first advance. Without states m_current stays -1 and Update does nothing.
Animator::Animator(const AnimatorController& controller) : m_states(controller.states) {
    for (const AnimatorParameter& p : controller.parameters) {
        if (FindParameter(p.name) >= 0) {
            Log::Warning("Animator parameter \"" + p.name +
                         "\" is declared twice; the first counts");
            continue;
        }
        // A trigger starts unset even if its defaultBool is true.
        m_parameters.push_back({p.name, p.type, p.defaultFloat, p.defaultInt,
                                p.type == AnimatorParameterType::Bool && p.defaultBool});
    }
    for (const AnimatorTransition& t : controller.transitions) {
        const int from = t.from.empty() ? -1 : FindState(t.from);
        const int to = FindState(t.to);
        // FindState also gives -1 for an unknown name, the same value that stands for any state,
        // so a misspelt source has to be told apart here or it would fire from everywhere.
        if ((!t.from.empty() && from < 0) || to < 0) {
            Log::Warning("Animator transition \"" + t.from + "\" -> \"" + t.to +
                         "\" names an unknown state; it is dropped");
            continue;
        }
        Transition resolved{from, to, {}, t.hasExitTime, t.exitTime};
        bool valid = true;
        for (const AnimatorCondition& c : t.conditions) {
            const int p = FindParameter(c.parameter);
            if (p < 0) {
                Log::Warning("Animator transition \"" + t.from + "\" -> \"" + t.to +
                             "\" tests unknown parameter \"" + c.parameter + "\"; it is dropped");
                // The whole transition goes, not just the condition: with one test fewer it would
                // fire too easily.
                valid = false;
                break;
            }
            resolved.conditions.push_back({p, c.mode, c.threshold});
        }
        if (valid) {
            m_transitions.push_back(std::move(resolved));
        }
    }
    if (!m_states.empty()) {
        const int start = controller.defaultState.empty() ? 0 : FindState(controller.defaultState);
        if (start < 0) {
            Log::Warning("Animator default state \"" + controller.defaultState +
                         "\" is unknown; starting in \"" + m_states[0].name + "\"");
        }
        // An unknown default gives -1, which is raised to 0, the first state.
        Enter(std::max(start, 0), 0.0f);
    }
}

int Animator::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Shared lookup of the getters and setters; null means a warning was logged and the caller falls
// back to doing nothing or to a zero value. HasParameter goes round it to ask without logging.
const Animator::Parameter* Animator::Access(std::string_view name,
                                            AnimatorParameterType type) const {
    const int index = FindParameter(name);
    if (index < 0) {
        Log::Warning("Animator has no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    const Parameter& p = m_parameters[index];
    if (p.type != type) {
        Log::Warning("Animator parameter \"" + std::string(name) + "\" is a " + TypeName(p.type) +
                     ", not a " + TypeName(type));
        return nullptr;
    }
    return &p;
}

Animator::Parameter* Animator::Access(std::string_view name, AnimatorParameterType type) {
    // Casting const away is allowed because this overload runs on a non-const Animator.
    return const_cast<Parameter*>(std::as_const(*this).Access(name, type));
}

// Setters only store the value; transitions see it at the next Update.
void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Access(name, AnimatorParameterType::Float)) {
        p->f = value;
    }
}
void Animator::SetInt(std::string_view name, int value) {
    if (Parameter* p = Access(name, AnimatorParameterType::Int)) {
        p->i = value;
    }
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Access(name, AnimatorParameterType::Bool)) {
        p->b = value;
    }
}
// Stays set until a transition testing it fires or ResetTrigger clears it, so setting it twice
// before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = Access(name, AnimatorParameterType::Trigger)) {
        p->b = true;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Access(name, AnimatorParameterType::Trigger)) {
        p->b = false;
    }
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Access(name, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
int Animator::GetInt(std::string_view name) const {
    const Parameter* p = Access(name, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Access(name, AnimatorParameterType::Bool);
    return p && p->b;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Access(name, AnimatorParameterType::Trigger);
    return p && p->b;
}
bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    const int index = FindParameter(name);
    return index >= 0 && m_parameters[index].type == type;
}

// Switches at once without testing conditions or consuming triggers. Naming the current state
// restarts it.
bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = FindState(state);
    if (index < 0) {
        Log::Warning("Animator has no state \"" + std::string(state) + "\"");
        return false;
    }
    Enter(index, normalizedTime);
    return true;
}

// Re-entering the same state also counts as an entry, so a listener that restarts the running clip
// stops the advance too. A start of 0.5 in a 2 s clip gives 1 s; values outside 0 to 1 are
// clamped.
void Animator::Enter(int state, float normalizedTime) {
    m_current = state;
    const float length = std::max(m_states[state].length, kMinLength);
    m_time = Maths::Clamp01(normalizedTime) * length;
    m_loops = 0;
    ++m_entries;
}

std::string_view Animator::CurrentStateName() const {
    return m_current >= 0 ? std::string_view(m_states[m_current].name) : std::string_view();
}

float Animator::NormalizedTime() const {
    if (m_current < 0) {
        return 0.0f;
    }
    // Two finished loops and 0.5 s into a 2 s clip give 2.25. A state that doesn't loop keeps
    // m_loops at 0 and stops at 1, so an exit time above 1 is never reached there.
    return static_cast<float>(m_loops) + m_time / std::max(m_states[m_current].length, kMinLength);
}

bool Animator::Holds(const Condition& c) const {
    const Parameter& p = m_parameters[c.parameter];
    const float value = p.type == AnimatorParameterType::Float ? p.f : static_cast<float>(p.i);
    switch (c.mode) {
    case AnimatorConditionMode::If:
        return p.b;
    case AnimatorConditionMode::IfNot:
        return !p.b;
    case AnimatorConditionMode::Greater:
        return value > c.threshold;
    case AnimatorConditionMode::Less:
        return value < c.threshold;
    case AnimatorConditionMode::Equals:
        // The threshold is cut to a whole number: 2.7 compares as 2.
        return p.i == static_cast<int>(c.threshold);
    case AnimatorConditionMode::NotEqual:
        return p.i != static_cast<int>(c.threshold);
    }
    return false;
}

bool Animator::TryTransition(const Transition& t) {
    // An any-state transition is skipped while its target is current, or it would restart that
    // state on every update. A transition that names its source may lead back to the same state.
    if (t.from < 0 ? t.to == m_current : t.from != m_current) {
        return false;
    }
    if (t.hasExitTime && NormalizedTime() < t.exitTime) {
        return false;
    }
    for (const Condition& c : t.conditions) {
        if (!Holds(c)) {
            return false;
        }
    }
    // Triggers are cleared only after every condition has held, so a transition that fails leaves
    // them set for the ones tested after it.
    for (const Condition& c : t.conditions) {
        Parameter& p = m_parameters[c.parameter];
        if (p.type == AnimatorParameterType::Trigger) {
            p.b = false;
        }
    }
    Enter(t.to, 0.0f);
    return true;
}

void Animator::Update(float deltaTime) {
    if (m_current < 0) {
        return;
    }
    bool switched = false;
    // The first pass tests any-state transitions, the second those of the current state, so the
    // former win whatever their place in the list.
    for (const bool anyState : {true, false}) {
        for (const Transition& t : m_transitions) {
            if ((t.from < 0) == anyState && TryTransition(t)) {
                switched = true;
                break;
            }
        }
        if (switched) {
            break;
        }
    }
    // After a switch the whole deltaTime is played in the new state from its start.
    Advance(deltaTime);
}

// The range includes `from` but not `to`, so a key lying exactly where one update ends is raised
// by the next one and not twice. Keys go out in authored order, not sorted by time.
void Animator::RaiseBetween(float from, float to, bool includeEnd) {
    const std::uint64_t entries = m_entries;
    const int state = m_current;
    for (std::size_t i = 0; i < m_states[state].events.size(); ++i) {
        const AnimationEventKey& e = m_states[state].events[i];
        if (e.time >= from && (e.time < to || (includeEnd && e.time <= to))) {
            onAnimationEvent.Raise(e.key);
            // A listener has entered a state, so the rest of the old clip's keys are dropped.
            if (m_entries != entries) {
                return;
            }
        }
    }
}

void Animator::Advance(float deltaTime) {
    const AnimatorState& s = m_states[m_current];
    const float delta = deltaTime * m_speed * s.speed;
    // Written as a negation so that NaN stops here as well. A negative state speed holds the clip
    // still; it never plays backwards.
    if (!(delta > 0.0f)) {
        return;
    }
    const float length = std::max(s.length, kMinLength);
    const std::uint64_t entries = m_entries;
    if (!s.loop) {
        const float to = std::min(length, m_time + delta);
        // True only in the update that arrives at the end, so a key at the very end is raised once
        // and not again while the clip rests there.
        const bool reachesEnd = m_time < length && to >= length;
        const float from = m_time;
        // Stored before raising: a listener calling Play sets its own time, which a later write
        // would overwrite.
        m_time = to;
        RaiseBetween(from, to, reachesEnd);
        return;
    }
    float remaining = delta;
    // With a 1 s clip at 0.75 and a delta of 0.5, the first pass raises 0.75 to 1 and leaves 0.25,
    // the second raises 0 to 0.25. Landing exactly on the length wraps to 0.
    for (int pass = 0; pass < kMaxLoopsPerUpdate; ++pass) {
        const float from = m_time;
        if (from + remaining < length) {
            m_time = from + remaining;
            RaiseBetween(from, m_time, false);
            return;
        }
        remaining -= length - from;
        m_time = 0.0f;
        ++m_loops;
        RaiseBetween(from, length, false);
        // The time left over is dropped; the state the listener entered starts moving at the next
        // update.
        if (m_entries != entries) {
            return;
        }
    }
    // Reached only when the pass limit is used up. The rest is skipped without events: 20.5 s from
    // the start of a 1 s clip raises 16 loops and ends at 0.5 s. The sum is made in double and
    // saturated, so a huge delta cannot overflow the count.
    m_loops = Maths::SaturatingToI32(static_cast<double>(m_loops) + remaining / length);
    m_time = std::fmod(remaining, length);
}

} // namespace Tovel::Engine
