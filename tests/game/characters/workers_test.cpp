/*
 * Runs workers and wanderers in real worlds and at single task spots, and checks where they walk,
 * when they work and when they give way to the player. The spot's task state drives it all: a task
 * worker takes a ready spot, strolls while it cools down and waits while the player has it, and a
 * wanderer walks only while the spot is idle. Most tests start a small world with short task
 * timings, make a spot and then a figure bound to it, and step frames until a state is reached.
 * The long test instead plays each world for ten minutes with a bot as the player.
 */
#include "engine/nav/walk_area.h"
#include "game/characters/ai_character_movement.h"
#include "game/characters/autoplay_bot.h"
#include "game/characters/task_worker.h"
#include "game/characters/wander_ai.h"
#include "game/data/game_assets_loader.h"
#include "game/prefabs/level_prefab.h"
#include "game/prefabs/worker_prefab.h"
#include "tests/game/world/work_spot_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Engine::Vector3;
using State = TaskBehaviour::TaskState;
using WorkerState = TaskWorker::WorkerState;

// A footprint seen from above: centre and half extents on the ground.
struct Footprint {
    float x, z, halfX, halfZ;
    // The margin widens the box on all four sides, and height is ignored. With a half extent of 1
    // and a margin of 0.2, a point 1.1 from the centre along x counts as inside if its z fits too;
    // one at exactly 1.2 does not.
    bool Contains(Vector3 p, float margin) const {
        return std::abs(p.x - x) < halfX + margin && std::abs(p.z - z) < halfZ + margin;
    }
};

// Walls and obstacles become upright rectangles aligned with the axes. Sizes are full widths and
// are halved here, so a wall 4 wide gets a half extent of 2.
std::vector<Footprint> SolidsOf(const LevelLayout& layout) {
    std::vector<Footprint> solids;
    for (const LayoutBox& wall : layout.walls) {
        solids.push_back({wall.center.x, wall.center.z, wall.size.x * 0.5f, wall.size.z * 0.5f});
    }
    for (const LayoutObstacle& obstacle : layout.obstacles) {
        solids.push_back(
            {obstacle.center.x, obstacle.center.z, obstacle.size.x * 0.5f, obstacle.size.z * 0.5f});
    }
    return solids;
}

class WorkersTest : public Testing::WorkSpotFixture {
protected:
    // Task workers come first and wanderers after them, which is the order of the worker numbers
    // in failure messages. The pointers belong to the level loaded now and have to be fetched
    // again after another is loaded.
    std::vector<Engine::Transform*> Workers() {
        std::vector<Engine::Transform*> found;
        for (TaskWorker* worker : CurrentLevel().GetGameObject().FindAllInChildren<TaskWorker>()) {
            found.push_back(&worker->GetTransform());
        }
        for (TaskWander* wander : CurrentLevel().GetGameObject().FindAllInChildren<TaskWander>()) {
            found.push_back(&wander->GetTransform());
        }
        return found;
    }

    // A task worker of its own on `task`, standing at `position`.
    TaskWorker& MakeTaskWorker(TaskBehaviour& task, Vector3 position) {
        // The kind is left at its default, which has to be the one that gets a TaskWorker, because
        // the component is dereferenced below without a check.
        LayoutWorker layout;
        layout.position = position;
        Engine::GameObject& object = MakeLayoutWorker(layout, task);
        return *object.GetComponent<TaskWorker>();
    }

    // Tests the condition before each frame, so one that already holds costs no frame. When the
    // limit is reached (by default 1800 frames, 30 s) it returns without failing, so the caller
    // has to check the outcome itself.
    void StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step(1);
        }
    }
};

