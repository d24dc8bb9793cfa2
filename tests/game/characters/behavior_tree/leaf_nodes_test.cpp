/*
 * Exercises the leaf nodes of the behavior tree: checks on task spots and inventories,
 * destinations and target tasks, enum states, waiting, walking, and small actions such as sounds
 * and material changes. Simple leaves are evaluated alone, each as its own root, while those that
 * share data are attached under a common root and talk through the keys stored there. The world is
 * moved by stepping the engine between evaluations. Several tests end by destroying what a node
 * refers to, since the nodes hold handles and must fail rather than use a dead object.
 */
#include "engine/render/renderer_component.h"
#include "engine/tween/tween_system.h"
#include "game/audio/sound_player.h"
#include "game/characters/ai_character_movement.h"
#include "game/characters/behavior_tree/flow_nodes.h"
#include "game/characters/behavior_tree/leaf_nodes.h"
#include "game/characters/task_worker.h"
#include "game/prefabs/worker_prefab.h"
#include "tests/game/world/work_spot_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::BehaviorTree {
namespace {

using Engine::Vector3;
using TaskState = TaskBehaviour::TaskState;
constexpr NodeState S = NodeState::SUCCESS;
constexpr NodeState F = NodeState::FAILURE;
constexpr NodeState R = NodeState::RUNNING;

// The values have gaps, so a test can tell a stored enum value from its position: Busy is 3, not
// 1.
enum class Mood : std::int32_t { Calm = 0, Busy = 3, Tired = 7 };

// A tree whose graph the test hands in.
class TestTree : public Tree {
public:
    std::unique_ptr<Node> graph;

protected:
    // Gives the graph away, so the member is empty afterwards. It has to be filled before
    // StartTree and refilled before a second start.
    std::unique_ptr<Node> SetupTree() override { return std::move(graph); }
};

class LeafNodesTest : public Testing::WorkSpotFixture {
protected:
    void SetUp() override {
        // Short, fixed timings keep the waits below small, and with progressive rewards off the
        // amounts stay as listed.
        StartWorld([](GameConfig& config) {
            config.idleArcade.useProgressiveReward = false;
            config.idleArcade.taskFullTimeArray = {2.0f, 6.0f, 0.0f};
            config.idleArcade.taskCooldownTimeArray = {3.0f, 10.0f, 1.0f};
            config.idleArcade.taskRewardAmountArray = {10, 60, 0};
        });
    }

    // Tests the condition before each step, so one that already holds costs no frame. Running out
    // of frames, 1200 or 20 seconds by default, raises no failure here; it shows in the caller's
    // next check.
    void StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 20) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step(1);
        }
    }

    // Each node evaluated on its own (it is its own root).
    struct Check {
        const char* name;
        // Shared rather than unique because the checks are written as braced lists, whose elements
        // can only be copied out.
        std::shared_ptr<Node> node;
        NodeState expected;
    };
    void ExpectResults(const std::vector<Check>& checks, const char* phase) {
        for (const Check& check : checks) {
            EXPECT_EQ(check.node->Evaluate(), check.expected) << phase << ": " << check.name;
            EXPECT_EQ(check.node->state(), check.expected) << phase << ": " << check.name;
        }
    }
};

