/*
 * Checks how many fixed steps a frame yields, and how time scale, clamping and bad settings affect
 * the scaled, unscaled and real clocks. A counter component counts its FixedUpdate calls and keeps
 * the delta time it saw there, and a table of frame times drives the parameterised test. Frames
 * are run by hand with given lengths, so the expected numbers do not depend on the speed of the
 * machine.
 */
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

class FixedCounter : public Component {
public:
    void FixedUpdate() override {
        ++steps;
        deltaSeen = GetTime().GetDeltaTime();
    }
    int steps = 0;
    float deltaSeen = 0.0f;
};

struct FixedCase {
    double frameTime;
    float fixedDeltaTime;
    int frames;
    int expectedSteps;
};

class FixedSteps : public Testing::EngineFixture,
                   public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, CountPerFrameFollowsTheFrameTime) {
    const FixedCase& c = GetParam();
    GetEngine().SetFrameTime(c.frameTime);
    GetTime().SetFixedDeltaTime(c.fixedDeltaTime);
    FixedCounter& counter = GetEngine().CreateGameObject("a").AddComponent<FixedCounter>();
    Step(); // Start runs in the first frame, after its fixed steps.
    counter.steps = 0;
    Step(c.frames);
    EXPECT_EQ(counter.steps, c.expectedSteps);
    if (counter.steps > 0) {
        EXPECT_FLOAT_EQ(counter.deltaSeen, c.fixedDeltaTime) << "delta time inside a fixed step";
    }
}

// Each row covers one second of frame time, so the expected count is 1 / fixedDeltaTime: 60 or 50.
// In the last row a frame holds 12.5 steps, so the half left over must carry into the next frame
// for four frames to reach 50.
INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(FixedCase{1.0 / 60.0, 1.0f / 60.0f, 60, 60},
                                           FixedCase{1.0 / 30.0, 1.0f / 60.0f, 30, 60},
                                           FixedCase{1.0 / 120.0, 1.0f / 60.0f, 120, 60},
                                           FixedCase{1.0 / 60.0, 0.02f, 60, 50},
                                           FixedCase{0.25, 0.02f, 4, 50}));

using Clocks = Testing::EngineFixture;

TEST_F(Clocks, TimeScaleZeroFreezesScaledClocksAndFixedStepsOnly) {
    FixedCounter& counter = GetEngine().CreateGameObject("a").AddComponent<FixedCounter>();
    // This frame runs at normal scale and leaves scaled time at 1/60 s, the value it must still
    // have after the freeze.
    Step();
    counter.steps = 0;
    GetTime().SetTimeScale(0.0f);
    Advance(1.0);
    const Time& time = GetTime();
    EXPECT_EQ(counter.steps, 0);
    EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.0f);
    EXPECT_NEAR(time.GetTime(), 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(time.GetUnscaledTime(), 1.0 + 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(time.GetRealtimeSinceStartup(), 1.0 + 1.0 / 60.0, 1e-9);
    EXPECT_FLOAT_EQ(time.GetUnscaledDeltaTime(), 1.0f / 60.0f);
    // One frame before the freeze and sixty in the frozen second.
    EXPECT_EQ(time.GetFrameCount(), 61u);
}

TEST_F(Clocks, AdvanceEndsWithAShorterFrameToHitTheTimeExactly) {
    // 0.05 s is three frames of 1/60 s, so rounding in the sum must not add a fourth.
    Advance(0.05);
    EXPECT_EQ(GetTime().GetFrameCount(), 3u);
    EXPECT_NEAR(GetTime().GetUnscaledTime(), 0.05, 1e-12);
}

TEST_F(Clocks, MaximumDeltaClampsScaledTimeNotRealTime) {
    GetEngine().RunFrame(2.0);
    // Of a two second frame, scaled time gets 1/3 s at most, while the unscaled delta keeps the
    // full 2.
    EXPECT_NEAR(GetTime().GetDeltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(GetTime().GetUnscaledDeltaTime(), 2.0f);
    GetEngine().RunFrame(-1.0);
    EXPECT_FLOAT_EQ(GetTime().GetUnscaledDeltaTime(), 0.0f) << "a bad real delta counts as none";
}

TEST_F(Clocks, BadSettingsAreRefusedWithAWarning) {
    GetTime().SetTimeScale(-2.0f);
    EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 0.0f);
    GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    GetTime().SetFixedDeltaTime(1.0f / 0.0f); // 1 / target frame rate of 0
    GetTime().SetFixedDeltaTime(-1.0f);
    // Both refused values leave the earlier 1/60 in place, unlike the negative time scale above,
    // which becomes 0. With that one, the three bad calls make three warnings.
    EXPECT_FLOAT_EQ(GetTime().GetFixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(GetLog().Count(LogLevel::Warning), 3u);
    GetTime().SetTargetFrameRate(60);
    GetTime().SetVSyncCount(1);
    EXPECT_EQ(GetTime().GetTargetFrameRate(), 60);
    EXPECT_EQ(GetTime().GetVSyncCount(), 1);
}

} // namespace
} // namespace Tovel::Engine