// Ten minutes of autoplay in every world: the two workers walk (and the task worker works its
// spot) without ever standing in a wall or an obstacle.
TEST_F(WorkersTest, TenMinutesOfAutoplayNeverPutAWorkerInAnObstacle) {
    // The game's own task timings.
    StartGame([](GameConfig& config) {
        config.idleArcade.useProgressiveReward = true;
        config.idleArcade.taskFullTimeArray = {4.0f, 6.0f, 8.0f};
        config.idleArcade.taskCooldownTimeArray = {15.0f, 20.0f, 30.0f};
        config.idleArcade.taskRewardAmountArray = {25, 60, 140};
    });
    const GameAssets& assets = ApplicationManager::assets();
    for (int world = 0; world < 3; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        LoadWorld(world);
        // Read from the same level asset as the loaded world, so the footprints match what stands
        // in it.
        const LevelLayout layout = Prefabs::LoadLayoutOf(
            *assets.levels().at(static_cast<std::size_t>(world)), DefaultContentDirectory());
        const std::vector<Footprint> solids = SolidsOf(layout);
        ASSERT_NE(Engine::WalkMeshSystem::Of(GetEngine()).Current(), nullptr);
        std::vector<Engine::Transform*> workers = Workers();
        ASSERT_EQ(workers.size(), 2u);
        AutoplayBot& bot = GetEngine().CreateGameObject("Autoplay").AddComponent<AutoplayBot>();

        TaskWorker& taskWorker = *CurrentLevel().GetGameObject().FindInChildren<TaskWorker>();
        TaskBehaviour& spot = *taskWorker.m_task.Get();
        int workedByWorker = 0;
        const Engine::Connection worked = spot.OnTaskStateChanged.Connect([&](State, State to) {
            // Adds 1 only when the spot is finished with this worker as its active character;
            // rounds finished by the bot's player add 0.
            workedByWorker +=
                to == State::Done && spot.activeCharacter() == taskWorker.m_character.Get();
        });
        // Sums the path from frame to frame, so a worker that walks to and fro and ends where it
        // began still counts as having walked.
        std::vector<float> walked(workers.size(), 0.0f);
        std::vector<Vector3> last;
        for (const Engine::Transform* worker : workers) {
            last.push_back(worker->GetPosition());
        }
        // 36,000 frames of 1/60 s.
        for (int frame = 0; frame < 60 * 600; ++frame) {
            Step(1);
            for (std::size_t i = 0; i < workers.size(); ++i) {
                const Vector3 p = workers[i]->GetPosition();
                walked[i] += Vector3::Distance(p, last[i]);
                last[i] = p;
                for (const Footprint& solid : solids) {
                    // Keeps each worker's centre at least 0.2 m from the faces. The ASSERT ends
                    // the test at the first breach, where an EXPECT could repeat it for thousands
                    // of frames.
                    ASSERT_FALSE(solid.Contains(p, 0.2f))
                        << "worker " << i << " at " << p.x << ", " << p.z << " frame " << frame;
                }
            }
        }
        for (std::size_t i = 0; i < workers.size(); ++i) {
            // A worker stuck in one place would pass the obstacle check; this shows that it really
            // went about.
            EXPECT_GT(walked[i], 20.0f) << "worker " << i;
        }
        // Twice means that it came back to the spot after a cooldown.
        EXPECT_GE(workedByWorker, 2);
        // Each world gets a bot of its own, so this one goes before the next world is loaded.
        Engine::Destroy(bot.GetGameObject());
    }
}

TEST_F(WorkersTest, ATaskWorkerWorksItsSpotStrollsWhileItCoolsDownAndComesBack) {
    StartWorld([](GameConfig& config) {
        config.idleArcade.taskFullTimeArray = {3.0f, 6.0f, 0.0f};
        config.idleArcade.taskCooldownTimeArray = {5.0f, 10.0f, 1.0f};
        config.idleArcade.taskRewardAmountArray = {10, 60, 0};
        // Without an animation the corn can be counted two frames after the work is done.
        config.idleArcade.taskCurrencyAnimation = CurrencyAnimation::None;
    });
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    TaskWorker& worker = MakeTaskWorker(task, Testing::kSpotPlace + Vector3{4.0f, 0.0f, 3.0f});
    Character& character = *worker.m_character.Get();

    StepUntil([&] { return task.TaskStatus() == State::Doing; });
    ASSERT_EQ(task.TaskStatus(), State::Doing);
    EXPECT_EQ(task.activeCharacter(), &character);
    EXPECT_EQ(worker.state(), WorkerState::Working);
    // Work is done standing on the spot, not merely somewhere in its zone.
    EXPECT_LT(Vector3::Distance(worker.GetTransform().GetPosition(), Testing::kSpotPlace), 0.3f);

    StepUntil([&] { return task.TaskStatus() == State::Done; });
    ASSERT_EQ(task.TaskStatus(), State::Done);
    Step(2);
    EXPECT_GE(character.inventory()->GetCurrency("Corn"), 9u) << "the worker is paid";
    const Vector3 atSpot = worker.GetTransform().GetPosition();
    // The status alone does not tell when the worker sets off, so this waits for its own state.
    // The second that follows gives it time to get away from the spot.
    StepUntil([&] { return worker.state() == WorkerState::Strolling; }, 60 * 5);
    Step(60);
    EXPECT_GT(Vector3::Distance(worker.GetTransform().GetPosition(), atSpot), 0.5f)
        << "strolls while the spot cools down";

    // The limit of 20 s has to cover what is left of the cooldown and the walk back.
    StepUntil([&] { return task.TaskStatus() == State::Doing; }, 60 * 20);
    EXPECT_EQ(task.activeCharacter(), &character) << "back at work once the spot is ready";
}

