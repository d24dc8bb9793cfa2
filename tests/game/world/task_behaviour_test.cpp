/*
 * Runs a task spot in a test world and follows its cycle from Ready through Doing to Done and
 * back. A character in the zone first has to stand still for a moment, then a work timer runs, the
 * reward is paid and a cooldown follows. The tests steer the player or place a worker, advance
 * game time and check states, timers, inventories, effects and sounds. Start fixes short, known
 * durations, and the times waited in the tests are derived from them. Rewards vary by one around
 * the base, so payments are mostly checked as ranges.
 */
#include "game/audio/sound_player.h"
#include "game/economy/currency_pools.h"
#include "game/economy/currency_sender_pool.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "game/ui/canvas_builder.h"
#include "game/world/player_afk.h"
#include "tests/game/world/work_spot_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace Tovel {
namespace {

using State = TaskBehaviour::TaskState;
using Engine::Vector3;

constexpr Vector3 kSpot = Testing::kSpotPlace;
constexpr Vector3 kAway = Testing::kAwayPlace;

class TaskBehaviourTest : public Testing::WorkSpotFixture {
protected:
    // A small task of 3 s of work, 5 s of cooldown and a base reward of `reward`, paid in Corn.
    TaskBehaviour& Start(bool progressive, std::uint64_t reward = 10,
                         CurrencyAnimation animation = CurrencyAnimation::None) {
        // The arrays are indexed by task size: entry 0 is the small task used here, and entry 2,
        // with no work time, serves the big task in a later test.
        StartWorld([&](GameConfig& config) {
            config.idleArcade.useProgressiveReward = progressive;
            config.idleArcade.taskFullTimeArray = {3.0f, 6.0f, 0.0f};
            config.idleArcade.taskCooldownTimeArray = {5.0f, 10.0f, 1.0f};
            config.idleArcade.taskRewardAmountArray = {reward, 60, 0};
            config.idleArcade.timeBeforeTaskStarts = 0.1f;
            config.idleArcade.taskCurrencyAnimation = animation;
        });
        TaskBehaviour& task = MakeTaskSpot({kSpot, "Corn"});
        // The connection is kept in the fixture, so the recording goes on after this function
        // returns.
        m_states = task.OnTaskStateChanged.Connect([this](State from, State to) {
            transitions.push_back({from, to});
        });
        return task;
    }
    // Steps until the task's work timer reaches `seconds` (at most 20 s of game time).
    void WorkUntil(TaskBehaviour& task, float seconds) {
        // The step limit ends the loop if the timer stalls, for example because work never began;
        // callers then check the state themselves.
        for (int i = 0; i < 1200 && task.TaskCurrentTimer() < seconds; ++i) {
            Step(1);
        }
    }
    // A short push of the joystick: the player moves a little, staying in the zone.
    void Nudge() {
        Steer({1.0f, 0.0f});
        Step(3);
        Release();
    }

