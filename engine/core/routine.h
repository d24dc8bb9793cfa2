#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace Tovel::Engine {

class Component;
class Routine;

namespace Detail {

class RoutineScheduler;
struct RoutinePromise;

enum class RoutineWait : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    Until,
    EndOfFrame
};

// One started routine: the innermost coroutine frame to resume (nested routines run on the same
// task) and what it waits for. The wait lives here, filled in by the awaitable, so a wait costs
// no allocation; the scheduler dates it once the routine has suspended (every wait begins inside
// a resume).
//
// Every routine frame is allocated with a task in front of it, and a started routine's task is
// the one in front of its outermost frame: starting one allocates nothing more, and the routine
// step finds the task and the start of the frame on one cache line. The block outlives the frame
// until the scheduler has let go of the task.
struct RoutineTask {
    // Read only when the wait is timed or conditional, or when routines start and stop.
    double waitEnd = 0.0; // the seconds asked for until dated, then the clock reading ending it
    bool (*predicate)(void*) = nullptr;
    void* predicateContext = nullptr;
    // The owner's routines, as an intrusive list (keeps Component small).
    RoutineTask* previousOfOwner = nullptr;
    RoutineTask* nextOfOwner = nullptr;
    std::uint64_t id = 0;
    std::uint32_t blockSize = 0;
    // Started: the scheduler frees the block, not the frame's end.
    bool scheduled = false;
    bool frameLive = true;

    // What the routine step reads of every task each frame, in the last 32 bytes, next to the
    // frame's own start.
    alignas(32) std::coroutine_handle<> current;
    std::uint64_t waitFrame = 0;
    Component* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    bool running = false;
    bool finished = false;

    // The outermost frame, which follows the task; valid while frameLive.
    std::coroutine_handle<RoutinePromise> Top() {
        return std::coroutine_handle<RoutinePromise>::from_address(this + 1);
    }

    // Inline: this runs at every wait of every routine. Only a timed wait writes to the task's
    // first line.
    void Suspend(std::coroutine_handle<> handle, RoutineWait kind) {
        current = handle;
        wait = kind;
    }
    void SuspendFor(std::coroutine_handle<> handle, RoutineWait kind, double seconds) {
        Suspend(handle, kind);
        waitEnd = seconds;
    }
    void SuspendUntil(std::coroutine_handle<> handle, bool (*test)(void*), void* context) {
        current = handle;
        wait = RoutineWait::Until;
        predicate = test;
        predicateContext = context;
    }

    // The task in front of a frame.
    static RoutineTask& Of(std::coroutine_handle<> frame) {
        return *(static_cast<RoutineTask*>(frame.address()) - 1);
    }
    // Gives back a started task's block, destroying its frame first if it still lives.
    static void Release(RoutineTask& task);
};

struct RoutinePromise {
    // The frame with its task in front, from the engine's pool.
    static void* operator new(std::size_t frameSize);
    static void operator delete(void* frame, std::size_t frameSize) noexcept;

    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // A nested routine hands control straight back to the routine that awaited it.
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
            std::coroutine_handle<> next = h.promise().continuation;
            if (next) {
                h.promise().task->current = next;
                return next;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

} // namespace Detail

// A timed routine: a C++20 coroutine started with Component::StartRoutine. It runs at once
// up to its first wait, then resumes in the routine step of later frames. Write routines as
// member functions (not capturing lambdas: the lambda object dies before the routine does).
//
//     Routine Blink() {
//         while (true) {
//             co_await Wait{0.5f};
//             ...
//         }
//     }
//
// `co_await Other()` runs a nested routine and resumes when it ends; an exception thrown inside
// it comes out of the co_await. Anything can be awaited that ends in one of the waits below; a
// system with its own notion of "done" (a tween) gives its type an operator co_await that
// returns a WaitUntil.
class [[nodiscard]] Routine {
public:
    using promise_type = Detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(m_handle); }

    struct Awaiter {
        std::coroutine_handle<promise_type> inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> outer) noexcept {
            inner.promise().task = outer.promise().task;
            inner.promise().continuation = outer;
            inner.promise().task->current = inner;
            return inner;
        }
        void await_resume() const {
            if (inner && inner.promise().exception) {
                std::rethrow_exception(inner.promise().exception);
            }
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{m_handle}; }

private:
    friend struct Detail::RoutinePromise;
    friend class Detail::RoutineScheduler;

    explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    std::coroutine_handle<promise_type> Release() { return std::exchange(m_handle, {}); }

    std::coroutine_handle<promise_type> m_handle;
};

inline Routine Detail::RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Names a started routine so its owner can stop it. Empty when the routine was not started or
// ended inside StartRoutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Resumes at the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Detail::RoutinePromise> h) const noexcept {
        h.promise().task->Suspend(h, Detail::RoutineWait::NextFrame);
    }
    void await_resume() const noexcept {}
};

// Waits on scaled game time (frozen while the time scale is 0); at least one frame.
struct Wait {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Detail::RoutinePromise> h) const noexcept {
        h.promise().task->SuspendFor(h, Detail::RoutineWait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits on unscaled time (runs on while the game is frozen); at least one frame.
struct WaitRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Detail::RoutinePromise> h) const noexcept {
        h.promise().task->SuspendFor(h, Detail::RoutineWait::SecondsRealtime, seconds);
    }
    void await_resume() const noexcept {}
};

// Goes on without waiting when the predicate already holds; otherwise tests it at the routine
// step of each later frame. The predicate lives in the routine's frame: no allocation.
template <typename Predicate>
struct WaitUntil {
    Predicate predicate;

    bool await_ready() { return static_cast<bool>(predicate()); }
    void await_suspend(std::coroutine_handle<Detail::RoutinePromise> h) noexcept {
        h.promise().task->SuspendUntil(h, &Test, this);
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* self) {
        return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate());
    }
};
template <typename Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

// Resumes at the end of the current frame, after late updates and rendering, before deferred
// destroys. Awaited again from there, it resumes at the end of the next frame.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Detail::RoutinePromise> h) const noexcept {
        h.promise().task->Suspend(h, Detail::RoutineWait::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

} // namespace Tovel::Engine