TEST_F(WorkersTest, ATaskWorkerStopsWhileThePlayerWorksItsSpot) {
    StartWorld([](GameConfig& config) {
        config.idleArcade.taskFullTimeArray = {3.0f, 6.0f, 0.0f};
        config.idleArcade.taskCooldownTimeArray = {5.0f, 10.0f, 1.0f};
    });
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    // The player is put on the spot before the worker exists, so there is no contest over who
    // takes it first.
    Movement().TeleportInstantly(Testing::kSpotPlace, {});
    StepUntil([&] { return task.TaskStatus() == State::Doing; });
    ASSERT_EQ(task.activeCharacter(), &Player());

    TaskWorker& worker = MakeTaskWorker(task, Testing::kSpotPlace + Vector3{5.0f, 0.0f, 2.0f});
    Step(5);
    EXPECT_EQ(worker.state(), WorkerState::Waiting);
    const Vector3 waiting = worker.GetTransform().GetPosition();
    Step(60);
    // Compared exactly: waiting means no drift at all, and below, no path left to follow. The 65
    // frames since the worker was made are little more than a second, less than the 3 s of work
    // set above, so the player still has the spot.
    EXPECT_EQ(worker.GetTransform().GetPosition(), waiting);
    EXPECT_FALSE(worker.m_movement.Get()->navigationAgent()->hasPath());
    EXPECT_EQ(task.activeCharacter(), &Player());

    // The player walks off: the spot is ready again and the worker takes it.
    Movement().TeleportInstantly(Testing::kAwayPlace, {});
    // The state alone won't do, as it can still be Doing from the player's own work just after the
    // jump. Both the state and the character have to match.
    StepUntil([&] {
        return task.TaskStatus() == State::Doing &&
               task.activeCharacter() == worker.m_character.Get();
    });
    EXPECT_EQ(task.activeCharacter(), worker.m_character.Get());
}

TEST_F(WorkersTest, ATaskWorkerStepsOutOfItsSpotForThePlayer) {
    StartWorld([](GameConfig& config) {
        config.idleArcade.useProgressiveReward = true;
        // With 6 s of work the worker is still busy when the player arrives.
        config.idleArcade.taskFullTimeArray = {6.0f, 6.0f, 0.0f};
        config.idleArcade.taskCooldownTimeArray = {5.0f, 10.0f, 1.0f};
        config.idleArcade.taskRewardAmountArray = {10, 60, 0};
    });
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    TaskWorker& worker = MakeTaskWorker(task, Testing::kSpotPlace + Vector3{3.0f, 0.0f, 2.0f});
    StepUntil([&] {
        return task.TaskStatus() == State::Doing &&
               task.activeCharacter() == worker.m_character.Get();
    });
    ASSERT_EQ(task.activeCharacter(), worker.m_character.Get());

    // Half a metre off the centre puts the player inside the zone together with the worker.
    Movement().TeleportInstantly(Testing::kSpotPlace + Vector3{0.5f, 0.0f, 0.0f}, {});
    // The spot changes hands first and the player's work begins after that, so the two are awaited
    // one after the other.
    StepUntil([&] { return task.activeCharacter() == &Player(); }, 60 * 5);
    EXPECT_EQ(task.activeCharacter(), &Player());
    EXPECT_EQ(worker.state(), WorkerState::Waiting);
    StepUntil([&] { return task.TaskStatus() == State::Doing; }, 60 * 2);
    EXPECT_EQ(task.TaskStatus(), State::Doing) << "the player works the spot";
    const float outside =
        Vector3::Distance(worker.GetTransform().GetPosition(), Testing::kSpotPlace);
    EXPECT_GT(outside, 1.5f) << "out of the zone";
    Step(60);
    // Only an upper bound: the worker may shift a little, but must not walk far away while it
    // waits.
    EXPECT_LT(Vector3::Distance(worker.GetTransform().GetPosition(), Testing::kSpotPlace),
              outside + 0.5f)
        << "and waits there";
}