TEST_F(LeafNodesTest, TaskChecksFollowTheSpotAndItsCharacters) {
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    Character& worker = MakeWorker(Testing::kAwayPlace);
    Character& other = MakeWorker(Testing::kAwayPlace + Vector3{1.0f, 0.0f, 0.0f});
    const Engine::Handle<TaskBehaviour> spot = task;
    // Builds new nodes on each call, so no result can be left over from an earlier phase. The
    // other worker never goes to the spot and is expected to fail throughout.
    const auto checks = [&](NodeState ready, NodeState done, NodeState doingByWorker,
                            NodeState appeared) {
        std::vector<Check> list;
        list.push_back({"ready", std::make_unique<CheckTaskIsReady>(spot), ready});
        list.push_back({"done", std::make_unique<CheckTaskIsDone>(spot), done});
        list.push_back({"worker",
                        std::make_unique<CheckIsDoingTask>(spot, Engine::Handle<Character>(worker)),
                        doingByWorker});
        list.push_back({"other",
                        std::make_unique<CheckIsDoingTask>(spot, Engine::Handle<Character>(other)),
                        F});
        list.push_back({"appeared", std::make_unique<CheckTaskAppeared>(spot), appeared});
        return list;
    };
    ExpectResults(checks(S, F, F, S), "ready, nobody there");

    worker.GetTransform().SetPosition(Testing::kSpotPlace);
    StepUntil([&] { return task.TaskStatus() == TaskState::Doing; });
    ExpectResults(checks(F, F, S, S), "worked by the worker");

    // The worker stays in place after the work is finished, so it still counts as the active
    // character while the spot cools down.
    StepUntil([&] { return task.TaskStatus() == TaskState::Done; });
    ExpectResults(checks(F, S, S, S), "cooling down");

    // Hiding the spot leaves its status at done, but it no longer counts as appeared, and its
    // active character is gone.
    task.GetGameObject().SetActive(false);
    ExpectResults(checks(F, S, F, F), "hidden, its zone emptied");
    task.GetGameObject().SetActive(true);

    // A destroyed character reads as absent: it is not "the active character" even once the
    // spot has none either.
    worker.GetTransform().SetPosition(Testing::kAwayPlace);
    Step(2);
    // With the active character null, a destroyed worker's handle would match it in a plain
    // comparison of pointers. The node has to check that the character exists first.
    ASSERT_EQ(task.activeCharacter(), nullptr);
    const Engine::Handle<Character> gone = worker;
    Engine::Destroy(worker.GetGameObject());
    Step(1);
    ExpectResults({{"destroyed character", std::make_unique<CheckIsDoingTask>(spot, gone), F}},
                  "destroyed character");

    Engine::Destroy(task.GetGameObject());
    Step(1);
    // Even the checks that had succeeded for this spot fail now, and SetTargetTask refuses to
    // store it.
    ExpectResults({{"ready", std::make_unique<CheckTaskIsReady>(spot), F},
                   {"done", std::make_unique<CheckTaskIsDone>(spot), F},
                   {"appeared", std::make_unique<CheckTaskAppeared>(spot), F},
                   {"doing", std::make_unique<CheckIsDoingTask>(spot, gone), F},
                   {"set target", std::make_unique<SetTargetTask>(spot), F}},
                  "destroyed spot");
}

TEST_F(LeafNodesTest, InventoryChecksAskTheInventory) {
    Character& worker = MakeWorker(Testing::kAwayPlace);
    Inventory& inventory = *worker.inventory();
    // Each currency gets its own limit, so that one can be full while the other is not.
    inventory.m_limit = LimitType::CustomLimitPerCurrency;
    inventory.SetLimit("Corn", 5);
    inventory.SetLimit("Tomato", 5);
    const Engine::Handle<Inventory> handle = inventory;
    struct Case {
        std::uint64_t corn, tomato;
        NodeState emptyAny, emptyAll, fullAny, fullAll;
    };
    // "Any" needs one currency in that condition and "all" needs both: with 3 corn and 0 tomato
    // the inventory is empty for any but not for all, and with 5 corn and 2 tomato it is full for
    // any but not for all.
    const Case cases[] = {
        {0, 0, S, S, F, F},
        {3, 0, S, F, F, F},
        {5, 2, F, F, S, F},
        {5, 5, F, F, S, S},
    };
    for (const Case& c : cases) {
        inventory.SetCurrency("Corn", c.corn, FeedbackFlags::None);
        inventory.SetCurrency("Tomato", c.tomato, FeedbackFlags::None);
        // The text for the phase is a temporary that lasts until this call returns, which is as
        // long as its characters are needed.
        ExpectResults(
            {{"empty any", std::make_unique<CheckEmptyInventory>(handle, true), c.emptyAny},
             {"empty all", std::make_unique<CheckEmptyInventory>(handle, false), c.emptyAll},
             {"full any", std::make_unique<CheckHasFullInventory>(handle, true), c.fullAny},
             {"full all", std::make_unique<CheckHasFullInventory>(handle, false), c.fullAll}},
            (std::to_string(c.corn) + " corn, " + std::to_string(c.tomato) + " tomato").c_str());
    }
    Engine::Destroy(worker.GetGameObject());
    Step(1);
    // A missing inventory is neither empty nor full: both checks fail.
    ExpectResults({{"empty", std::make_unique<CheckEmptyInventory>(handle, true), F},
                   {"full", std::make_unique<CheckHasFullInventory>(handle, true), F}},
                  "destroyed inventory");
}

