/*
 * Plays tweens out of a pool of reused records. Each frame the top-level records go through Goto,
 * which turns elapsed time into a loop and a progress, has the driver write the value and runs the
 * callbacks. A sequence is a record too: MoveSequence turns its position into local times and
 * sends its children back through Goto. Handles pair an index with a generation, so a handle to a
 * freed record resolves to nothing. Callbacks may kill or rewind the tween being moved, so Goto
 * stops when the record's stamp changes. Killing only marks a record; Sweep frees it later.
 */
#include "engine/tween/tween_system.h"

#include "engine/core/log.h"
#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace Tovel::Engine {

using Detail::SequenceItem;
using Detail::TweenRecord;

namespace {

// Frame times are float sums (1/60 sixty times is not exactly 1); an end this close counts as
// reached, so a tween does not finish a frame late.
constexpr double Tolerance = 1e-6;

bool IsOdd(int loop) {
    return loop % 2 != 0;
}

} // namespace

TweenSystem::TweenSystem(Engine& engine) : m_engine(engine) {
    assert(s_current == nullptr && "only one tween system may live at a time");
    s_current = this;
}

TweenSystem::~TweenSystem() {
    // Where asserts are compiled out, a later system may have taken the pointer over, and it must
    // keep it.
    if (s_current == this) {
        s_current = nullptr;
    }
}

TweenSystem& TweenSystem::Of(Engine& engine) {
    // The static pointer saves the lookup, but only counts when it belongs to the engine asked
    // for.
    if (s_current != nullptr && &s_current->m_engine == &engine) {
        return *s_current;
    }
    if (TweenSystem* found = engine.GetSystem<TweenSystem>()) {
        return *found;
    }
    return engine.AddSystem<TweenSystem>(engine);
}

double TweenSystem::Seconds(float seconds, const char* what) {
    // The negated comparison also catches NaN, which fails every ordered comparison.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::Warning(std::string("A tween's ") + what +
                     " must be a finite number of seconds, at least 0; 0 is used");
        return 0.0;
    }
    return seconds;
}

// ---- Making ----

TweenRecord& TweenSystem::Allocate() {
    std::uint32_t index;
    // Free has already put a reused record back to its defaults, so only its identity is set
    // below.
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_records.size());
        // Goto and Call hold references to records while callbacks make tweens, so growing
        // m_records must not move the existing elements.
        m_records.emplace_back();
    }
    TweenRecord& record = m_records[index];
    // Zero marks a free record; after four billion tweens the counter wraps past it.
    if (++s_lastGeneration == 0) {
        ++s_lastGeneration;
    }
    record.generation = s_lastGeneration;
    record.index = index;
    // A tween made in frame 10 first advances in frame 11. Without this, one made by a callback
    // would already move in the same pass, since the loop in OnAfterRoutines reaches new entries.
    record.firstFrame = m_engine.GetTime().GetFrameCount() + 1;
    m_playing.push_back(index);
    return record;
}

// The caller must put a driver into the returned record before it plays, because Goto uses the
// driver without a null check.
TweenSystem::Created TweenSystem::Create(float duration) {
    TweenRecord& record = Allocate();
    record.duration = Seconds(duration, "duration");
    return {record, Tween(record.index, record.generation)};
}

// The duration stays 0 until Insert extends it, and the linear ease lets the children run at their
// own speed unless another ease is set.
Sequence TweenSystem::CreateSequence() {
    TweenRecord& record = Allocate();
    record.isSequence = true;
    record.ease = Ease::Linear;
    return Sequence(record.index, record.generation);
}

int TweenSystem::PunchSwings(const TweenRecord& record, int vibrato) {
    const double swings = std::clamp(static_cast<double>(vibrato) * record.duration, 0.0, 1000.0);
    return std::max(2, static_cast<int>(std::lround(swings)));
}

float TweenSystem::ClampElasticity(float elasticity) {
    return std::isnan(elasticity) ? 1.0f : Maths::Clamp01(elasticity);
}

// ---- Handles ----

bool TweenSystem::LinkAlive(const TweenRecord& record) const {
    // A tween without a link depends on no object; a linked one counts as alive while the link
    // still yields something.
    return !record.hasLink || record.link.Get() != nullptr;
}

