/*
 * Runs coroutines on behalf of components, from one wait to the next. A routine's task record and
 * its coroutine frame share one pool block. Start lists the task with the scheduler and its owner
 * and runs it to its first wait; ResumeDue or ResumeEndOfFrame continues it later. Stop marks and
 * unlinks the task and destroys its frame unless it is running, but the block stays listed until
 * Compact frees it. Compact must therefore run outside both resume passes, which still hold
 * indexes or pointers to listed tasks.
 */
#include "engine/core/routine.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/pool.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>

namespace Tovel::Engine::Detail {

namespace {

// Waits end at frame boundaries; a wait that ends within this of a boundary ends there, so
// sums of frame times (1/60 sixty times) do not push it a frame late.
constexpr double TimeTolerance = 1e-6;

// Asks for `lines` cache lines from the address on; they need not all belong to one object.
void PrefetchLines(const void* address, int lines) {
    // The sum is done on integers because pointer arithmetic beyond the object would be undefined.
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    for (int line = 0; line < lines; ++line) {
        __builtin_prefetch(
            reinterpret_cast<const void*>(start + static_cast<std::uintptr_t>(line) * 64));
    }
}

// Blocks start on a cache line; with the task's 96 bytes in front, the frame's start shares the
// task's second line.
constexpr std::align_val_t BlockAlignment{64};
static_assert(sizeof(RoutineTask) == 96 && offsetof(RoutineTask, current) == 64,
              "the task's per-frame fields end where the frame begins, mid-line");

// Rounds task plus frame up to whole cache lines: a 100-byte frame needs 96 + 100 = 196 bytes and
// gets 256.
std::size_t BlockSizeFor(std::size_t frameSize) {
    const auto align = static_cast<std::size_t>(BlockAlignment);
    return (sizeof(RoutineTask) + frameSize + align - 1) / align * align;
}

void FreeBlock(RoutineTask& task) noexcept {
    // Read first, because the destructor ends the life of the task that holds the size.
    const std::size_t size = task.blockSize;
    task.~RoutineTask();
    PoolFree(&task, size, BlockAlignment);
}

} // namespace

void* RoutinePromise::operator new(std::size_t frameSize) {
    const std::size_t size = BlockSizeFor(frameSize);
    auto* task = ::new (PoolAllocate(size, BlockAlignment)) RoutineTask{};
    task->blockSize = static_cast<std::uint32_t>(size);
    // The coroutine gets the memory just behind its task, which lets operator delete step back by
    // one task to find it.
    return task + 1;
}

void RoutinePromise::operator delete(void* frame, std::size_t /*frameSize*/) noexcept {
    RoutineTask& task = *(static_cast<RoutineTask*>(frame) - 1);
    task.frameLive = false;
    // A started routine's task is still listed; the scheduler frees the block when it drops it.
    if (!task.scheduled) {
        FreeBlock(task);
    }
}

// Meant for listed tasks: their scheduled flag makes destroy() leave the block alone, so it is
// freed once, here.
void RoutineTask::Release(RoutineTask& task) {
    if (task.frameLive) {
        task.Top().destroy();
    }
    FreeBlock(task);
}

RoutineScheduler::~RoutineScheduler() {
    // All tasks are stopped before one is freed, since Stop writes to neighbours in the owner's
    // list. It also writes to the owner, so a component with unfinished routines must still exist
    // here.
    for (RoutineTask* task : m_tasks) {
        if (!task->finished) {
            Stop(*task);
        }
    }
    for (RoutineTask* task : m_tasks) {
        RoutineTask::Release(*task);
    }
}

const Time& RoutineScheduler::GetTime() const {
    return m_engine.GetTime();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    std::coroutine_handle<RoutinePromise> top = routine.Release();
    if (!top) {
        return {};
    }
    RoutineTask& started = RoutineTask::Of(top);
    // The frame is where operator new put it, right after its task.
    assert(static_cast<void*>(&top.promise()) > static_cast<void*>(&started) &&
           reinterpret_cast<std::byte*>(&top.promise()) <
               reinterpret_cast<std::byte*>(&started) + started.blockSize);
    started.scheduled = true;
    started.current = top;
    started.owner = &owner;
    started.id = ++m_lastId;
    top.promise().task = &started;
    m_tasks.push_back(&started);
    // Linking in at the head of a doubly linked list lets Stop take the task out without a search.
    started.nextOfOwner = owner.m_firstRoutine;
    if (owner.m_firstRoutine != nullptr) {
        owner.m_firstRoutine->previousOfOwner = &started;
    }
    owner.m_firstRoutine = &started;
    // The task is fully listed before its code runs, because that code may stop it or start other
    // routines. It may even finish here, and the caller then gets an empty handle.
    Resume(started);
    return started.finished ? RoutineHandle{} : RoutineHandle{started.id};
}

void RoutineScheduler::Stop(RoutineTask& task) {
    if (task.finished) {
        return;
    }
    // Set before the frame is destroyed, so a Stop made by a destructor in that frame returns at
    // once.
    task.finished = true;
    ++m_endedSinceCompact;
    if (task.previousOfOwner != nullptr) {
        task.previousOfOwner->nextOfOwner = task.nextOfOwner;
    } else {
        task.owner->m_firstRoutine = task.nextOfOwner;
    }
    if (task.nextOfOwner != nullptr) {
        task.nextOfOwner->previousOfOwner = task.previousOfOwner;
    }
    task.previousOfOwner = nullptr;
    task.nextOfOwner = nullptr;
    // A routine stopped from inside itself keeps its frame until it has suspended.
    if (!task.running) {
        DestroyFrame(task);
    }
}

void RoutineScheduler::DestroyFrame(RoutineTask& task) {
    task.current = {};
    if (task.frameLive) {
        task.Top().destroy();
    }
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.running = true;
    // If this is still None after the resume, the routine suspended without naming a wait, and
    // EndAfterResume reports and stops it.
    task.wait = RoutineWait::None;
    ++m_engine.m_callbackDepth;
    task.current.resume();
    --m_engine.m_callbackDepth;
    task.running = false;
    if (task.finished || task.Top().done() || task.wait == RoutineWait::None) [[unlikely]] {
        EndAfterResume(task);
        return;
    }
    const Time& time = GetTime();
    task.waitFrame = time.GetFrameCount();
    if (task.wait == RoutineWait::Seconds) {
        // Turns the length of the wait into an end time: 2 seconds asked for at time 10 end at 12.
        task.waitEnd += time.GetTime();
    } else if (task.wait == RoutineWait::SecondsRealtime) {
        task.waitEnd += time.GetUnscaledTime();
    } else if (task.wait == RoutineWait::EndOfFrame) {
        m_endOfFrame.push_back(&task);
    }
}

void RoutineScheduler::EndAfterResume(RoutineTask& task) {
    // Stop was called while the coroutine ran and has already unlinked it; only the frame is left
    // to destroy.
    if (task.finished) {
        DestroyFrame(task);
        return;
    }
    if (task.Top().done()) {
        if (const std::exception_ptr error = task.Top().promise().exception) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error("Exception in a routine of " + task.owner->Describe() + ": " + e.what());
            } catch (...) {
                Log::Error("Exception in a routine of " + task.owner->Describe() +
                           ": unknown exception");
            }
        }
    } else {
        Log::Error("A routine of " + task.owner->Describe() +
                   " awaited something that is not a routine wait; it is stopped");
    }
    Stop(task);
}