TEST_F(LeafNodesTest, DestinationAndTargetTaskAreSharedOnTheRootAndGoneTargetsReadAsAbsent) {
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    Engine::GameObject& marker = GetEngine().CreateGameObject("Marker");
    marker.GetTransform().SetPosition({2.0f, 0.0f, 3.0f});
    Sequence root(false, MakeChildren(std::make_unique<Sequence>()));
    Node& middle = *root.GetChildren().front();
    // Runs a node one level below the root and throws it away: Detach returns the owner, which is
    // dropped at once. What lasts from one run to the next is therefore the data left in the tree,
    // not anything inside the node.
    const auto run = [&](std::unique_ptr<Node> node) {
        Node& attached = middle.Attach(std::move(node));
        const NodeState result = attached.Evaluate();
        middle.Detach(attached);
        return result;
    };

    EXPECT_EQ(run(std::make_unique<CheckHasDestination>()), F);
    EXPECT_EQ(run(std::make_unique<SetDestination>(Vector3{1.0f, 0.0f, 1.0f})), S);
    ASSERT_NE(root.GetData(Keys::destinationPoint), nullptr) << "stored on the root";
    EXPECT_EQ(run(std::make_unique<CheckHasDestination>()), S);
    EXPECT_EQ(run(std::make_unique<ClearDestination>()), S);
    EXPECT_EQ(run(std::make_unique<CheckHasDestination>()), F);

    EXPECT_EQ(run(std::make_unique<SetDestination>(Engine::Handle<Engine::GameObject>(marker))), S);
    // The marker moves after the destination was set, so reading (4, 0, 5) shows that its position
    // is looked up when needed and not stored as a point.
    marker.GetTransform().SetPosition({4.0f, 0.0f, 5.0f});
    ASSERT_TRUE(ReadDestination(root).has_value());
    EXPECT_EQ(*ReadDestination(root), Vector3(4.0f, 0.0f, 5.0f)) << "a transform is followed";

    // The draw is random, so it is repeated 50 times. Each point must stay level with the marker
    // and within 2 of it, with a small allowance for rounding.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(run(std::make_unique<SetRandomDestinationInRadius>(
                      Engine::Handle<Engine::GameObject>(marker), 2.0f)),
                  S);
        const Vector3 p = *ReadDestination(root);
        ASSERT_EQ(p.y, 0.0f);
        ASSERT_LE(Vector3::Distance(p, {4.0f, 0.0f, 5.0f}), 2.0f + 1e-4f);
    }
    // Points the destination at the marker again, so that the check after its destruction meets a
    // dead transform and not the last random point.
    EXPECT_EQ(run(std::make_unique<SetDestination>(Engine::Handle<Engine::GameObject>(marker))), S);
    Engine::Destroy(marker);
    Step(1);
    EXPECT_EQ(run(std::make_unique<CheckHasDestination>()), F) << "a destroyed transform";
    // With no centre to draw around, the node fails.
    EXPECT_EQ(run(std::make_unique<SetRandomDestinationInRadius>(
                  Engine::Handle<Engine::GameObject>(nullptr), 2.0f)),
              F);

    EXPECT_EQ(run(std::make_unique<CheckHasTargetTask>()), F);
    EXPECT_EQ(run(std::make_unique<SetTargetTask>(Engine::Handle<TaskBehaviour>(task))), S);
    EXPECT_EQ(run(std::make_unique<CheckHasTargetTask>()), S);
    EXPECT_EQ(ReadTargetTask(root), &task);
    EXPECT_EQ(run(std::make_unique<ClearTargetTask>()), S);
    EXPECT_EQ(run(std::make_unique<CheckHasTargetTask>()), F);
    EXPECT_EQ(run(std::make_unique<SetTargetTask>(Engine::Handle<TaskBehaviour>(task))), S);
    // The key is still set on the root when the task goes away, so the check must look at the task
    // behind it.
    Engine::Destroy(task.GetGameObject());
    Step(1);
    EXPECT_EQ(run(std::make_unique<CheckHasTargetTask>()), F) << "a destroyed task";
}