// Changes nothing, so const queries can use it; a tween with a dead link is reported as gone but
// left for Resolve or the next frame to kill.
const TweenRecord* TweenSystem::Peek(const Tween& tween) const {
    if (tween.m_generation == 0 || tween.m_index >= m_records.size()) {
        return nullptr;
    }
    const TweenRecord& record = m_records[tween.m_index];
    if (record.generation != tween.m_generation || record.killed || !LinkAlive(record)) {
        return nullptr;
    }
    return &record;
}

TweenRecord* TweenSystem::Resolve(const Tween& tween) {
    // Generation 0 marks both an empty handle and a free record, so it is refused first; otherwise
    // the two would match.
    if (tween.m_generation == 0 || tween.m_index >= m_records.size()) {
        return nullptr;
    }
    TweenRecord& record = m_records[tween.m_index];
    if (record.generation != tween.m_generation || record.killed) {
        return nullptr;
    }
    if (!LinkAlive(record)) {
        // A tween inside a sequence is skipped by it instead; it dies with the sequence.
        if (!record.nested) {
            KillSilently(record);
        }
        return nullptr;
    }
    return &record;
}

// ---- Playing ----

void TweenSystem::OnAfterRoutines(Engine& engine) {
    const Time& time = engine.GetTime();
    const double scaled = time.GetDeltaTime();
    const double unscaled = time.GetUnscaledDeltaTime();
    const std::uint64_t frame = time.GetFrameCount();
    // By index: callbacks may make tweens, which grows the list.
    for (std::size_t i = 0; i < m_playing.size(); ++i) {
        TweenRecord& record = m_records[m_playing[i]];
        // A child added to a sequence stays in this list until the next sweep and must not be
        // advanced twice.
        if (record.killed || record.nested) {
            continue;
        }
        if (!LinkAlive(record)) {
            KillSilently(record);
            continue;
        }
        const double delta = record.unscaled ? unscaled : scaled;
        // A zero delta, as with a time scale of 0, skips the tween altogether, so onUpdate does
        // not run either; unscaled tweens carry on.
        if (!record.playing || record.complete || frame < record.firstFrame || delta <= 0.0) {
            continue;
        }
        try {
            Goto(record, record.elapsed + delta, true);
        } catch (const std::exception& e) {
            // Only getters and setters get here (callbacks log their own): the tween is broken.
            Log::Error(std::string("Exception in a tween's getter or setter; the tween is "
                                   "stopped: ") +
                       e.what());
            KillSilently(record);
        } catch (...) {
            Log::Error("Exception in a tween's getter or setter; the tween is stopped");
            KillSilently(record);
        }
    }
    // Records are freed only after the loop, because Sweep compacts the list that the loop walks
    // by index.
    Sweep();
}

// A curve is stretched over the whole progress whatever its key times: with keys from 2 to 6, a
// progress of 0.25 reads the curve at 3. The curve needs at least one key.
float TweenSystem::EaseOf(const TweenRecord& record, float linear) const {
    if (record.useCurve) {
        const std::vector<Keyframe>& keys = record.curve.Keys();
        const float first = keys.front().time;
        const float last = keys.back().time;
        return record.curve.Evaluate(first + linear * (last - first));
    }
    return Evaluate(record.ease, linear, record.easeParameters);
}