    std::vector<std::pair<State, State>> transitions;

private:
    Engine::Connection m_states;
};

// One base reward with the full set of values that may be drawn from it and the bounds the task
// should report.
struct RewardCase {
    std::uint64_t base;
    std::set<std::uint64_t> drawn;
    std::uint64_t min, max;
};

class TaskRewardTest : public TaskBehaviourTest,
                       public ::testing::WithParamInterface<RewardCase> {};

TEST_P(TaskRewardTest, TheRewardIsTheBaseGiveOrTakeOneAndNeverWraps) {
    const RewardCase& c = GetParam();
    TaskBehaviour& task = Start(false, c.base);
    std::set<std::uint64_t> drawn;
    // Each call draws afresh. With at most three possible values, 300 draws make it practically
    // certain that all of them turn up, so the sets can be compared for equality.
    for (int i = 0; i < 300; ++i) {
        drawn.insert(task.taskReward());
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(task.minTaskReward(), c.min);
    EXPECT_EQ(task.maxTaskReward(), c.max);
    EXPECT_EQ(task.baseTaskReward(), c.base);
}

// The outer cases sit at the ends of the unsigned 64-bit range: base 0 has no value below it and
// the largest base none above, so either one leaves two possible draws instead of three.
INSTANTIATE_TEST_SUITE_P(
    Bases, TaskRewardTest,
    ::testing::Values(RewardCase{10, {9, 10, 11}, 9, 11}, RewardCase{0, {0, 1}, 0, 1},
                      RewardCase{~0ull, {~0ull - 1, ~0ull}, ~0ull - 1, ~0ull}));

TEST_F(TaskBehaviourTest, AStillPlayerWorksTheTaskThenItCoolsDown) {
    TaskBehaviour& task = Start(false);
    EXPECT_EQ(task.TaskStatus(), State::Ready);
    PlacePlayer(kSpot);
    // The stand-still time is 0.1 s, so after 0.5 s work has been running for roughly 0.4 s.
    Advance(0.5);
    ASSERT_EQ(task.TaskStatus(), State::Doing);
    EXPECT_EQ(task.activeCharacter(), &Player());
    EXPECT_TRUE(Player().isInTask());
    int progress = 0;
    Engine::Connection counted = TaskBehaviour::onPlayerTaskProgress.Connect([&] { ++progress; });
    // Work ends near 3.1 s and this wait reaches 3.5 s, so the cooldown has used about 0.4 of its
    // 5 s.
    Advance(3.0);
    EXPECT_EQ(task.TaskStatus(), State::Done);
    EXPECT_GT(progress, 100) << "one report per frame of work";
    EXPECT_FALSE(Player().isInTask());
    const std::uint64_t paid = Held("Corn");
    EXPECT_GE(paid, 9u);
    EXPECT_LE(paid, 11u);
    EXPECT_GT(task.TaskCurrentCooldown(), 2.0f);
    Advance(2.0);
    EXPECT_EQ(task.TaskStatus(), State::Done) << "still cooling down";
    EXPECT_EQ(Held("Corn"), paid) << "paid once";
    // The player leaves before the cooldown ends, so the task becomes Ready with nobody there to
    // start the next round.
    PlacePlayer(kAway);
    Advance(3.5);
    EXPECT_EQ(task.TaskStatus(), State::Ready);
    EXPECT_EQ(task.TaskCurrentTimer(), 0.0f);
    EXPECT_FALSE(task.isWorking()) << "the routine ends with the zone empty";
    EXPECT_EQ(transitions, (std::vector<std::pair<State, State>>{{State::Ready, State::Doing},
                                                                 {State::Doing, State::Done},
                                                                 {State::Done, State::Ready}}));
}

TEST_F(TaskBehaviourTest, WithoutProgressiveRewardAnInterruptionLosesTheWork) {
    TaskBehaviour& task = Start(false);
    PlacePlayer(kSpot);
    Advance(0.3);
    // 2.7 of the 3 s are done, so a payment for partial work would show up in the check for zero
    // Corn.
    WorkUntil(task, 2.7f);
    ASSERT_EQ(task.TaskStatus(), State::Doing);
    Nudge();
    EXPECT_EQ(task.TaskStatus(), State::Ready);
    EXPECT_EQ(task.TaskCurrentTimer(), 0.0f);
    EXPECT_EQ(Held("Corn"), 0u);
    // Standing still again starts over and finishes after the full time.
    Advance(1.0);
    ASSERT_EQ(task.TaskStatus(), State::Doing);
    EXPECT_LT(task.TaskCurrentTimer(), 1.0f);
    // Together with the second before it this makes 3.5 s, enough for 0.1 s of standing still and
    // the full 3 s of work.
    Advance(2.5);
    EXPECT_EQ(task.TaskStatus(), State::Done);
    EXPECT_GE(Held("Corn"), 9u);
}

TEST_F(TaskBehaviourTest, ProgressiveRewardPaysAlongTheWayAndKeepsItThroughAnInterruption) {
    TaskBehaviour& task = Start(true, 6);
    // Draw until this round pays 6: one unit every 0.5 s of the 3 s of work.
    for (int i = 0; i < 200 && task.currentTaskRewardTick() != 0.5f; ++i) {
        task.ResetTaskTimer();
    }
    ASSERT_EQ(task.currentTaskRewardTick(), 0.5f);
    // Declared before the connection: locals are destroyed in reverse order, so the connection
    // goes before the vector its callback writes to.
    std::vector<std::uint64_t> payments;
    Engine::Connection paid = ApplicationManager::onCurrencyChange.Connect(
        [&](const std::string& type, std::uint64_t value) {
            if (type == "Corn") {
                payments.push_back(value);
            }
        });
    PlacePlayer(kSpot);
    Advance(0.3);
    // Units fall due at 0.5 s and 1.0 s, so two are paid by 1.2 s; the third is not due until 1.5
    // s.
    WorkUntil(task, 1.2f);
    EXPECT_EQ(Held("Corn"), 2u);
    Nudge();
    EXPECT_EQ(task.TaskStatus(), State::Ready);
    // The move is seen a few frames after the push.
    const float kept = task.TaskCurrentTimer();
    EXPECT_GE(kept, 1.2f) << "the work is kept";
    EXPECT_LT(kept, 1.3f);
    EXPECT_EQ(task.currentTaskRewardGained(), 2u);
    // Of these 0.2 s about 0.1 s goes to standing still again, so the timer gains less than the
    // whole wait.
    Advance(0.2);
    ASSERT_EQ(task.TaskStatus(), State::Doing);
    EXPECT_GT(task.TaskCurrentTimer(), kept) << "and resumed";
    EXPECT_LT(task.TaskCurrentTimer(), kept + 0.2f);
    Advance(2.5);
    EXPECT_EQ(task.TaskStatus(), State::Done);
    EXPECT_EQ(Held("Corn"), 6u) << "the whole round pays exactly what was drawn";
    EXPECT_EQ(payments.size(), 6u) << "one unit at a time";
}

TEST_F(TaskBehaviourTest, TheNextCharacterWaitsItsTurnThenStandsStillBeforeWorking) {
    TaskBehaviour& task = Start(false);
    PlacePlayer(kSpot);
    Advance(0.5);
    ASSERT_EQ(task.TaskStatus(), State::Doing);
    // Half a unit from the spot is still inside the zone, so both characters are registered at
    // once.
    Character& worker = MakeWorker(kSpot + Vector3{0.5f, 0.0f, 0.0f});
    Advance(0.2);
    ASSERT_EQ(task.characters().size(), 2u);
    EXPECT_EQ(task.activeCharacter(), &Player()) << "the newcomer queues";
    EXPECT_FALSE(worker.isInTask());

    PlacePlayer(kAway);
    // Two frames suffice for the handover but are too few for the worker's 0.1 s stand-still
    // countdown to run out.
    Step(2);
    EXPECT_EQ(task.activeCharacter(), &worker);
    EXPECT_EQ(task.TaskStatus(), State::Ready) << "the player's work is lost";
    EXPECT_FALSE(Player().isInTask());
    EXPECT_GT(task.startTaskTimer(), 0.0f) << "the worker must stand still first";
    Advance(0.3);
    EXPECT_EQ(task.TaskStatus(), State::Doing);
    EXPECT_TRUE(worker.isInTask());
    Advance(3.0);
    EXPECT_EQ(task.TaskStatus(), State::Done);
    EXPECT_GE(worker.inventory()->GetCurrency("Corn"), 9u) << "the worker is paid";
    EXPECT_EQ(Held("Corn"), 0u);
}

// Three frames are about 0.05 s, so without a reset the 0.1 s countdown would run out within the
// first few pushes. More than half of it being left after a push shows that it was reloaded.
TEST_F(TaskBehaviourTest, MovingResetsTheStandStillCountdown) {
    TaskBehaviour& task = Start(false);
    PlacePlayer(kSpot);
    Step(3);
    for (int i = 0; i < 5; ++i) {
        Nudge();
        EXPECT_EQ(task.TaskStatus(), State::Ready);
        EXPECT_GT(task.startTaskTimer(), 0.05f);
    }
}

TEST_F(TaskBehaviourTest, AWorkersPayNeverFliesToTheScreen) {
    TaskBehaviour& task = Start(false, 10, CurrencyAnimation::WorldAndUI);
    Engine::GameObject& canvas = GetEngine().CreateGameObject("Canvas");
    UI::MakeOverlayCanvas(canvas, 0);
    // The pools must be built before their instances are dereferenced below.
    BuildFlyingCurrencyPools(GetEngine().GetActiveScene(), canvas);
    auto& drops = *WorldCurrencyDropPool::Instance();
    auto& senders = *CurrencySenderPool::Instance();
    auto& flyers = *WorldToUIFlyingCurrencyPool::Instance();

    Character& worker = MakeWorker(kSpot);
    // Work ends near 3.1 s, so at 3.4 s the payment is still on its way to the worker.
    Advance(3.4);
    ASSERT_EQ(task.TaskStatus(), State::Done);
    EXPECT_GT(senders.ActiveCount(), 0u) << "it jumps to the worker";
    EXPECT_EQ(drops.ActiveCount() + flyers.ActiveCount(), 0u);
    Advance(3.0);
    EXPECT_GE(worker.inventory()->GetCurrency("Corn"), 9u);
    EXPECT_EQ(senders.ActiveCount(), 0u);

    // The player's pay drops on the ground and flies to the top bar.
    worker.GetGameObject().SetActive(false);
    // Covers the rest of the worker's cooldown, so the player finds a ready task; the inactive
    // worker no longer holds the spot.
    Advance(5.5);
    PlacePlayer(kSpot);
    Advance(3.5);
    ASSERT_EQ(task.activeCharacter(), &Player());
    ASSERT_EQ(task.TaskStatus(), State::Done);
    EXPECT_GT(drops.ActiveCount() + flyers.ActiveCount(), 0u);
    Advance(6.0);
    EXPECT_GE(Held("Corn"), 9u);
}

TEST_F(TaskBehaviourTest, TheSpotBurstsWhenDoneAndPopsWhenReadyAgain) {
    TaskBehaviour& task = Start(false);
    Prefabs::BuildFxSpawner(GetEngine().CreateGameObject("FxSpawner"));
    Engine::GameObject& spot = *task.GetGameObject().GetParent();
    Engine::GameObject& crate = *spot.FindChild("Crate");
    Engine::GameObject& workPoint = *spot.FindChild("WorkPoint");
    // Taken before the animation starts, as the reference for both the 1.2 peak and the return to
    // normal size.
    const Vector3 scale = crate.GetTransform().GetLocalScale();
    // A cast to a reference throws if another kind of sound player is installed, so the test
    // cannot go on without the record of played sounds.
    auto& sounds = dynamic_cast<SilentSoundPlayer&>(Sounds::Player());
    const auto played = [&](const char* sound) {
        return std::count(sounds.Played().begin(), sounds.Played().end(), sound);
    };
    PlacePlayer(kSpot);
    Advance(3.3);
    ASSERT_EQ(task.TaskStatus(), State::Done);
    EXPECT_EQ(workPoint.GetChildCount(), 1u) << "the burst plays at the work point";
    EXPECT_EQ(played("FinishTask"), 1);
    Advance(1.0);
    EXPECT_EQ(workPoint.GetChildCount(), 0u) << "and goes once it is over";

    PlacePlayer(kAway);
    // Other spots of the world (a choice giver popping at load) may have played theirs.
    const auto bopsBefore = played("Bop");
    // Stepping frame by frame stops right at the change to Ready, which the animation times below
    // are measured from.
    for (int i = 0; i < 600 && task.TaskStatus() != State::Ready; ++i) {
        Step(1);
    }
    Advance(0.25);
    // A quarter of a second in, the crate is near its largest size and the sound is still to come;
    // 0.3 s later it has settled and the sound has played once.
    EXPECT_NEAR(crate.GetTransform().GetLocalScale().x, scale.x * 1.2f, 0.05f);
    EXPECT_EQ(played("Bop"), bopsBefore);
    Advance(0.3);
    EXPECT_NEAR(crate.GetTransform().GetLocalScale().x, scale.x, 1e-3f);
    EXPECT_EQ(played("Bop"), bopsBefore + 1);
    // Heard from where the spot's animation stands.
    ASSERT_FALSE(sounds.PlayedOptions().empty());
    EXPECT_FLOAT_EQ(sounds.PlayedOptions().back().SpatialBlend, 1.0f);
    const Vector3 heardAt = sounds.PlayedOptions().back().Location;
    EXPECT_NEAR(heardAt.x, spot.GetTransform().GetPosition().x, 2.0f);
    EXPECT_NEAR(heardAt.z, spot.GetTransform().GetPosition().z, 2.0f);
}

TEST_F(TaskBehaviourTest, WorkingIsNotIdling) {
    StartWorld([](GameConfig& config) {
        config.game.timeBeforeAfkInSeconds = 1.0f;
        config.idleArcade.taskFullTimeArray = {3.0f};
        config.idleArcade.taskCooldownTimeArray = {5.0f};
        config.idleArcade.taskRewardAmountArray = {10};
        config.idleArcade.taskCurrencyAnimation = CurrencyAnimation::None;
    });
    MakeTaskSpot({kSpot, "Corn"});
    PlacePlayer(kSpot);
    // 2.5 s is less than the 3 s of work but well past the 1 s idle limit, so only work can be
    // keeping the player from counting as idle.
    Advance(2.5);
    EXPECT_FALSE(Player().m_characterAFK->IsAFK()) << "two and a half seconds of work";
    // At 4.5 s the work is over and more than the 1 s limit has passed without any.
    Advance(2.0);
    EXPECT_TRUE(Player().m_characterAFK->IsAFK()) << "standing by a cooling spot is";
}

TEST_F(TaskBehaviourTest, ATaskWithoutWorkTimeIsReportedAndNeverFinishes) {
    Start(false);
    // This second spot shares its place with the small one from Start. That one needs 3 s of work,
    // so within the 2 s below it pays no Corn either.
    TaskBehaviour& task = MakeTaskSpot({kSpot, "Corn", TaskBehaviour::TaskSize::BigTask});
    EXPECT_TRUE(GetLog().Contains("no work time above 0 for task size 2"));
    PlacePlayer(kSpot);
    Advance(2.0);
    EXPECT_NE(task.TaskStatus(), State::Done);
    EXPECT_EQ(Held("Corn"), 0u);
}

TEST_F(TaskBehaviourTest, AnUnknownCurrencyLeavesTheSpotOut) {
    StartWorld();
    Engine::GameObject& object = GetEngine().CreateGameObject("Spot");
    // The builder reports the bad currency by its return value and the log, and leaves no task
    // component under the object.
    EXPECT_FALSE(Prefabs::BuildTaskSpot(object, {kSpot, "Gold"}));
    EXPECT_TRUE(GetLog().Contains("unknown currency \"Gold\""));
    EXPECT_EQ(object.FindInChildren<TaskBehaviour>(), nullptr);
}

} // namespace
} // namespace Tovel