TEST_F(LeafNodesTest, EnumStateIsStoredOnceWithItsTimeAndTheTreeReadsIt) {
    Engine::GameObject& object = GetEngine().CreateGameObject("Tree");
    TestTree& tree = object.AddComponent<TestTree>();
    EXPECT_EQ(tree.GetState(), 0);
    // Before any state is set, the value reads as 0 and the timestamp as the current time.
    EXPECT_FLOAT_EQ(tree.GetStateTimestamp(), static_cast<float>(GetTime().GetTime()));
    int calls = 0;
    // The sequence sets the state and then checks it on the same tick, so the root succeeds only
    // if the check sees what the first leaf just stored.
    tree.graph = std::make_unique<Sequence>(
        false, MakeChildren(std::make_unique<SetEnumState>(Mood::Busy, [&] { ++calls; }),
                            std::make_unique<CheckEnumState>(Mood::Busy)));
    tree.StartTree();
    Node& root = *tree.root();
    Step(1);
    EXPECT_EQ(root.state(), S);
    EXPECT_EQ(tree.GetState(), 3);
    const float stamp = tree.GetStateTimestamp();
    // Thirty more ticks run the same SetEnumState again. Neither the callback nor the timestamp
    // may react, so the stamp keeps the time of the real change.
    Step(30);
    EXPECT_EQ(calls, 1) << "the same value changes nothing";
    EXPECT_FLOAT_EQ(tree.GetStateTimestamp(), stamp);

    // Calm has the value 0, and an unset state also reads as 0 through the tree, but
    // CheckEnumState must tell "never set" from "set to 0" and fail.
    ExpectResults({{"other value", std::make_unique<CheckEnumState>(Mood::Tired), F},
                   {"no state yet", std::make_unique<CheckEnumState>(Mood::Calm), F}},
                  "a fresh root");
    // Values beyond 32 bits count as 0.
    EXPECT_EQ(StateValue(std::int64_t{1} << 40), 0);
    EXPECT_EQ(StateValue(Mood::Tired), 7);
}

TEST_F(LeafNodesTest, RandomWaitRunsForItsDrawThenSucceedsOnceAndDrawsAgain) {
    RandomWait wait(0.5f, 1.0f);
    std::vector<double> waits;
    double started = GetTime().GetTime();
    EXPECT_EQ(wait.Evaluate(), R);
    // Three waits of at most a second fit easily into 300 frames. The limit stops the test from
    // hanging if the node never succeeds.
    for (int frame = 0; frame < 60 * 5 && waits.size() < 3; ++frame) {
        Step(1);
        if (wait.Evaluate() == S) {
            waits.push_back(GetTime().GetTime() - started);
            EXPECT_EQ(wait.waitState(), RandomWait::WaitState::Done);
            Step(1);
            // The clock is read on the tick that starts the next wait, so the tick spent after a
            // success is not counted in the next duration.
            started = GetTime().GetTime();
            EXPECT_EQ(wait.Evaluate(), R) << "a new wait starts on the next tick";
        }
    }
    ASSERT_EQ(waits.size(), 3u);
    for (const double seconds : waits) {
        EXPECT_GE(seconds, 0.5 - 1e-6);
        // The end of a wait is seen only on a tick, so a draw just under a second may be noticed
        // up to 1/60 second late.
        EXPECT_LE(seconds, 1.0 + 1.0 / 60.0 + 1e-6);
    }
}

TEST_F(LeafNodesTest, MoveToDestinationWalksTheAgentThereAndClearsTheDestination) {
    TaskBehaviour& task = MakeTaskSpot({Testing::kSpotPlace, "Corn"});
    LayoutWorker layout;
    layout.position = Testing::kAwayPlace;
    // Builds the worker with its movement and agent, but also with a TaskWorker of its own, which
    // is switched off below so that it cannot steer the agent.
    Engine::GameObject& object = MakeLayoutWorker(layout, task);
    // Only this test's tree drives the worker.
    object.GetComponent<TaskWorker>()->SetEnabled(false);
    const Engine::Handle<AICharacterMovement> movement =
        *object.GetComponent<AICharacterMovement>();
    Step(1);

    Sequence root;
    Node& move = root.Attach(std::make_unique<TaskMoveToDestination>(movement, 0.2f));
    EXPECT_EQ(move.Evaluate(), F) << "no destination";
    const Vector3 target = Testing::kAwayPlace + Vector3{0.0f, 0.0f, 3.0f};
    root.SetData(Keys::destinationPoint, target);
    // The first evaluation with a destination starts the walk: the agent now has a path and has
    // taken over the node's stopping distance of 0.2.
    EXPECT_EQ(move.Evaluate(), R);
    Engine::WalkAgent& agent = *movement.Get()->navigationAgent();
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FLOAT_EQ(agent.stoppingDistance, 0.2f);
    NodeState result = R;
    // Calls the node once per step until it stops running, or gives up after 600 frames and leaves
    // the failure to the check on the result.
    for (int frame = 0; frame < 60 * 10 && result == R; ++frame) {
        Step(1);
        result = move.Evaluate();
    }
    EXPECT_EQ(result, S);
    EXPECT_EQ(root.GetData(Keys::destinationPoint), nullptr) << "cleared on arrival";
    // The extra 0.03 leaves room for the length of a step, because the agent moves in steps and
    // need not stop at exactly 0.2.
    EXPECT_LE(Vector3::Distance(object.GetTransform().GetPosition(), target), 0.2f + 0.03f);
    // DestinationReached is stricter than the move node: standing about 0.2 short is success for
    // the move but not an arrival here.
    EXPECT_FALSE(SetRandomDestinationInRadius::DestinationReached(agent))
        << "stopped 0.2 short, not exactly there";

    root.SetData(Keys::destinationPoint, Vector3{300.0f, 0.0f, 0.0f});
    EXPECT_EQ(move.Evaluate(), F) << "no path off the mesh";
    Engine::Destroy(object);
    Step(1);
    root.SetData(Keys::destinationPoint, target);
    // The target is the one that could be reached before, so the failure comes from the missing
    // worker and not from the path.
    EXPECT_EQ(move.Evaluate(), F) << "a destroyed worker";
}