double TweenSystem::TotalDuration(const TweenRecord& record) const {
    if (record.loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    // The delay is waited once, not per loop: a delay of 0.5 with 3 loops of 2 seconds gives 6.5.
    return record.delay + record.duration * record.loops;
}

// Moves to an absolute time that includes the delay, so it serves frame steps, sequence moves in
// both directions and completion alike. With forceEnd the current loop is finished whatever the
// time; without callbacks only the values change.
void TweenSystem::Goto(TweenRecord& record, double time, bool callbacks, bool forceEnd) {
    const std::uint64_t stamp = ++record.stamp;
    // A rewind or another Goto from within a callback bumps the stamp. The outer call must then
    // return, or it would overwrite the newer state with its own.
    const auto interrupted = [&] {
        return record.killed || record.stamp != stamp;
    };
    record.elapsed = time;
    if (!forceEnd && time + Tolerance < record.delay) {
        // Matters when a sequence moves a started child back into its delay; for a tween that has
        // not started it does nothing.
        ShowStart(record);
        record.loop = 0;
        record.complete = false;
        return;
    }
    if (!record.started) {
        // Set before Begin and onStart, so a callback that moves the tween again does not begin it
        // twice.
        record.started = true;
        if (!record.isSequence) {
            // The property is read only now, after the delay, so the tween starts from the value
            // it has at this moment.
            record.driver.Get()->Begin(record.relative, record.from);
        }
        if (callbacks) {
            Call(record, &TweenRecord::onStart);
            if (interrupted()) {
                return;
            }
        }
    }

    const bool endless = record.loops < 0;
    const double played = std::max(0.0, time - record.delay);
    int loop = 0;
    double fraction = 1.0;
    bool end = forceEnd;
    if (forceEnd) {
        loop = record.loop;
    } else if (record.duration <= 0.0) {
        // Without a length there is nothing to divide by: a finite tween jumps to the end of its
        // last loop, an endless one rests at the end of loop 0 and never completes.
        loop = endless ? 0 : record.loops - 1;
        end = !endless;
    } else if (!endless && played + Tolerance >= record.duration * record.loops) {
        // The fraction stays 1, so the tween rests at the end of its last loop instead of the
        // start of one past it.
        loop = record.loops - 1;
        end = true;
    } else {
        // With a delay of 1, a duration of 2 and 3 loops, time 4.5 gives 3.5 played: loop 1 at
        // fraction 0.75.
        const double whole = std::floor(played / record.duration);
        // An endless tween with a tiny duration could count past int, where the cast would be
        // undefined.
        loop = static_cast<int>(
            std::min(whole, static_cast<double>(std::numeric_limits<int>::max() - 1)));
        fraction = std::clamp((played - whole * record.duration) / record.duration, 0.0, 1.0);
    }

    const int previousLoop = record.loop;
    record.loop = loop;
    // Odd yoyo loops run back, so fraction 0.25 of loop 1 becomes progress 0.75, and a yoyo of 2
    // loops finishes at its start value.
    const bool backwards = record.loopType == LoopType::Yoyo && IsOdd(loop);
    const float linear = static_cast<float>(backwards ? 1.0 - fraction : fraction);
    ApplyValue(record, loop, linear, callbacks, previousLoop);
    if (interrupted()) {
        return;
    }
    if (callbacks) {
        Call(record, &TweenRecord::onUpdate);
        if (interrupted()) {
            return;
        }
        // Runs once however many loops a long frame has crossed; the last loop reports its own
        // completion below.
        if (loop > previousLoop) {
            Call(record, &TweenRecord::onStepComplete);
            if (interrupted()) {
                return;
            }
        }
    }
    if (!end) {
        record.complete = false;
        return;
    }
    // Set before the callbacks, so completing the tween again from one of them returns at once.
    record.complete = true;
    if (callbacks) {
        Call(record, &TweenRecord::onStepComplete);
        if (interrupted()) {
            return;
        }
        Call(record, &TweenRecord::onComplete);
        if (interrupted()) {
            return;
        }
    }
    // A child must outlive its own end, because its sequence may loop or be rewound; the sequence
    // frees it.
    if (record.autoKill && !record.nested) {
        KillRecord(record, false);
    }
}

void TweenSystem::ApplyValue(TweenRecord& record, int loop, float linear, bool callbacks,
                             int previousLoop) {
    const float eased = EaseOf(record, linear);
    if (!record.isSequence) {
        // In loop 2 at eased progress 0.5 an incremental tween from 0 to 10 writes 25.
        const double shift = record.loopType == LoopType::Incremental ? loop : 0.0;
        record.driver.Get()->Apply(linear, eased, shift);
        return;
    }
    const std::uint64_t stamp = record.stamp;
    const auto interrupted = [&] {
        return record.killed || record.stamp != stamp;
    };
    if (loop > previousLoop) {
        // Finish the loop being left, then begin the new one from its own start.
        const bool leftBackwards = record.loopType == LoopType::Yoyo && IsOdd(previousLoop);
        // Items near the end of the loop would otherwise be skipped when a frame steps over the
        // boundary.
        MoveSequence(record, leftBackwards ? 0.0 : record.duration, callbacks);
        if (interrupted()) {
            return;
        }
        // A yoyo turns round where it stands, so its children keep their positions.
        if (record.loopType != LoopType::Yoyo) {
            ResetSequence(record);
        }
    } else if (loop < previousLoop) {
        // The loops between are not played backwards; the children return to their starts and the
        // move below runs forward from there.
        ResetSequence(record);
    }
    // The ease bends the time line of the whole sequence: 0.5 eased in a loop of 4 seconds stands
    // at 2 seconds.
    MoveSequence(record, static_cast<double>(eased) * record.duration, callbacks);
}

void TweenSystem::ShowStart(TweenRecord& record) {
    // Before Begin the driver has not read a start value, so applying it would write a wrong one.
    if (!record.started || !LinkAlive(record)) {
        return;
    }
    if (record.isSequence) {
        ResetSequence(record);
    } else {
        // Progress 0 still goes through the ease, because a custom curve need not begin at 0.
        record.driver.Get()->Apply(0.0f, EaseOf(record, 0.0f), 0.0);
    }
}

void TweenSystem::ResetSequence(TweenRecord& sequence) {
    // Backwards, so that when several children drive the same property the start value of the
    // earliest is written last and stays.
    for (auto it = sequence.items.rbegin(); it != sequence.items.rend(); ++it) {
        if (it->isCallback) {
            continue;
        }
        TweenRecord& child = m_records[it->child];
        if (child.generation != it->childGeneration) {
            continue;
        }
        // Stops a Goto of this child that may still be running further up the call stack.
        ++child.stamp;
        ShowStart(child);
        // The started flag is kept, so the next pass reuses the start values already read and does
        // not call onStart again.
        child.elapsed = 0.0;
        child.loop = 0;
        child.complete = false;
    }
    // Below 0, so that a callback placed at time 0 passes the "from < item.at" test on the next
    // move.
    sequence.head = -1.0;
}

void TweenSystem::MoveSequence(TweenRecord& sequence, double to, bool callbacks) {
    const double from = sequence.head;
    sequence.head = to;
    const std::uint64_t stamp = sequence.stamp;
    const auto interrupted = [&] {
        return sequence.killed || sequence.stamp != stamp;
    };
    const auto moveChild = [&](const SequenceItem& item) {
        TweenRecord& child = m_records[item.child];
        if (child.generation != item.childGeneration || !LinkAlive(child)) {
            return;
        }
        // Starting a child early would make it read its start value before the earlier items have
        // changed the property.
        if (!child.started && to < item.at) {
            return;
        }
        // A child at 2 lasting 3 seconds gets local time 2 when the sequence is at 4, and 3, its
        // end, when the sequence is at 9.
        const double local = std::clamp(to - item.at, 0.0, TotalDuration(child));
        // A finished child stays clamped to its end, and without this its setter and onUpdate
        // would run again on each move. One that has not started must still pass at local time 0
        // to begin.
        if (child.started && local == child.elapsed) {
            return;
        }
        Goto(child, local, callbacks);
    };
    if (to >= from) {
        for (std::size_t i = 0; i < sequence.items.size(); ++i) {
            const SequenceItem& item = sequence.items[i];
            if (item.isCallback) {
                // The start is excluded and the end included, so a callback at 1.0 runs in the
                // move from 0.5 to 1.0 and not again in the one from 1.0 to 1.5.
                if (callbacks && from < item.at && item.at <= to) {
                    CallLogged(item.callback);
                }
            } else {
                moveChild(item);
            }
            if (interrupted()) {
                return;
            }
        }
        return;
    }
    // Going back, later items move first, so the earliest child of a shared property has the last
    // word. Item callbacks do not run in this direction.
    for (std::size_t i = sequence.items.size(); i-- > 0;) {
        const SequenceItem& item = sequence.items[i];
        if (!item.isCallback && m_records[item.child].started) {
            moveChild(item);
            if (interrupted()) {
                return;
            }
        }
    }
}

// ---- Ending ----

void TweenSystem::CompleteRecord(TweenRecord& record) {
    if (record.complete) {
        return;
    }
    // An endless tween has an infinite total duration, so the current loop is finished instead.
    if (record.loops < 0) {
        Goto(record, record.elapsed, true, true);
    } else {
        Goto(record, TotalDuration(record), true);
    }
}

void TweenSystem::KillRecord(TweenRecord& record, bool complete) {
    if (record.killed) {
        return;
    }
    if (complete) {
        CompleteRecord(record);
        // Completing a tween with autoKill already kills it inside Goto, and onKill must not run a
        // second time.
        if (record.killed) {
            return;
        }
    }
    // Marked before onKill runs, so a callback that kills the same tween again returns at once.
    record.killed = true;
    m_sweepDue = true;
    Call(record, &TweenRecord::onKill);
    KillChildren(record);
}

// Used where onKill must not run: for dead links, failed getters or setters and the children of a
// killed sequence. Nested sequences are reached through KillChildren.
void TweenSystem::KillSilently(TweenRecord& record) {
    if (record.killed) {
        return;
    }
    record.killed = true;
    m_sweepDue = true;
    KillChildren(record);
}

void TweenSystem::KillChildren(TweenRecord& sequence) {
    for (const SequenceItem& item : sequence.items) {
        // A differing generation means the record was freed and may now hold an unrelated tween.
        if (!item.isCallback && m_records[item.child].generation == item.childGeneration) {
            KillSilently(m_records[item.child]);
        }
    }
}

// Leaves the tween paused at its start. Since it stays started, playing it again waits the delay
// once more but keeps the start value read the first time.
void TweenSystem::RewindRecord(TweenRecord& record) {
    ++record.stamp;
    ShowStart(record);
    record.elapsed = 0.0;
    record.loop = 0;
    record.complete = false;
    record.playing = false;
}

void TweenSystem::Call(TweenRecord& record, TweenRecord::Callback TweenRecord::*slot) {
    if (!(record.*slot)) {
        return;
    }
    // Moved out while it runs, so a callback that sets a new one does not destroy itself.
    TweenRecord::Callback callback = std::move(record.*slot);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly for the
    // test after the call.
    record.*slot = nullptr;
    const std::uint32_t generation = record.generation;
    CallLogged(callback);
    // Put back only if the record still holds the same tween and the callback has not set a
    // successor.
    if (record.generation == generation && !(record.*slot)) {
        record.*slot = std::move(callback);
    }
}

// Exceptions end here, so a failing callback does not stop its tween or reach the handler for
// broken getters and setters. An empty function throws as well and is logged.
void TweenSystem::CallLogged(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a tween callback: ") + e.what());
    } catch (...) {
        Log::Error("Exception in a tween callback: unknown exception");
    }
}

