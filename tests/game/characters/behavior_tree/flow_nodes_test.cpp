/*
 * Pins down how the flow nodes of a behavior tree combine their children's results. Fixed leaves
 * return a preset state and add their letter to a shared trace, so a test can compare both the
 * result and the order of the walk. Most checks call Evaluate directly with no tree component
 * around them; only the timer test steps the engine, because a Timer depends on game time. The
 * final test covers the data that nodes store and look up through their parents.
 */
#include "game/characters/behavior_tree/flow_nodes.h"
#include "tests/support/engine_fixture.h"

#include <string>
#include <vector>

namespace Tovel::BehaviorTree {
namespace {

// A leaf with a fixed result that notes each evaluation in a shared trace.
class Fixed : public Node {
public:
    // The trace is held by reference, so the string must outlive the node. The tests declare it
    // before the nodes for that reason.
    Fixed(char name, NodeState result, std::string& trace)
        : m_name(name), m_result(result), m_trace(trace) {}
    NodeState Evaluate() override {
        m_trace.push_back(m_name);
        // Stores the result as well as returning it, so that state() agrees with the last
        // evaluation.
        return m_state = m_result;
    }
    char name() const { return m_name; }

private:
    char m_name;
    NodeState m_result;
    std::string& m_trace;
};

constexpr NodeState R = NodeState::RUNNING;
constexpr NodeState S = NodeState::SUCCESS;
constexpr NodeState F = NodeState::FAILURE;

enum class Kind { Sequence, Selector, Parallel, ParallelOneSuccess, Inverter, SuccessOnly };

std::unique_ptr<Node> Make(Kind kind, Node::Children children) {
    switch (kind) {
    case Kind::Sequence:
        // The flag turns shuffling on. It is off here because the table compares exact walking
        // orders.
        return std::make_unique<Sequence>(false, std::move(children));
    case Kind::Selector:
        return std::make_unique<Selector>(false, std::move(children));
    case Kind::Parallel:
        return std::make_unique<Parallel>(std::move(children));
    case Kind::ParallelOneSuccess:
        return std::make_unique<ParallelOneSuccess>(std::move(children));
    case Kind::Inverter:
        return std::make_unique<Inverter>(std::move(children));
    case Kind::SuccessOnly:
        return std::make_unique<SuccessOnly>(std::move(children));
    }
    // Reached only by a value outside the enum, as each kind returns from the switch.
    return nullptr;
}

class FlowNodesTest : public Testing::EngineFixture {};

TEST_F(FlowNodesTest, CompositesAndDecoratorsGiveTheirResultsAndWalkTheRightChildren) {
    struct Case {
        Kind kind;
        std::vector<NodeState> children;
        NodeState result;
        // The children evaluated, in order ('a' is the first).
        std::string walked;
    };
    // A Sequence goes on past a running child but stops at a failure, whereas a Selector stops at
    // the first child that runs or succeeds. Parallel visits all its children, and running
    // outranks success, which outranks failure. ParallelOneSuccess differs by ending at the first
    // success. The decorators look at the first child alone: Inverter passes running through, and
    // SuccessOnly turns it into failure. With no children, only Sequence succeeds.
    const Case cases[] = {
        {Kind::Sequence, {R, S}, R, "ab"},
        {Kind::Sequence, {R, F, S}, F, "ab"},
        {Kind::Sequence, {S, S}, S, "ab"},
        {Kind::Sequence, {}, S, ""},
        {Kind::Selector, {F, R, S}, R, "ab"},
        {Kind::Selector, {F, S, R}, S, "ab"},
        {Kind::Selector, {F, F}, F, "ab"},
        {Kind::Selector, {}, F, ""},
        {Kind::Parallel, {F, S}, S, "ab"},
        {Kind::Parallel, {F, F}, F, "ab"},
        {Kind::Parallel, {S, R, F}, R, "abc"},
        {Kind::Parallel, {}, F, ""},
        {Kind::ParallelOneSuccess, {R, S, F}, S, "ab"},
        {Kind::ParallelOneSuccess, {R, F}, R, "ab"},
        {Kind::ParallelOneSuccess, {F, F}, F, "ab"},
        {Kind::ParallelOneSuccess, {}, F, ""},
        {Kind::Inverter, {S}, F, "a"},
        {Kind::Inverter, {F}, S, "a"},
        {Kind::Inverter, {R, F}, R, "a"},
        {Kind::SuccessOnly, {S}, S, "a"},
        {Kind::SuccessOnly, {R}, F, "a"},
        {Kind::SuccessOnly, {F}, F, "a"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string trace;
        Node::Children children;
        for (std::size_t k = 0; k < c.children.size(); ++k) {
            // Letters follow the child's index, so k = 2 is named 'c' and "ab" means that the
            // third child was not reached.
            children.push_back(
                std::make_unique<Fixed>(static_cast<char>('a' + k), c.children[k], trace));
        }
        std::unique_ptr<Node> node = Make(c.kind, std::move(children));
        EXPECT_EQ(node->Evaluate(), c.result) << "case " << i;
        EXPECT_EQ(node->state(), c.result) << "case " << i;
        EXPECT_EQ(trace, c.walked) << "case " << i;
        EXPECT_TRUE(node->IsFlowNode());
    }
}

TEST_F(FlowNodesTest, ADecoratorWithoutChildFailsAndKeepsItsLastState) {
    std::string trace;
    Inverter inverter(std::make_unique<Fixed>('a', F, trace));
    ASSERT_EQ(inverter.Evaluate(), S);
    // Detach hands ownership back to the caller, and the child forgets its parent. The inverter is
    // left with no child.
    std::unique_ptr<Node> child = inverter.Detach(*inverter.GetChildren().front());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(inverter.Evaluate(), F);
    // The failure is returned but not stored: state() still shows the success from the evaluation
    // before the child was taken away.
    EXPECT_EQ(inverter.state(), S);
    Timer timer(1.0f);
    // Without a child the timer fails at once and does not run through its delay first.
    EXPECT_EQ(timer.Evaluate(), F);
    EXPECT_EQ(SuccessOnly().Evaluate(), F);
}

TEST_F(FlowNodesTest, ATimerRunsForItsDelayThenEvaluatesItsChildOnceAndStartsAgain) {
    std::string trace;
    int ticksEnded = 0;
    // The child is set to fail, yet the tick on which the delay ends counts as a success: the
    // timer does not pass on the child's result.
    Timer timer(1.0f, std::make_unique<Fixed>('a', F, trace), [&] { ++ticksEnded; });
    std::vector<NodeState> results;
    // Evaluated once per frame, as a tree does.
    for (int frame = 0; frame < 125; ++frame) {
        Step();
        results.push_back(timer.Evaluate());
    }
    std::vector<int> successes;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i] == S) {
            successes.push_back(static_cast<int>(i));
        }
    }
    // About one second of 60 ticks running, then the child's tick, twice over.
    ASSERT_EQ(successes.size(), 2u);
    EXPECT_NEAR(successes[0], 60, 1);
    // A cycle is about 60 running ticks plus the one that succeeds, so successes fall near indexes
    // 60 and 121. The third would come near 182, after the 125 frames have ended.
    EXPECT_NEAR(successes[1] - successes[0], 61, 1);
    EXPECT_EQ(trace, "aa") << "the child runs only on the ticks that succeed";
    EXPECT_EQ(ticksEnded, 2);

