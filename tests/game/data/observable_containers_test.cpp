/*
 * Checks a list and a value holder that announce their own changes, and a helper that runs an
 * object's registered operations by name. The lists report through one static event, so the
 * fixture connects a single counter to it, and RaisesOf turns the running count into the raises
 * caused by one action. The property tests attach listeners to one object instead and need no
 * fixture. The last test lets the target log its own calls, which shows both the order and the
 * names that were passed over.
 */
#include "game/data/listenable_property.h"
#include "game/data/observed_list.h"
#include "game/data/reflection_helper.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace Tovel {
namespace {

// The event is static and outlives each test, while the connected lambda holds a pointer to this
// fixture. TearDown therefore clears the event; otherwise a raise in a later test could call into
// a destroyed object.
class ObservedListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_connection = ObservedListBase::OnObservedListUpdated.Connect([this] { ++m_raised; });
    }
    void TearDown() override { ObservedListBase::OnObservedListUpdated.Clear(); }

    // How many raises `action` caused.
    int RaisesOf(const std::function<void()>& action) {
        // Taking the difference lets a test raise the event while setting up its list without
        // spoiling the figure.
        const int before = m_raised;
        action();
        return m_raised - before;
    }

    int m_raised = 0;
    Engine::Connection m_connection;
};