void TweenSystem::Sweep() {
    if (!m_sweepDue) {
        return;
    }
    m_sweepDue = false;
    // Compacts in place and keeps the order: from 4, 7, 9 with 7 killed, 4 and 9 remain. No loop
    // may be walking m_playing meanwhile.
    std::size_t kept = 0;
    for (const std::uint32_t index : m_playing) {
        TweenRecord& record = m_records[index];
        // Freed with its sequence earlier in this pass, or played by a sequence.
        if (record.generation == 0 || record.nested) {
            // A nested record leaves the list without being freed; from now on its sequence is
            // responsible for it.
            continue;
        }
        if (record.killed) {
            Free(record);
        } else {
            m_playing[kept++] = index;
        }
    }
    m_playing.resize(kept);
}

void TweenSystem::Free(TweenRecord& record) {
    // Children go first, while the items still name them; nested sequences free their own in turn.
    for (const SequenceItem& item : record.items) {
        if (!item.isCallback && m_records[item.child].generation == item.childGeneration) {
            Free(m_records[item.child]);
        }
    }
    // Makes the remaining handles to this tween stale. The fields below must match a fresh record,
    // because Allocate does not reset them.
    record.generation = 0;
    record.delay = 0.0;
    record.duration = 0.0;
    record.elapsed = 0.0;
    record.loops = 1;
    record.loop = 0;
    record.loopType = LoopType::Restart;
    record.ease = DefaultEase;
    record.easeParameters = {};
    record.useCurve = false;
    record.started = false;
    record.playing = true;
    record.complete = false;
    record.killed = false;
    record.autoKill = true;
    record.unscaled = false;
    record.relative = false;
    record.from = false;
    record.nested = false;
    record.isSequence = false;
    record.hasLink = false;
    record.target = nullptr;
    record.link.Reset();
    record.onStart = nullptr;
    record.onUpdate = nullptr;
    record.onStepComplete = nullptr;
    record.onComplete = nullptr;
    record.onKill = nullptr;
    // Destroys the getter and setter together with whatever they captured.
    record.driver.Reset();
    // Keeps its capacity for the next sequence.
    record.items.clear();
    record.head = -1.0;
    record.lastAddedAt = 0.0;
    m_free.push_back(record.index);
}