    int late = 0;
    const Engine::Connection added = timer.onTickEnded.Connect([&] { ++late; });
    // These 62 frames bring the total to 187, just past the third success. The callback given to
    // the constructor and the one connected later must both hear it.
    for (int frame = 0; frame < 62; ++frame) {
        Step();
        timer.Evaluate();
    }
    EXPECT_EQ(late, 1);
    EXPECT_EQ(ticksEnded, 3);
}

TEST_F(FlowNodesTest, ARandomCompositeShufflesItsChildrenEachTickAndKeepsThatOrder) {
    std::string trace;
    Node::Children children;
    for (char name = 'a'; name <= 'h'; ++name) {
        children.push_back(std::make_unique<Fixed>(name, S, trace));
    }
    Sequence sequence(true, std::move(children));
    std::vector<std::string> orders;
    for (int tick = 0; tick < 4; ++tick) {
        trace.clear();
        ASSERT_EQ(sequence.Evaluate(), S);
        std::string kept;
        for (const auto& child : sequence.GetChildren()) {
            ASSERT_EQ(child->Parent(), &sequence);
            // The cast relies on the children having been built as Fixed above.
            kept += static_cast<const Fixed&>(*child).name();
        }
        EXPECT_EQ(kept, trace) << "the children keep the order they were walked in";
        // Sorting removes the order, so the comparison fails if a child was skipped or walked
        // twice.
        std::string sorted = trace;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "abcdefgh") << "every child once";
        orders.push_back(trace);
    }
    // Eight children have 40320 orders, so if each is equally likely, four equal walks in a row
    // are next to impossible by chance. A single repeat is allowed.
    EXPECT_FALSE(orders[0] == orders[1] && orders[1] == orders[2] && orders[2] == orders[3]);
}

TEST_F(FlowNodesTest, DataIsFoundUpTheChainAndClearedWhereItIsHeld) {
    std::string trace;
    Sequence root(false, MakeChildren(std::make_unique<Sequence>(
                             false, MakeChildren(std::make_unique<Fixed>('a', S, trace)))));
    Node& middle = *root.GetChildren().front();
    Node& leaf = *middle.GetChildren().front();
    EXPECT_EQ(&leaf.root(), &root);
    EXPECT_EQ(&root.root(), &root);

    root.SetData("destinationPoint", 3);
    ASSERT_NE(leaf.GetData("destinationPoint"), nullptr);
    EXPECT_EQ(std::any_cast<int>(*leaf.GetData("destinationPoint")), 3);
    // A value held nearer hides the root's, even an empty one.
    middle.SetData("destinationPoint", std::any{});
    // The pointer is not null, because an entry exists; it is the std::any inside that is empty. A
    // missing key gives a null pointer instead.
    EXPECT_FALSE(leaf.GetData("destinationPoint")->has_value());
    // Clearing starts at the leaf and removes the nearest entry, the one held by middle. The
    // root's 3 then shows through again.
    EXPECT_TRUE(leaf.ClearData("destinationPoint"));
    EXPECT_TRUE(leaf.GetData("destinationPoint")->has_value());
    EXPECT_TRUE(root.ClearData("destinationPoint"));
    EXPECT_EQ(leaf.GetData("destinationPoint"), nullptr);
    // Nothing in the chain holds the key any more, so there is nothing to clear and the call
    // reports false.
    EXPECT_FALSE(leaf.ClearData("destinationPoint"));
    EXPECT_FALSE(leaf.HasChildren());
    EXPECT_TRUE(middle.HasChildren());
}

} // namespace
} // namespace Tovel::BehaviorTree
