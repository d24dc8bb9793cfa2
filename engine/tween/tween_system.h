#pragma once

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/math/animation_curve.h"
#include "engine/math/easing.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_driver.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

namespace Tovel::Engine {

namespace Detail {

// One entry of a sequence's timeline: a tween (by slot) or a callback.
struct SequenceItem {
    double at = 0.0;
    std::uint32_t child = 0;
    std::uint32_t childGeneration = 0;
    bool isCallback = false;
    std::function<void()> callback;
};

// Everything about one tween. Records live in a deque (stable addresses while callbacks make
// new tweens) and are reused once killed, so a running tween costs no allocation per frame.
struct TweenRecord {
    using Callback = std::function<void()>;

    std::uint32_t generation = 0; // 0: free
    std::uint32_t index = 0;
    // Timing, in seconds; `elapsed` counts from the start of the delay.
    double delay = 0.0;
    double duration = 0.0;
    double elapsed = 0.0;
    int loops = 1; // -1: for ever
    int loop = 0;  // the loop the last update was in
    std::uint64_t firstFrame = 0;
    std::uint64_t stamp = 0; // changes at every jump, so a callback that moved it is noticed
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;
    EaseParameters easeParameters;
    AnimationCurve curve;
    bool useCurve = false;
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    bool from = false;
    bool nested = false;
    bool isSequence = false;
    bool hasLink = false;
    const void* target = nullptr;
    Handle<Object> link;
    Callback onStart;
    Callback onUpdate;
    Callback onStepComplete;
    Callback onComplete;
    Callback onKill;
    DriverStorage driver;
    // Sequences: the timeline in start order, the play head (-1: before the start) and where
    // Join puts the next tween.
    std::vector<SequenceItem> items;
    double head = -1.0;
    double lastAddedAt = 0.0;
};

} // namespace Detail

// Plays every tween of an engine, in the frame's tween step (after routines). Owned by the
// engine: `TweenSystem::Of(engine)` gets it, adding it on first use. One lives at a time, like
// the engine; handles (Tween) find it through Current().
//
// Making tweens: To(getter, setter, end, duration) for any value the getter returns (float,
// Vector2, Vector3, Color, Quaternion, integers incl. unsigned 64-bit counters), FromTo(setter,
// from, to, duration) when nothing needs reading, Punch, Jump and RotateBy for the special
// shapes, CreateSequence for timelines. The transform shortcuts (TweenPosition, TweenScale, ...)
// are in transform_tweens.h.
class TweenSystem final : public IEngineSystem {
public:
    explicit TweenSystem(Engine& engine = Engine::Current());
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The engine's tween system, added on first use.
    static TweenSystem& Of(Engine& engine);
    // The live system, if any.
    static TweenSystem* Current() { return s_current; }

    template <typename Getter, typename Setter>
    requires Detail::Tweenable<Detail::TweenValueOf<Getter>>
        Tween To(Getter getter, Setter setter, Detail::TweenValueOf<Getter> end, float duration) {
        using T = Detail::TweenValueOf<Getter>;
        auto [record, handle] = Create(duration);
        record.driver.Emplace<Detail::PropertyDriver<T, Getter, Setter>>(std::move(getter),
                                                                         std::move(setter), end);
        return handle;
    }

    // Between two given values; the setter receives each value.
    template <typename T, typename Setter>
    requires Detail::Tweenable<T> Tween FromTo(Setter setter, T from, std::type_identity_t<T> to,
                                               float duration) {
        return To([from] { return from; }, std::move(setter), to, duration);
    }

    // A damped shake towards `punch` and back that ends exactly on the start value. vibrato:
    // swings per second (at least two in all); elasticity 0..1: how far the swings back go
    // past the start, relative to the swings forwards.
    template <typename Getter, typename Setter>
    requires Detail::Punchable<Detail::TweenValueOf<Getter>>
        Tween Punch(Getter getter, Setter setter, Detail::TweenValueOf<Getter> punch,
                    float duration, int vibrato = 10, float elasticity = 1.0f) {
        using T = Detail::TweenValueOf<Getter>;
        auto [record, handle] = Create(duration);
        record.ease = Ease::Linear;
        record.driver.Emplace<Detail::PunchDriver<T, Getter, Setter>>(
            std::move(getter), std::move(setter), punch, PunchSwings(record, vibrato),
            ClampElasticity(elasticity));
        return handle;
    }

    // A move to `end` with `count` hops of height `power` on the way (up is +y).
    template <typename Getter, typename Setter>
    requires std::same_as<Detail::TweenValueOf<Getter>, Vector3> Tween
    Jump(Getter getter, Setter setter, Vector3 end, float power, int count, float duration) {
        auto [record, handle] = Create(duration);
        record.driver.Emplace<Detail::JumpDriver<Getter, Setter>>(
            std::move(getter), std::move(setter), end, power, count < 1 ? 1 : count);
        return handle;
    }