// ---- By target ----

int TweenSystem::KillByTarget(const void* target, bool complete) {
    // KillPlaying takes null to mean every tween, so a null target must be stopped here.
    return target != nullptr ? KillPlaying(target, complete) : 0;
}

int TweenSystem::KillPlaying(const void* target, bool complete) {
    int killed = 0;
    // By index, because onComplete and onKill may make tweens and so grow the list.
    for (std::size_t i = 0; i < m_playing.size(); ++i) {
        TweenRecord& record = m_records[m_playing[i]];
        if (record.killed || record.nested || (target != nullptr && record.target != target)) {
            continue;
        }
        if (!LinkAlive(record)) {
            // The linked object is gone, so the tween ends without callbacks and is not counted.
            KillSilently(record);
            continue;
        }
        KillRecord(record, complete);
        ++killed;
    }
    return killed;
}

bool TweenSystem::IsTweening(const void* target) const {
    if (target == nullptr) {
        return false;
    }
    return std::any_of(m_playing.begin(), m_playing.end(), [&](std::uint32_t index) {
        const TweenRecord& record = m_records[index];
        // A paused tween still counts as tweening; one that is complete but kept alive does not.
        return !record.killed && !record.nested && !record.complete && record.target == target &&
               LinkAlive(record);
    });
}

