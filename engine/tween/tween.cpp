/*
 * Implements the handles through which tweens are set up, controlled and queried, and the building
 * of sequences on top of them. A handle is only an index and a generation, so each call first
 * looks up the live record and does nothing when there is none. Settings write into the record,
 * while rewinding, completing and killing are passed to the tween system. Sequence methods place
 * items on a timeline whose current end is the record's duration, and lastAddedAt remembers where
 * the last item begins.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <limits>

namespace Tovel::Engine {

using Detail::TweenRecord;

// Every call goes through the live system; a handle without one (no engine, or one from an
// earlier engine) finds nothing.
TweenRecord* Tween::Record() const {
    TweenSystem* system = TweenSystem::Current();
    return system != nullptr ? system->Resolve(*this) : nullptr;
}

const TweenRecord* Tween::Peek() const {
    const TweenSystem* system = TweenSystem::Current();
    return system != nullptr ? system->Peek(*this) : nullptr;
}

// Gives null for a nested tween, which is how Pause, Play, Rewind, Restart, Complete and Kill come
// to ignore tweens owned by a sequence.
TweenRecord* Tween::Controllable() const {
    TweenRecord* record = Record();
    return record != nullptr && !record->nested ? record : nullptr;
}

Tween Tween::Delay(float seconds) const {
    // The delay is counted inside the record's elapsed time (Elapsed subtracts it), so changing it
    // after the start would shift the position already reached.
    if (TweenRecord* record = Record(); record != nullptr && !record->started && !record->nested) {
        record->delay = TweenSystem::Seconds(seconds, "delay");
    }
    return *this;
}

Tween Tween::Easing(Ease ease, const EaseParameters& parameters) const {
    if (TweenRecord* record = Record()) {
        record->ease = ease;
        record->easeParameters = parameters;
        // Clears the flag left by an earlier curve, so whichever Easing call comes last decides.
        record->useCurve = false;
    }
    return *this;
}

Tween Tween::Easing(const AnimationCurve& curve) const {
    TweenRecord* record = Record();
    if (record == nullptr) {
        return *this;
    }
    // Checked before the record is changed, so a refused curve leaves the earlier easing whole.
    if (curve.Keys().empty()) {
        Log::Warning("A tween was given an easing curve without keys; it keeps its ease");
        return *this;
    }
    record->curve = curve;
    record->useCurve = true;
    return *this;
}

Tween Tween::Repeat(int loops, LoopType type) const {
    if (TweenRecord* record = Record(); record != nullptr && !record->nested) {
        // Every negative count is stored as -1 and zero is raised to one: -5 becomes -1, 0 becomes
        // 1 and 3 stays 3.
        record->loops = loops < 0 ? -1 : std::max(loops, 1);
        record->loopType = type;
    }
    return *this;
}

Tween Tween::UseRealTime(bool unscaled) const {
    if (TweenRecord* record = Record()) {
        record->unscaled = unscaled;
    }
    return *this;
}

Tween Tween::KeepWhenDone(bool keep) const {
    if (TweenRecord* record = Record()) {
        record->autoKill = !keep;
    }
    return *this;
}

Tween Tween::ByOffset(bool relative) const {
    if (TweenRecord* record = Record(); record != nullptr && !record->started) {
        record->relative = relative;
    }
    return *this;
}

Tween Tween::From(bool from) const {
    if (TweenRecord* record = Record(); record != nullptr && !record->started) {
        record->from = from;
    }
    return *this;
}

Tween Tween::Tag(const void* target) const {
    if (TweenRecord* record = Record()) {
        record->target = target;
    }
    return *this;
}

Tween Tween::BindTo(const GameObject& object) const {
    if (TweenRecord* record = Record()) {
        // The cast is there because the handle is made from a non-const pointer; the object itself
        // is not changed here.
        record->link = Handle<Object>(const_cast<GameObject*>(&object));
        // Needed beside the handle, since a null link alone could not tell a tween that was never
        // bound from one whose object has been destroyed.
        record->hasLink = true;
    }
    return *this;
}

Tween Tween::BindTo(const Component& component) const {
    if (TweenRecord* record = Record()) {
        record->link = Handle<Object>(const_cast<Component*>(&component));
        record->hasLink = true;
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
    if (TweenRecord* record = Record()) {
        record->onStart = std::move(callback);
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (TweenRecord* record = Record()) {
        record->onUpdate = std::move(callback);
    }
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
    if (TweenRecord* record = Record()) {
        record->onStepComplete = std::move(callback);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenRecord* record = Record()) {
        record->onComplete = std::move(callback);
    }
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback) const {
    if (TweenRecord* record = Record()) {
        record->onKill = std::move(callback);
    }
    return *this;
}

void Tween::Pause() const {
    if (TweenRecord* record = Controllable()) {
        record->playing = false;
    }
}

void Tween::Play() const {
    // A completed tween that was kept has to be rewound before it can play again; Restart does
    // both.
    if (TweenRecord* record = Controllable(); record != nullptr && !record->complete) {
        record->playing = true;
    }
}

void Tween::Rewind() const {
    if (TweenRecord* record = Controllable()) {
        // Current() cannot be null here, because the record was just found through it.
        TweenSystem::Current()->RewindRecord(*record);
    }
}

void Tween::Restart() const {
    if (TweenRecord* record = Controllable()) {
        TweenSystem::Current()->RewindRecord(*record);
        // Has to follow the rewind, which leaves the tween paused; set earlier, it would be
        // undone.
        record->playing = true;
    }
}

void Tween::Complete() const {
    if (TweenRecord* record = Controllable()) {
        TweenSystem::Current()->CompleteRecord(*record);
    }
}

void Tween::Kill(bool complete) const {
    if (TweenRecord* record = Controllable()) {
        TweenSystem::Current()->KillRecord(*record, complete);
    }
}

bool Tween::IsActive() const {
    return Peek() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenRecord* record = Peek();
    return record != nullptr && record->playing && !record->complete;
}

bool Tween::IsComplete() const {
    const TweenRecord* record = Peek();
    return record != nullptr && record->complete;
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenRecord* record = Peek();
    if (record == nullptr) {
        return 0.0f;
    }
    // Elapsed time is smaller than the delay while the tween still waits, so this holds the result
    // at zero until it starts.
    const double played = std::max(0.0, record->elapsed - record->delay);
    if (includeLoops) {
        return static_cast<float>(played);
    }
    // With a duration of 2 and loop at 1, 3.5 seconds played gives 1.5 within the loop. The clamp
    // keeps the result between zero and one loop's length.
    return static_cast<float>(
        std::clamp(played - record->loop * record->duration, 0.0, record->duration));
}

float Tween::Duration(bool includeLoops) const {
    const TweenRecord* record = Peek();
    if (record == nullptr) {
        return 0.0f;
    }
    if (!includeLoops) {
        return static_cast<float>(record->duration);
    }
    // Endless tweens are stored with a negative count, which would otherwise give a negative
    // length. Three loops of 0.5 seconds give 1.5.
    return record->loops < 0 ? std::numeric_limits<float>::infinity()
                             : static_cast<float>(record->duration * record->loops);
}

// ---- Sequence ----

TweenRecord* Sequence::Open() const {
    TweenRecord* record = Record();
    if (record == nullptr || !TweenSystem::Current()->CanAdd(*record)) {
        return nullptr;
    }
    return record;
}

Sequence Sequence::Append(Tween tween) const {
    if (TweenRecord* record = Open()) {
        TweenSystem::Current()->Insert(*record, record->duration, tween);
    }
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (TweenRecord* record = Open()) {
        // Uses the start of the last item, not its end: after appending A for 1 second and B for
        // 2, a joined tween starts at 1, beside B.
        TweenSystem::Current()->Insert(*record, record->lastAddedAt, tween);
    }
    return *this;
}

Sequence Sequence::Insert(float seconds, Tween tween) const {
    if (TweenRecord* record = Open()) {
        TweenSystem::Current()->Insert(*record, TweenSystem::Seconds(seconds, "insert time"),
                                       tween);
    }
    return *this;
}

Sequence Sequence::AppendWait(float seconds) const {
    if (TweenRecord* record = Open()) {
        // Taken before the duration grows, so a Join after the wait starts together with the wait.
        // On a sequence 2 seconds long, a wait of 1 leaves lastAddedAt at 2 and the duration at 3.
        record->lastAddedAt = record->duration;
        record->duration += TweenSystem::Seconds(seconds, "interval");
    }
    return *this;
}

Sequence Sequence::PrependWait(float seconds) const {
    if (TweenRecord* record = Open()) {
        const double interval = TweenSystem::Seconds(seconds, "interval");
        // Items, duration and lastAddedAt all move by the same amount, so later Join and Append
        // calls still line up. With a wait of 1, an item at 0.5 moves to 1.5.
        for (Detail::SequenceItem& item : record->items) {
            item.at += interval;
        }
        record->duration += interval;
        record->lastAddedAt += interval;
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (TweenRecord* record = Open()) {
        // The callback sits at the current end and takes no time, so the duration is not increased
        // here.
        TweenSystem::Current()->AddItem(*record,
                                        {record->duration, 0, 0, true, std::move(callback)});
    }
    return *this;
}

Sequence Sequence::InsertCallback(float seconds, std::function<void()> callback) const {
    if (TweenRecord* record = Open()) {
        const double at = TweenSystem::Seconds(seconds, "insert time");
        TweenSystem::Current()->AddItem(*record, {at, 0, 0, true, std::move(callback)});
        // A callback past the end stretches the timeline so that the play head can reach it: at 5
        // in a sequence of 3 the duration becomes 5, while at 1 it stays 3.
        record->duration = std::max(record->duration, at);
    }
    return *this;
}

} // namespace Tovel::Engine
