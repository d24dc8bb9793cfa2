/*
 * Checks coroutine routines owned by components: when they resume, how nested ones hand back
 * control, and what stops them. Runner holds the routine bodies, which leave traces in the
 * journal, in counters and in flags set when a coroutine frame is freed. StartRoutine runs a body
 * up to its first wait, and Step or Advance then drives the rest. Stopping must free the frame as
 * well as silence the routine, and that is what FrameGuard makes visible.
 */
#include "tests/engine/core/probe.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Tovel::Engine {
namespace {

using Probes::Journal;
using Entries = std::vector<std::string>;

// Sets a flag when the routine frame holding it is destroyed, to see frames freed on stop.
struct FrameGuard {
    bool* destroyed;
    // Runs when the body ends normally and also when a suspended frame is destroyed, as locals are
    // cleaned up in both cases.
    ~FrameGuard() { *destroyed = true; }
};

class Runner : public Component {
public:
    Routine CountFrames() {
        while (true) {
            // Counts before waiting, so the total is 1 right after the start and grows by one with
            // each resume.
            ++frames;
            co_await NextFrame{};
        }
    }
    Routine Timed(float seconds, bool realtime) {
        // Comes to life only once the body runs; a routine that is never started leaves the flag
        // alone.
        FrameGuard guard{&frameDestroyed};
        Journal::Add("before");
        if (realtime) {
            co_await WaitRealtime{seconds};
        } else {
            co_await Wait{seconds};
        }
        finishedAtFrame = GetTime().GetFrameCount();
        Journal::Add("after");
    }
    Routine Until(const bool& flag) {
        // The flag is held by reference and read again at each poll, so the caller's variable must
        // outlive the routine.
        co_await WaitUntil{[&flag] {
            return flag;
        }};
        Journal::Add("until");
    }
    Routine Inner(bool fail) {
        Journal::Add("inner start");
        co_await NextFrame{};
        if (fail) {
            throw std::runtime_error("inner failed");
        }
        Journal::Add("inner end");
    }
    Routine Outer(bool fail) {
        Journal::Add("outer start");
        try {
            // An exception from the inner routine surfaces at this await, so an ordinary try block
            // can catch it.
            co_await Inner(fail);
        } catch (const std::exception& e) {
            Journal::Add(std::string("caught ") + e.what());
        }
        Journal::Add("outer end");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    Routine StopsItself() {
        FrameGuard guard{&frameDestroyed};
        co_await NextFrame{};
        // The routine is still executing here, so its frame cannot be freed yet; that happens once
        // it reaches its next wait.
        StopAllRoutines();
        Journal::Add("runs on to its next wait");
        co_await NextFrame{};
        Journal::Add("never");
    }
    Routine Guarded(bool& freed) {
        FrameGuard guard{&freed};
        // Never ends by itself, so its guard can fire only when the routine is stopped or its
        // owner goes.
        while (true) {
            co_await NextFrame{};
        }
    }
    // Waits a frame inside a nested routine, then a timed wait of its own.
    Routine NestedThenTimed(bool& innerFreed, bool& outerFreed) {
        FrameGuard guard{&outerFreed};
        co_await Guarded(innerFreed);
    }
    Routine FrameThenTimed(float seconds) {
        co_await NextFrame{};
        co_await NextFrame{};
        co_await Wait{seconds};
        finishedAtFrame = GetTime().GetFrameCount();
    }
    Routine EndsAtOnce() {
        // Has no wait at all, so the whole body runs inside StartRoutine.
        Journal::Add("instant");
        co_return;
    }

    int frames = 0;
    // Stays 0 until a timed routine has finished.
    std::uint64_t finishedAtFrame = 0;
    bool frameDestroyed = false;
};

class Routines : public Testing::EngineFixture {
protected:
    void SetUp() override { Journal::Clear(); }
    Runner& MakeRunner() { return GetEngine().CreateGameObject("runner").AddComponent<Runner>(); }
};

TEST_F(Routines, StartRunsTheBodyUpToItsFirstWaitInsideTheCall) {
    Runner& runner = MakeRunner();
    const RoutineHandle handle = runner.StartRoutine(runner.CountFrames());
    EXPECT_EQ(runner.frames, 1);
    EXPECT_TRUE(runner.IsRoutineRunning(handle));
    Step(3);
    // One count from the start and three from the steps.
    EXPECT_EQ(runner.frames, 4) << "one resume per frame";

    // A routine that has already finished gives back a handle that tests false.
    EXPECT_FALSE(runner.StartRoutine(runner.EndsAtOnce())) << "ended inside the call";
    EXPECT_TRUE(Journal::Has("instant"));
}

TEST_F(Routines, WaitEndsAtTheFirstFrameReachingTheTime) {
    Runner& runner = MakeRunner();
    runner.StartRoutine(runner.Timed(1.0f, false));
    // One second takes 60 frames at 60 a second, so after 59 the wait must still hold.
    Step(59);
    EXPECT_FALSE(Journal::Has("after"));
    Step();
    EXPECT_EQ(runner.finishedAtFrame, 60u);
}

struct ClockCase {
    bool realtime;
    // The expected result after two seconds of real time at time scale zero.
    bool endsWhileFrozen;
};

class RoutineClocks : public Routines, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(RoutineClocks, ScaledWaitsFreezeAtTimeScaleZeroRealtimeWaitsDoNot) {
    Runner& runner = MakeRunner();
    runner.StartRoutine(runner.Timed(0.5f, GetParam().realtime));
    GetTime().SetTimeScale(0.0f);
    Advance(2.0);
    EXPECT_EQ(Journal::Has("after"), GetParam().endsWhileFrozen);
    GetTime().SetTimeScale(1.0f);
    // The scaled wait has made no progress so far and now needs its full half second; the realtime
    // one ended earlier.
    Advance(0.5);
    EXPECT_TRUE(Journal::Has("after"));
}

INSTANTIATE_TEST_SUITE_P(Clocks, RoutineClocks,
                         ::testing::Values(ClockCase{false, false}, ClockCase{true, true}));

TEST_F(Routines, WaitOfZeroStillWaitsAFrame) {
    Runner& runner = MakeRunner();
    runner.StartRoutine(runner.Timed(0.0f, false));
    // Even a zero wait suspends, so the rest of the body cannot run inside StartRoutine.
    EXPECT_FALSE(Journal::Has("after"));
    Step();
    EXPECT_TRUE(Journal::Has("after"));
}

TEST_F(Routines, WaitUntilGoesOnAtOnceWhenTrueElsePollsEachFrame) {
    Runner& runner = MakeRunner();
    bool ready = true;
    runner.StartRoutine(runner.Until(ready));
    // No Step has run yet: a condition that is already true does not suspend the routine.
    EXPECT_EQ(Journal::Count("until"), 1u);

    ready = false;
    runner.StartRoutine(runner.Until(ready));
    Step(2);
    // Polled in two frames while false, the routine has not moved on.
    EXPECT_EQ(Journal::Count("until"), 1u);
    ready = true;
    Step();
    EXPECT_EQ(Journal::Count("until"), 2u);
}

TEST_F(Routines, NestedRoutineResumesTheOuterWhenItEndsAndPassesOnItsException) {
    Runner& runner = MakeRunner();
    runner.StartRoutine(runner.Outer(false));
    EXPECT_EQ(Journal::Entries(), (Entries{"outer start", "inner start"}));
    Step();
    // The inner routine's end resumes the outer one in the same frame, without costing another.
    EXPECT_EQ(Journal::Entries(),
              (Entries{"outer start", "inner start", "inner end", "outer end"}));

    Journal::Clear();
    runner.StartRoutine(runner.Outer(true));
    Step();
    EXPECT_EQ(Journal::Entries(),
              (Entries{"outer start", "inner start", "caught inner failed", "outer end"}));
    EXPECT_EQ(GetEngine().GetRunningRoutineCount(), 0u);
}

TEST_F(Routines, StopRoutineDestroysTheFrameAndLeavesOthersRunning) {
    Runner& runner = MakeRunner();
    const RoutineHandle timed = runner.StartRoutine(runner.Timed(1.0f, false));
    runner.StartRoutine(runner.CountFrames());
    runner.StopRoutine(timed);
    // Freed inside StopRoutine, with no Step needed.
    EXPECT_TRUE(runner.frameDestroyed);
    EXPECT_FALSE(runner.IsRoutineRunning(timed));
    Advance(2.0);
    EXPECT_FALSE(Journal::Has("after"));
    // Two seconds are about 120 frames, so passing 100 shows that the other routine kept running.
    EXPECT_GT(runner.frames, 100);
}

TEST_F(Routines, StoppingARoutineInsideANestedOneFreesBothFramesAtOnce) {
    bool innerFreed = false;
    bool outerFreed = false;
    Runner& runner = MakeRunner();
    // The inner routine loops forever, so both frames are alive when the stop comes, and the outer
    // handle has to free the pair.
    const RoutineHandle handle =
        runner.StartRoutine(runner.NestedThenTimed(innerFreed, outerFreed));
    Step(3);
    EXPECT_FALSE(innerFreed);
    runner.StopRoutine(handle);
    EXPECT_TRUE(innerFreed);
    EXPECT_TRUE(outerFreed);
    Step();
    EXPECT_EQ(GetEngine().GetRunningRoutineCount(), 0u);
    // A routine made and dropped without being started never runs.
    { const Routine unstarted = runner.Timed(1.0f, false); }
    EXPECT_FALSE(Journal::Has("before"));
}

TEST_F(Routines, ATimedWaitAfterFrameWaitsLastsItsOwnTime) {
    Runner& runner = MakeRunner();
    runner.StartRoutine(runner.FrameThenTimed(0.5f));
    const std::uint64_t start = GetEngine().GetTime().GetFrameCount();
    Advance(1.0);
    // The half second counts from the moment the wait is reached, not from StartRoutine; otherwise
    // the two earlier frames would be swallowed by it.
    EXPECT_EQ(runner.finishedAtFrame, start + 2 + 30)
        << "two frames, then 0.5 s at 60 frames a second";
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutinesDisablingTheComponentDoesNot) {
    Runner& runner = MakeRunner();
    runner.StartRoutine(runner.CountFrames());
    runner.SetEnabled(false);
    Step();
    // One count from the start and one from the step taken while disabled.
    EXPECT_EQ(runner.frames, 2) << "a disabled component's routines go on";

    runner.StartRoutine(runner.Timed(1.0f, false));
    runner.GetGameObject().SetActive(false);
    // Deactivation frees the frames inside the SetActive call.
    EXPECT_TRUE(runner.frameDestroyed);
    runner.GetGameObject().SetActive(true);
    Step(2);
    // Activating the object again does not bring its stopped routines back.
    EXPECT_EQ(runner.frames, 2);
    EXPECT_EQ(GetEngine().GetRunningRoutineCount(), 0u);
}

TEST_F(Routines, AParentDeactivatedStopsRoutinesOfTheSubtree) {
    GameObject& parent = GetEngine().CreateGameObject("parent");
    Runner& runner = parent.CreateChild("child").AddComponent<Runner>();
    runner.StartRoutine(runner.CountFrames());
    parent.SetActive(false);
    EXPECT_EQ(GetEngine().GetRunningRoutineCount(), 0u);
}

TEST_F(Routines, DestroyStopsRoutinesAtTheEndOfTheFrame) {
    bool objectRoutineFreed = false;
    bool componentRoutineFreed = false;
    Runner& runner = MakeRunner();
    runner.StartRoutine(runner.Guarded(objectRoutineFreed));
    // The first runner loses its whole object, the second only its component; both ways must free
    // the routine.
    Destroy(runner.GetGameObject());
    Runner& other = MakeRunner();
    other.StartRoutine(other.Guarded(componentRoutineFreed));
    Destroy(other);
    EXPECT_FALSE(objectRoutineFreed) << "destroy waits for the end of the frame";
    Step();
    EXPECT_TRUE(objectRoutineFreed);
    EXPECT_TRUE(componentRoutineFreed);
    EXPECT_EQ(GetEngine().GetRunningRoutineCount(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    Runner& runner = MakeRunner();
    runner.GetGameObject().SetActive(false);
    EXPECT_FALSE(runner.StartRoutine(runner.CountFrames()));
    // The body counts before its first wait, so 0 proves that it was never entered.
    EXPECT_EQ(runner.frames, 0);
    EXPECT_TRUE(GetLog().Contains("Routine not started", LogLevel::Error));
}

TEST_F(Routines, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    Runner& runner = MakeRunner();
    runner.StartRoutine(runner.Throws());
    runner.StartRoutine(runner.CountFrames());
    Step(2);
    EXPECT_TRUE(GetLog().Contains("routine broke", LogLevel::Error));
    EXPECT_TRUE(GetLog().Contains("on 'runner'", LogLevel::Error));
    // The neighbour keeps its pace: one count from the start and two from the steps.
    EXPECT_EQ(runner.frames, 3);
    EXPECT_EQ(GetEngine().GetRunningRoutineCount(), 1u);
}

TEST_F(Routines, ARoutineStoppingItselfRunsOnToItsNextWaitAndIsThenFreed) {
    Runner& runner = MakeRunner();
    runner.StartRoutine(runner.StopsItself());
    // The start left the routine at its first wait; this step resumes it, lets it stop itself and
    // carries it to the second wait, where it is freed.
    Step();
    EXPECT_TRUE(Journal::Has("runs on to its next wait"));
    EXPECT_TRUE(runner.frameDestroyed);
    Step();
    EXPECT_FALSE(Journal::Has("never"));
}

class EndOfFrameRunner : public Component {
public:
    void LateUpdate() override { Journal::Add("late"); }
    Routine Waits() {
        co_await EndOfFrame{};
        Journal::Add("end 1");
        co_await EndOfFrame{};
        Journal::Add("end 2");
    }
};

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    EndOfFrameRunner& runner = GetEngine().CreateGameObject("e").AddComponent<EndOfFrameRunner>();
    runner.StartRoutine(runner.Waits());
    Step(2);
    // Waiting again during the end of a frame lasts until the end of the next one, so the two
    // entries fall in separate frames.
    EXPECT_EQ(Journal::Entries(), (Entries{"late", "end 1", "late", "end 2"}));
}

} // namespace
} // namespace Tovel::Engine