TEST_F(LeafNodesTest, ActionLeavesDoTheirWorkAndSucceed) {
    Engine::GameObject& object = GetEngine().CreateGameObject("Walker");
    Engine::WalkAgent& agent = object.AddComponent<Engine::WalkAgent>();
    auto& sounds = static_cast<SilentSoundPlayer&>(Sounds::Player());
    Engine::RendererComponent& renderer = object.AddComponent<Engine::RendererComponent>();
    // The material declares both properties up front; the colour and float changes below write to
    // them by name.
    renderer.materials.emplace_back("Tinted", std::vector<std::string>{"_Tint", "_Glow"});
    const Engine::Handle<Engine::RendererComponent> rendererHandle = renderer;
    // The tweens live in the test, not in the nodes, which are gone once ExpectResults returns.
    // This lets a running change go on without its node, and lets a later node find and stop it.
    Engine::Tween colorTween, floatTween;
    // The return type is spelled out as a reference, since a lambda would otherwise return a copy
    // of the property block.
    const auto values = [&]() -> Engine::MaterialPropertyBlock& {
        return renderer.GetMaterial(0)->GetValues();
    };

    ExpectResults(
        {{"speed",
          std::make_unique<SetAgentMaxSpeed>(Engine::Handle<Engine::WalkAgent>(agent), 2.5f), S},
         {"sound", std::make_unique<PlaySound>("Pop"), S},
         {"sound at",
          std::make_unique<PlaySound>("Pop", Engine::Handle<Engine::GameObject>(object)), S},
         {"log", std::make_unique<DebugNode>("looked around", DebugType::Warning), S},
         {"effect",
          std::make_unique<PlayEffect>("TaskDone", Engine::Handle<Engine::GameObject>(object)), S},
         {"colour now",
          std::make_unique<ChangeMaterialColor>(rendererHandle, "_Tint", Engine::Color::Red(),
                                                -1.0f, colorTween),
          S},
         {"float over time",
          std::make_unique<ChangeMaterialFloat>(rendererHandle, "_Glow", 1.0f, 1.0f, floatTween),
          S}},
        "actions");
    EXPECT_EQ(agent.speed, 2.5f);
    // The plain sound and the one played at an object both land in this list, which makes two.
    EXPECT_EQ(std::count(sounds.Played().begin(), sounds.Played().end(), "Pop"), 2);
    EXPECT_TRUE(GetLog().Contains("looked around", Engine::LogLevel::Warning));
    EXPECT_EQ(values().GetColor("_Tint"), Engine::Color::Red()) << "a negative duration is 0";
    EXPECT_TRUE(floatTween.IsActive());
    Advance(0.5);
    // A missing value becomes -1, so it fails the lower bound below and does not pass as a number.
    const float halfway = values().GetFloat("_Glow").value_or(-1.0f);
    EXPECT_GT(halfway, 0.2f);
    // Half a second into a change of one second the value must be under way but not finished. The
    // bounds are wide because the easing curve is not what is tested.
    EXPECT_LT(halfway, 1.0f);
    // A new change kills the running tween first.
    ExpectResults(
        {{"float again",
          std::make_unique<ChangeMaterialFloat>(rendererHandle, "_Glow", 0.0f, 0.0f, floatTween),
          S}},
        "again");
    EXPECT_EQ(values().GetFloat("_Glow"), 0.0f);
    // The first tween had half a second left, so a full second is enough for it to overwrite the 0
    // if it were still running.
    Advance(1.0);
    EXPECT_EQ(values().GetFloat("_Glow"), 0.0f) << "the old tween no longer writes";

    int called = 0;
    // DebugNode also accepts a function in place of a message; it runs once for the single
    // evaluation.
    ExpectResults({{"callback", std::make_unique<DebugNode>([&] { ++called; }), S}}, "callback");
    EXPECT_EQ(called, 1);
}

} // namespace
} // namespace Tovel::BehaviorTree
