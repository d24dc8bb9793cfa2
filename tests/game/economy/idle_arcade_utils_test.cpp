/*
 * Checks the arithmetic that turns one running progress count into an upgrade level, the progress
 * made within that level and the threshold that completes it. Start clears the static state,
 * creates the application with a chosen maxUpgradeLevel and boots it. The cap is worked out from
 * that setting once and kept until ResetClassState, so the order of these calls matters.
 */
#include "game/economy/idle_arcade_utils.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class IdleArcadeUtilsTest : public Testing::GameFixture {
protected:
    void Start(std::int32_t maxUpgradeLevel) {
        // A cap kept from an earlier test would otherwise hide the level set here.
        IdleArcadeUtils::ResetClassState();
        CreateApplicationManager(
            [=](GameConfig& c) { c.idleArcade.maxUpgradeLevel = maxUpgradeLevel; });
        Boot();
    }
    ~IdleArcadeUtilsTest() override { IdleArcadeUtils::ResetClassState(); }
};

TEST_F(IdleArcadeUtilsTest, LevelEndsAndSizes) {
    EXPECT_EQ(IdleArcadeUtils::V(0), 3);
    EXPECT_EQ(IdleArcadeUtils::V(1), 7);
    EXPECT_EQ(IdleArcadeUtils::V(2), 12);
    EXPECT_EQ(IdleArcadeUtils::V(3), 18);
    EXPECT_EQ(IdleArcadeUtils::U(2), 5);
    EXPECT_EQ(IdleArcadeUtils::N(5), 2);
}

TEST_F(IdleArcadeUtilsTest, ProgressMapsOntoLevelsAndSteps) {
    Start(10);
    struct Case {
        std::int32_t progress, level, made, threshold;
    };
    // Levels take 3, 4, 5 and 6 progress in turn. Progress 11 uses up 3 + 4 = 7 for the first two,
    // so it stands in level 2 with 4 of 5 made, and 12 opens level 3 with nothing made.
    for (const Case c :
         {Case{0, 0, 0, 3}, Case{2, 0, 2, 3}, Case{3, 1, 0, 4}, Case{6, 1, 3, 4}, Case{7, 2, 0, 5},
          Case{11, 2, 4, 5}, Case{12, 3, 0, 6}, Case{17, 3, 5, 6}}) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(IdleArcadeUtils::GetUpgradeLevelFromProgress(c.progress), c.level);
        EXPECT_EQ(IdleArcadeUtils::GetLeftUpgradeProgressionFromProgress(c.progress), c.made);
        EXPECT_EQ(IdleArcadeUtils::GetUpgradeThresholdFromProgress(c.progress), c.threshold);
    }
}

TEST_F(IdleArcadeUtilsTest, ProgressIsCappedByTheLastLevel) {
    Start(10);
    std::int32_t progress = 100;
    IdleArcadeUtils::ApplyMaxProgress(progress);
    // Ten levels of 3 to 12 progress add up to 75, so level 10 begins exactly at the cap.
    EXPECT_EQ(IdleArcadeUtils::maxProgress, 75);
    EXPECT_EQ(progress, 75);
    EXPECT_EQ(IdleArcadeUtils::GetUpgradeLevelFromProgress(100),
              IdleArcadeUtils::GetUpgradeLevelFromProgress(75));
    EXPECT_EQ(IdleArcadeUtils::GetUpgradeLevelFromProgress(75), 10);
}

TEST_F(IdleArcadeUtilsTest, TheCapIsReadOnce) {
    Start(4);
    EXPECT_EQ(IdleArcadeUtils::GetUpgradeLevelFromProgress(1000), 4); // cap V(3) = 18
    ApplicationManager::config().idleArcade.maxUpgradeLevel = 10;
    EXPECT_EQ(IdleArcadeUtils::GetUpgradeLevelFromProgress(1000), 4);
}

TEST_F(IdleArcadeUtilsTest, BadConfigurationAndProgressDoNotOverflow) {
    // The cap for this many levels goes far beyond 32 bits.
    Start(std::numeric_limits<std::int32_t>::max());
    EXPECT_GE(
        IdleArcadeUtils::GetUpgradeLevelFromProgress(std::numeric_limits<std::int32_t>::max()), 0);
    // Without this reset the cap from the first half would stay in use and the new setting would
    // not be read.
    IdleArcadeUtils::ResetClassState();
    ApplicationManager::config().idleArcade.maxUpgradeLevel =
        std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(IdleArcadeUtils::GetUpgradeLevelFromProgress(-100), 0); // NaN root reads as 0
}

TEST_F(IdleArcadeUtilsTest, TheDiagnosticLogsTheMapping) {
    Start(10);
    IdleArcadeUtils::TestUpgradeProgress();
    ASSERT_TRUE(GetLog().Contains("Progress 7 - Level 2 : Actual Progression 0 / Threshold 5"));
    // The first four levels take 18, so progress 24 is 6 into level 4, which needs 7.
    EXPECT_TRUE(GetLog().Contains("Progress 24 - Level 4 : Actual Progression 6 / Threshold 7"));
}

} // namespace
} // namespace Tovel