int TweenSystem::KillAll(bool complete) {
    return KillPlaying(nullptr, complete);
}

// Unlike IsTweening, this includes completed tweens that are kept alive; children are covered by
// their sequence.
std::size_t TweenSystem::GetActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_playing.begin(), m_playing.end(), [&](std::uint32_t index) {
            const TweenRecord& record = m_records[index];
            return !record.killed && !record.nested && LinkAlive(record);
        }));
}

// ---- Sequences ----

bool TweenSystem::CanAdd(const TweenRecord& sequence) const {
    // A nested sequence has already had its length added to its parent's duration, which would not
    // follow a later addition.
    if (sequence.started || sequence.nested) {
        Log::Warning("A sequence that has started or belongs to another sequence cannot take "
                     "more; the addition is ignored");
        return false;
    }
    return true;
}

// MoveSequence and ResetSequence depend on this order: with items at 0, 1 and 3, a new one at 1
// goes in just before 3.
void TweenSystem::AddItem(TweenRecord& sequence, SequenceItem item) {
    // In start order; things at the same time keep the order they were added in.
    const auto place =
        std::upper_bound(sequence.items.begin(), sequence.items.end(), item.at,
                         [](double at, const SequenceItem& other) { return at < other.at; });
    sequence.lastAddedAt = item.at;
    sequence.items.insert(place, std::move(item));
}

void TweenSystem::Insert(TweenRecord& sequence, double at, const Tween& tween) {
    TweenRecord* child = Resolve(tween);
    // A started child has already read its start value, and a nested one would be moved and freed
    // by two sequences.
    if (child == nullptr || child == &sequence || child->nested || child->started) {
        Log::Warning("Only a live tween that has not started and belongs to no sequence can be "
                     "added to a sequence; it is ignored");
        return;
    }
    if (child->loops < 0) {
        Log::Warning("A tween looping for ever inside a sequence plays once");
        // An infinite child would make the duration of the sequence infinite as well.
        child->loops = 1;
    }
    child->nested = true;
    child->playing = true;
    // Has the next sweep take the child out of m_playing.
    m_sweepDue = true;
    // Only ever grows: a child at 2 with a delay of 0.5 and 2 loops of 1 second needs 4.5, and a
    // longer sequence keeps its length.
    sequence.duration = std::max(sequence.duration, at + TotalDuration(*child));
    AddItem(sequence, {at, child->index, child->generation, false, {}});
}

} // namespace Tovel::Engine
