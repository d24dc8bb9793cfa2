#pragma once

#include "engine/core/routine.h"
#include "engine/math/easing.h"

#include <cstdint>
#include <functional>

namespace Tovel::Engine {

class AnimationCurve;
class Component;
class GameObject;
class TweenSystem;

namespace Detail {
struct TweenRecord;
} // namespace Detail

// The ease of a tween for which none is set. Sequences and punches (whose shape is their own
// easing) run linearly unless set otherwise.
inline constexpr Ease DefaultEase = Ease::OutQuad;

enum class LoopType : std::uint8_t {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every second loop plays backwards, so the value goes back and forth
    Incremental, // each loop goes on from where the last ended by the same change
};

// A user's reference to a tween (made by TweenSystem or the DO... shortcuts). Cheap to copy;
// generation-checked, so a handle kept after its tween was killed or finished reads inactive
// and every call on it does nothing. An empty handle behaves the same.
//
// Settings return the handle so they chain:
//     TweenScale(transform, 1.2f, 0.25f).Easing(Ease::OutBack).OnComplete([this] { ... });
//
// Timing: a tween waits its delay, then starts: the start value is read at that moment (so a
// change during the delay is picked up), OnStart runs, and it plays `loops` times. It advances
// from the frame after the one in which it was made, in the frame's tween step, by the scaled
// frame time (or the unscaled one with UseRealTime()). When it ends: OnStepComplete, then
// OnComplete, then, unless KeepWhenDone(), it is killed (OnKill). A tween inside a sequence
// is played by the sequence: its own Kill/Pause/Play/... calls are ignored.
class Tween {
public:
    Tween() = default;

    // ---- Settings (before the start unless said otherwise) ----
    Tween Delay(float seconds) const;
    // Any time.
    Tween Easing(Ease ease, const EaseParameters& parameters = {}) const;
    // An authored curve over its own key times (first to last key); its value is the progress.
    // A curve without keys is refused with a warning (the ease stays).
    Tween Easing(const AnimationCurve& curve) const;
    // `loops` plays in all; -1 (any negative) plays for ever; 0 counts as 1. Any time.
    Tween Repeat(int loops, LoopType type = LoopType::Restart) const;
    // Advances on unscaled time, so it runs while the game is frozen (time scale 0).
    Tween UseRealTime(bool unscaled = true) const;
    // Kept after completion, so IsComplete() can be asked; kill it yourself later.
    Tween KeepWhenDone(bool keep = true) const;
    // The end value is an offset from the start value (for rotations: a turn about the start's
    // own axes).
    Tween ByOffset(bool relative = true) const;
    // Plays the other way: from the given end value to the value read at the start.
    Tween From(bool from = true) const;
    // A target id for KillByTarget / IsTweening: any address (a transform, an image, a source).
    Tween Tag(const void* target) const;
    // Binds the tween's life to a scene object or component: once it is destroyed (its handles
    // read null) the tween stops silently: no callback runs, no setter touches it again. A
    // component links the tweens it starts to itself (BindTo(*this)), so they die with it.
    Tween BindTo(const GameObject& object) const;
    Tween BindTo(const Component& component) const;

    // ---- Callbacks (any time; a new one replaces the old) ----
    Tween OnStart(std::function<void()> callback) const;
    Tween OnUpdate(std::function<void()> callback) const;
    // At the end of each loop, the last one included.
    Tween OnStepComplete(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;
    Tween OnKill(std::function<void()> callback) const;

    // ---- Control ----
    void Pause() const;
    // Resumes a paused tween; nothing once it has completed.
    void Play() const;
    // Back to the start (the start value is shown again when it had started) and paused; the
    // delay is waited again on the next Play.
    void Rewind() const;
    // Rewind, then Play.
    void Restart() const;
    // Jumps to the end: the end value is set, OnStepComplete and OnComplete run (once: nothing
    // happens on a completed tween), then auto-kill applies. A tween looping for ever ends at
    // the end of its current loop.
    void Complete() const;
    // Stops where it is (OnKill runs); with complete, Complete() first.
    void Kill(bool complete = false) const;

    // ---- State ----
    // Alive: made, not killed (a completed tween with auto-kill is killed).
    bool IsActive() const;
    // Alive, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Time played since the start, without the delay; with includeLoops false, within the
    // current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinite for endless loops); without the delay.
    float Duration(bool includeLoops = true) const;

    // `co_await tween` in a routine resumes once the tween has completed or been killed.
    auto operator co_await() const {
        return WaitUntil{[tween = *this] {
            return !tween.IsActive() || tween.IsComplete();
        }};
    }

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

protected:
    friend class TweenSystem;

    Tween(std::uint32_t index, std::uint32_t generation)
        : m_index(index), m_generation(generation) {}

    // The live record, or null. Controllable: also null inside a sequence.
    Detail::TweenRecord* Record() const;
    const Detail::TweenRecord* Peek() const;
    Detail::TweenRecord* Controllable() const;

    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

// A tween made of tweens on one timeline. Build it right after making it (before its first
// frame): once it has started, adding is refused with a warning. Added tweens must be fresh
// (not started, not in another sequence); they then belong to the sequence, which plays,
// loops, completes and kills them as a whole. Endless loops inside a sequence play once.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the sequence so far.
    Sequence Append(Tween tween) const;
    // At the same time as the last thing added.
    Sequence Join(Tween tween) const;
    // At `seconds` from the sequence's start.
    Sequence Insert(float seconds, Tween tween) const;
    Sequence AppendWait(float seconds) const;
    // Delays everything added so far.
    Sequence PrependWait(float seconds) const;
    // Runs when the play head passes that point going forwards (also on Complete()).
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float seconds, std::function<void()> callback) const;

private:
    friend class TweenSystem;

    Sequence(std::uint32_t index, std::uint32_t generation) : Tween(index, generation) {}

    // The record when more may still be added.
    Detail::TweenRecord* Open() const;
};

} // namespace Tovel::Engine