    // A turn by Euler angles about the start rotation's own axes (360 goes all the way round).
    template <typename Getter, typename Setter>
    requires std::same_as<Detail::TweenValueOf<Getter>, Quaternion>
        Tween RotateBy(Getter getter, Setter setter, Vector3 degrees, float duration) {
        auto [record, handle] = Create(duration);
        record.driver.Emplace<Detail::RotateByDriver<Getter, Setter>>(std::move(getter),
                                                                      std::move(setter), degrees);
        return handle;
    }

    Sequence CreateSequence();

    // Kills every tween (not inside a sequence) with that target; returns how many.
    int KillByTarget(const void* target, bool complete = false);
    // A live, unfinished tween (paused counts) has that target.
    bool IsTweening(const void* target) const;
    int KillAll(bool complete = false);
    // Live tweens not inside a sequence (for tests and leak checks).
    std::size_t GetActiveCount() const;

    void OnAfterRoutines(Engine& engine) override;

private:
    friend class Tween;
    friend class Sequence;

    struct Created {
        Detail::TweenRecord& record;
        Tween handle;
    };

    Created Create(float duration);
    Detail::TweenRecord& Allocate();
    static double Seconds(float seconds, const char* what);
    static int PunchSwings(const Detail::TweenRecord& record, int vibrato);
    static float ClampElasticity(float elasticity);

    // The live record behind a handle; a record whose linked object has died is killed
    // silently here, so no call on a handle ever reaches a dead object.
    Detail::TweenRecord* Resolve(const Tween& tween);
    const Detail::TweenRecord* Peek(const Tween& tween) const;
    bool LinkAlive(const Detail::TweenRecord& record) const;

    // Moves the tween to `time` (from the start of its delay), writing the value and, with
    // callbacks, running the ones passed. forceEnd: treat it as the end (Complete of an
    // endless loop).
    void Goto(Detail::TweenRecord& record, double time, bool callbacks, bool forceEnd = false);
    void ApplyValue(Detail::TweenRecord& record, int loop, float linear, bool callbacks,
                    int previousLoop);
    // Puts a started tween back on its start value (a sequence: all its tweens, last first).
    void ShowStart(Detail::TweenRecord& record);
    void MoveSequence(Detail::TweenRecord& sequence, double to, bool callbacks);
    void ResetSequence(Detail::TweenRecord& sequence);
    float EaseOf(const Detail::TweenRecord& record, float linear) const;
    double TotalDuration(const Detail::TweenRecord& record) const;
    void CompleteRecord(Detail::TweenRecord& record);
    void KillRecord(Detail::TweenRecord& record, bool complete);
    void KillSilently(Detail::TweenRecord& record);
    // Kills the playing top-level tweens of the target, or all of them for a null target.
    int KillPlaying(const void* target, bool complete);
    void KillChildren(Detail::TweenRecord& sequence);
    void RewindRecord(Detail::TweenRecord& record);
    // Runs a callback with exceptions logged; the callback may replace or kill its tween.
    void Call(Detail::TweenRecord& record,
              Detail::TweenRecord::Callback Detail::TweenRecord::*slot);
    static void CallLogged(const std::function<void()>& callback);
    // Frees killed records and drops them from the play list.
    void Sweep();
    void Free(Detail::TweenRecord& record);

    // Sequence building.
    bool CanAdd(const Detail::TweenRecord& sequence) const;
    void AddItem(Detail::TweenRecord& sequence, Detail::SequenceItem item);
    void Insert(Detail::TweenRecord& sequence, double at, const Tween& tween);

    static inline TweenSystem* s_current = nullptr;
    static inline std::uint32_t s_lastGeneration = 0;

    Engine& m_engine;
    std::deque<Detail::TweenRecord> m_records;
    std::vector<std::uint32_t> m_free;
    // Top-level tweens in the order they were made.
    std::vector<std::uint32_t> m_playing;
    // Something was killed or nested since the last sweep.
    bool m_sweepDue = false;
};

} // namespace Tovel::Engine

namespace Tovel::Engine::Tweens {

// Shorthands on the live engine's tween system, for game code that has no engine at hand.
template <typename Getter, typename Setter>
Tween To(Getter getter, Setter setter, Detail::TweenValueOf<Getter> end, float duration) {
    return TweenSystem::Of(Engine::Current())
        .To(std::move(getter), std::move(setter), end, duration);
}
template <typename T, typename Setter>
Tween FromTo(Setter setter, T from, std::type_identity_t<T> to, float duration) {
    return TweenSystem::Of(Engine::Current()).FromTo(std::move(setter), from, to, duration);
}
template <typename Getter, typename Setter>
Tween Punch(Getter getter, Setter setter, Detail::TweenValueOf<Getter> punch, float duration,
            int vibrato = 10, float elasticity = 1.0f) {
    return TweenSystem::Of(Engine::Current())
        .Punch(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity);
}
inline Sequence CreateSequence() {
    return TweenSystem::Of(Engine::Current()).CreateSequence();
}
inline int KillByTarget(const void* target, bool complete = false) {
    return TweenSystem::Of(Engine::Current()).KillByTarget(target, complete);
}
inline bool IsTweening(const void* target) {
    return TweenSystem::Of(Engine::Current()).IsTweening(target);
}

} // namespace Tovel::Engine::Tweens