// The steps share one list and run in order, so each depends on what the earlier ones left. After
// Set the list holds 6, 7, 8, 1, 7, 8, which is why RemoveAll later finds two 8s. Calls that
// change nothing, such as removing the absent 42 or clearing an empty list, still count as one
// raise.
TEST_F(ObservedListTest, EveryMutationRaisesOnceEvenWhenNothingChanges) {
    ObservedList<int> list;
    const std::array<int, 2> extra{7, 8};
    struct Step {
        const char* name;
        std::function<void()> action;
    };
    const Step steps[] = {
        {"Add",
         [&] {
             list.Add(1);
         }},
        {"AddRange",
         [&] {
             list.AddRange(extra);
         }},
        {"Insert",
         [&] {
             list.Insert(0, 5);
         }},
        {"InsertRange",
         [&] {
             list.InsertRange(1, extra);
         }},
        {"Set",
         [&] {
             list.Set(0, 6);
         }},
        {"Remove present",
         [&] {
             EXPECT_TRUE(list.Remove(7));
         }},
        {"Remove absent",
         [&] {
             EXPECT_FALSE(list.Remove(42));
         }},
        {"RemoveAt",
         [&] {
             list.RemoveAt(0);
         }},
        {"RemoveAll none",
         [&] {
             EXPECT_EQ(list.RemoveAll([](int v) { return v > 100; }), 0u);
         }},
        {"RemoveAll",
         [&] {
             EXPECT_EQ(list.RemoveAll([](int v) { return v == 8; }), 2u);
         }},
        {"RemoveRange",
         [&] {
             list.RemoveRange(0, 1);
         }},
        {"CopyFromList",
         [&] {
             list.CopyFromList({3, 4});
         }},
        {"Clear",
         [&] {
             list.Clear();
         }},
        {"Clear empty",
         [&] {
             list.Clear();
         }},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(RaisesOf(step.action), 1) << step.name;
    }
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(ObservedListTest, OperationsActOnTheListInOrder) {
    ObservedList<std::string> list;
    list.Add("b");
    list.Insert(0, "a");
    const std::array<std::string, 2> more{"c", "d"};
    list.AddRange(more);
    list.Set(3, "e");
    EXPECT_EQ(list.List(), (std::vector<std::string>{"a", "b", "c", "e"}));
    // The arguments are a start index and a count: two elements go from index 1 on, b and c.
    list.RemoveRange(1, 2);
    EXPECT_EQ(list.List(), (std::vector<std::string>{"a", "e"}));
    EXPECT_EQ(list.IndexOf("e"), 1);
    EXPECT_EQ(list.IndexOf("z"), -1);
}

TEST_F(ObservedListTest, ReadsNeverRaise) {
    ObservedList<int> list;
    // Filled outside RaisesOf, because CopyFromList itself raises.
    list.CopyFromList({1, 2, 3});
    const int raises = RaisesOf([&] {
        EXPECT_TRUE(list.Contains(2));
        EXPECT_FALSE(list.Contains(9));
        EXPECT_EQ(list.IndexOf(3), 2);
        EXPECT_EQ(list.Count(), 3u);
        EXPECT_FALSE(list.IsReadOnly());
        EXPECT_EQ(list[1], 2);
        int sum = 0;
        for (int v : list) {
            sum += v;
        }
        EXPECT_EQ(sum, 6);
        std::array<int, 4> target{};
        // Three elements from index 1 just fill the four slots and leave slot 0 as it was.
        // Starting at 2 would need five slots and 9 lies past the end, so both are refused with
        // false, not with an exception.
        EXPECT_TRUE(list.CopyTo(target, 1));
        EXPECT_EQ(target, (std::array<int, 4>{0, 1, 2, 3}));
        EXPECT_FALSE(list.CopyTo(target, 2));
        EXPECT_FALSE(list.CopyTo(target, 9));
    });
    EXPECT_EQ(raises, 0);
}

// Changes on either side show on the other, so the vector must outlive the list. Moving the list
// carries the link along, which is why adding 5 through the moved list still reaches saved.
TEST_F(ObservedListTest, BuiltFromAVectorItWrapsThatVectorItself) {
    std::vector<int> saved{1, 2};
    ObservedList<int> list(saved);
    list.Add(3);
    EXPECT_EQ(saved, (std::vector<int>{1, 2, 3}));
    saved.push_back(4);
    EXPECT_EQ(list.Count(), 4u);

    ObservedList<int> moved(std::move(list));
    moved.Add(5);
    EXPECT_EQ(saved.back(), 5);
}

// With no outside vector the elements belong to the list itself, and a move must bring them into
// the new object.
TEST_F(ObservedListTest, MovedOwnListKeepsItsElements) {
    ObservedList<int> list;
    list.Add(1);
    ObservedList<int> moved(std::move(list));
    moved.Add(2);
    EXPECT_EQ(moved.List(), (std::vector<int>{1, 2}));
}

TEST_F(ObservedListTest, BadIndexThrowsLeavesTheListAndRaisesNothing) {
    ObservedList<int> list;
    list.Add(1);
    const int raises = RaisesOf([&] {
        EXPECT_THROW(list.Insert(2, 0), std::out_of_range);
        EXPECT_THROW(list.RemoveAt(1), std::out_of_range);
        EXPECT_THROW(list.Set(1, 0), std::out_of_range);
        EXPECT_THROW(list.RemoveRange(1, 1), std::out_of_range);
        // The index is checked even when there is nothing to insert.
        EXPECT_THROW(list.InsertRange(3, std::span<const int>{}), std::out_of_range);
        EXPECT_THROW(static_cast<void>(list[1]), std::out_of_range);
    });
    EXPECT_EQ(raises, 0);
    EXPECT_EQ(list.List(), (std::vector<int>{1}));
}

// The callback takes no argument, so a listener cannot tell which list changed.
TEST_F(ObservedListTest, OneEventSharedByEveryElementType) {
    ObservedList<int> ints;
    ObservedList<std::string> texts;
    EXPECT_EQ(&ObservedList<int>::OnObservedListUpdated,
              &ObservedList<std::string>::OnObservedListUpdated);
    EXPECT_EQ(RaisesOf([&] {
                  ints.Add(1);
                  texts.Add("a");
              }),
              2);
}

TEST(ListenableProperty, CallsListenersOnlyWhenTheValueChanges) {
    std::vector<int> seen;
    // The starting value is not announced, and setting 3 again is no change.
    ListenableProperty<int> property(3, [&](const int& v) { seen.push_back(v); });
    property.SetValue(3);
    EXPECT_TRUE(seen.empty());
    property.SetValue(4);
    property.SetValue(4);
    property.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
    const int read = property;
    EXPECT_EQ(read, 5);
    EXPECT_EQ(property.Value(), 5);
}

TEST(ListenableProperty, ListenersCanBeRemovedOneByOneOrAllTogether) {
    ListenableProperty<std::string> property("a");
    int first = 0;
    int second = 0;
    // The returned connection is what names a listener for removal, so it has to be kept.
    Engine::Connection a = property.AddListener([&](const std::string&) { ++first; });
    Engine::Connection b = property.AddListener([&](const std::string&) { ++second; });
    property.SetValue("b");
    property.RemoveListener(a);
    property.SetValue("c");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    property.RemoveAllListeners();
    property.SetValue("d");
    EXPECT_EQ(second, 2);
    EXPECT_EQ(property.Value(), "d");
}

TEST(ListenableProperty, EveryListenerHearsTheValueThatWasSet) {
    ListenableProperty<int> property(0);
    std::vector<int> heard;
    // Setting 1 calls this listener, which sets 100 and so starts a nested round: it hears 100,
    // sets 100 again, and that equal value ends the recursion. This relies on the new value being
    // stored before listeners are called. The second listener then hears 100, and afterwards 1
    // when the outer round resumes.
    Engine::Connection a = property.AddListener([&](const int& v) {
        heard.push_back(v);
        property.SetValue(100);
    });
    Engine::Connection b = property.AddListener([&](const int& v) { heard.push_back(v); });
    property.SetValue(1);
    // The first listener's change is announced inside the first round; the second listener
    // still hears 1 from the first round, not the value that replaced it.
    EXPECT_EQ(heard, (std::vector<int>{1, 100, 100, 1}));
    EXPECT_EQ(property.Value(), 100);
}

struct Reflected {
    std::vector<std::string> calls;
    void Start() { calls.push_back("Start"); }
    void Load() { calls.push_back("Load"); }
    // Left out of the registry on purpose, so it exists as a method but cannot be reached by name.
    void Hidden() { calls.push_back("Hidden"); }
    // Built on the first call and shared afterwards. It holds member pointers, not objects, so the
    // target is supplied when an operation is called.
    static const Engine::CallRegistry<Reflected>& GetCallRegistry() {
        static const Engine::CallRegistry<Reflected> registry = [] {
            Engine::CallRegistry<Reflected> r;
            r.Register("Start", &Reflected::Start).Register("Load", &Reflected::Load);
            return r;
        }();
        return registry;
    }
};

TEST(ReflectionHelper, CallsRegisteredOperationsInListOrderAndSkipsOthers) {
    Reflected target;
    const std::vector<std::string> names{"Load", "Missing", "Hidden", "Start", "Load"};
    ReflectionHelper::CallReflectionFunctions(target, names);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Load", "Start", "Load"}));
}

} // namespace
} // namespace Tovel