// NextFrame is due at once because ResumeDue has already skipped tasks that suspended in this
// frame. With the tolerance, a wait ending at 1.0 is due at 0.9999995. Until and EndOfFrame are
// resolved elsewhere.
bool RoutineScheduler::IsDue(const RoutineTask& task, const Time& time) {
    switch (task.wait) {
    case RoutineWait::NextFrame:
        return true;
    case RoutineWait::Seconds:
        return time.GetTime() + TimeTolerance >= task.waitEnd;
    case RoutineWait::SecondsRealtime:
        return time.GetUnscaledTime() + TimeTolerance >= task.waitEnd;
    case RoutineWait::Until:
    case RoutineWait::None:
    case RoutineWait::EndOfFrame:
        return false;
    }
    return false;
}

// A predicate that throws ends its routine, and false keeps ResumeDue from resuming it.
bool RoutineScheduler::IsConditionMet(RoutineTask& task) {
    try {
        return task.predicate(task.predicateContext);
    } catch (const std::exception& e) {
        Log::Error("Exception in the wait of a routine of " + task.owner->Describe() + ": " +
                   e.what());
    } catch (...) {
        Log::Error("Exception in the wait of a routine of " + task.owner->Describe() +
                   ": unknown exception");
    }
    Stop(task);
    return false;
}