TEST_F(WorkersTest, AWandererStopsAtOnceWhileItsSpotIsWorkedAndWalksOnWhenItIsReady) {
    StartWorld([](GameConfig& config) {
        config.idleArcade.taskFullTimeArray = {3.0f, 6.0f, 0.0f};
        config.idleArcade.taskCooldownTimeArray = {4.0f, 10.0f, 1.0f};
    });
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    LayoutWorker layout;
    layout.kind = LayoutWorker::Kind::Wanderer;
    layout.position = Testing::kSpotPlace + Vector3{3.0f, 0.0f, 4.0f};
    layout.wanderDistance = 4.0f;
    Engine::GameObject& object = MakeLayoutWorker(layout, task);
    TaskWander& wander = *object.GetComponent<TaskWander>();
    // Read before any frame has run, so the permission to stroll must be there as soon as the
    // wanderer is made.
    ASSERT_TRUE(wander.canWander) << "an idle spot: it strolls from the start";
    Step(120);
    // The bound is low because a stroll can turn back towards its start.
    EXPECT_GT(Vector3::Distance(object.GetTransform().GetPosition(), layout.position), 0.2f);

    Movement().TeleportInstantly(Testing::kSpotPlace, {});
    StepUntil([&] { return task.TaskStatus() == State::Doing; });
    // Taken on the very frame the work is seen to begin. The exact comparison a second later then
    // shows that the wanderer does not even finish its step.
    const Vector3 stopped = object.GetTransform().GetPosition();
    Step(60);
    EXPECT_EQ(object.GetTransform().GetPosition(), stopped);
    EXPECT_FALSE(wander.canWander);
    StepUntil([&] { return task.TaskStatus() == State::Done; });
    // The player leaves, so that from here on the spot just cools down.
    Movement().TeleportInstantly(Testing::kAwayPlace, {});
    Step(60);
    // One second into a cooldown of 4 s, so the spot is not ready yet.
    EXPECT_EQ(object.GetTransform().GetPosition(), stopped) << "stays during the cooldown";
    StepUntil([&] { return task.TaskStatus() == State::Ready; });
    EXPECT_TRUE(wander.canWander);
    Step(120);
    EXPECT_GT(Vector3::Distance(object.GetTransform().GetPosition(), stopped), 0.2f);
}

TEST_F(WorkersTest, AWanderersSpeedIsAFractionOfItsOwnAndZeroWhenTimeIsFrozen) {
    StartWorld();
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    LayoutWorker layout;
    layout.kind = LayoutWorker::Kind::Wanderer;
    layout.position = Testing::kSpotPlace + Vector3{3.0f, 0.0f, 4.0f};
    Engine::GameObject& object = MakeLayoutWorker(layout, task);
    TaskWander& wander = *object.GetComponent<TaskWander>();
    // Waits for full speed, since a wanderer that was standing anyway would prove nothing about
    // frozen time.
    StepUntil([&] { return wander.currentSpeed() >= wander.m_speed - 1e-3f; });
    ASSERT_NEAR(wander.currentSpeed(), wander.m_speed, 1e-3f) << "walking when time freezes";
    // The animator gets the speed as a share of the wanderer's own, so walking at full speed reads
    // 1 whatever `m_speed` is.
    EXPECT_NEAR(wander.m_animator.Get()->GetFloat("Speed"), 1.0f, 1e-3f) << "at its own speed";
    GetTime().SetTimeScale(0.0f);
    // Frames still run but no time passes in them. The speed must come out as exactly 0, and a NaN
    // from dividing by a zero time step would fail here.
    Step(3);
    EXPECT_EQ(wander.currentSpeed(), 0.0f);
    EXPECT_EQ(wander.m_animator.Get()->GetFloat("Speed"), 0.0f);
    GetTime().SetTimeScale(1.0f);
}

TEST_F(WorkersTest, ARandomLocationWithNoMeshNearStaysWhereTheFigureIs) {
    StartWorld();
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    LayoutWorker layout;
    layout.kind = LayoutWorker::Kind::Wanderer;
    layout.position = Testing::kSpotPlace;
    Engine::GameObject& object = MakeLayoutWorker(layout, task);
    const TaskWander& wander = *object.GetComponent<TaskWander>();
    const Vector3 farOff{400.0f, 0.0f, 400.0f};
    // Where no walkable point is found, the given centre comes back unchanged, so the figure has
    // nowhere to go.
    EXPECT_EQ(wander.GetNextRandomLocation(farOff, 3.0f), farOff);
    const Vector3 near = wander.GetNextRandomLocation(Testing::kSpotPlace, 3.0f);
    // The location is random, so only its distance is checked: 3 m plus a millimetre for rounding.
    EXPECT_LE(Vector3::Distance(near, Testing::kSpotPlace), 3.0f + 1e-3f);
}

TEST_F(WorkersTest, WorkersWhoseSpotIsGoneStandStill) {
    StartWorld();
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    TaskWorker& worker = MakeTaskWorker(task, Testing::kSpotPlace + Vector3{4.0f, 0.0f, 3.0f});
    // The worker starts 5 m from the spot, so after ten frames it is still on its way when the
    // spot disappears.
    Step(10);
    // Takes the spot's parent along if it has one, so that nothing of the spot is left. `task`
    // must not be used after this.
    Engine::Destroy(task.GetGameObject().GetParent() != nullptr ? *task.GetGameObject().GetParent()
                                                                : task.GetGameObject());
    Step(2);
    const Vector3 stopped = worker.GetTransform().GetPosition();
    Step(60);
    // Without a spot the worker goes to Idle, not to Waiting, which it takes while the player has
    // the spot.
    EXPECT_EQ(worker.state(), WorkerState::Idle);
    EXPECT_EQ(worker.GetTransform().GetPosition(), stopped);
}

} // namespace
} // namespace Tovel