// Works in three stages, each using what the one before fetched: first the task's fields, then the
// frame and component they point to, then the transform reached through the component.
void RoutineScheduler::PrefetchAhead(std::size_t i, std::size_t count) const {
    if (i + 2 * PrefetchDistance < count) {
        __builtin_prefetch(&m_tasks[i + 2 * PrefetchDistance]->current);
    }
    if (i + PrefetchDistance < count) {
        const RoutineTask& task = *m_tasks[i + PrefetchDistance];
        if (!task.finished) {
            // The sizes of frames and owners are not known here; a piece in flight reads two
            // lines of its frame (the first shared with its task) and two of its component.
            PrefetchLines(task.current.address(), 2);
            PrefetchLines(task.owner, 2);
        }
    }
    if (i + PrefetchDistance / 2 < count) {
        const RoutineTask& task = *m_tasks[i + PrefetchDistance / 2];
        if (!task.finished) {
            __builtin_prefetch(&task.owner->GetGameObject().GetTransform());
        }
    }
}

void RoutineScheduler::ResumeDue() {
    const Time& time = GetTime();
    const std::uint64_t frame = time.GetFrameCount();
    // Routines started during this pass ran inside StartRoutine and wait for a later frame.
    const std::size_t count = m_tasks.size();
    // Goes by index because a resumed routine may start others, and the growing list may move its
    // storage. A task that suspended in frame 7 is first considered in frame 8, even for a wait of
    // zero seconds.
    for (std::size_t i = 0; i < count; ++i) {
        PrefetchAhead(i, count);
        RoutineTask& task = *m_tasks[i];
        if (task.finished || frame <= task.waitFrame) {
            continue;
        }
        if (task.wait == RoutineWait::Until ? IsConditionMet(task) : IsDue(task, time)) {
            Resume(task);
        }
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    // A routine that waits for the end of the frame again lands in the other list, so it runs in
    // the next call instead of looping in this one.
    m_endOfFrameNow.swap(m_endOfFrame);
    for (RoutineTask* task : m_endOfFrameNow) {
        if (!task->finished && task->wait == RoutineWait::EndOfFrame) {
            Resume(*task);
        }
    }
    m_endOfFrameNow.clear();
}

void RoutineScheduler::Compact() {
    if (m_endedSinceCompact == 0) {
        return;
    }
    m_endedSinceCompact = 0;
    // Must come before the tasks are released, since it reads their finished flags.
    std::erase_if(m_endOfFrame, [](const RoutineTask* task) { return task->finished; });
    std::erase_if(m_tasks, [](RoutineTask* task) {
        if (!task->finished) {
            return false;
        }
        RoutineTask::Release(*task);
        return true;
    });
}

// Stopped tasks stay listed until Compact, so the list's size would count too many.
std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_tasks.begin(), m_tasks.end(), [](const RoutineTask* task) { return !task->finished; }));
}

} // namespace Tovel::Engine::Detail
