/*
 * Checks the pooled pieces that carry currency through the world and across the interface, along
 * with amount splitting, target following and reward ranges. MakePool wakes a pool with its
 * settings in place, then a test takes pieces through GetElement, Spawn or SpawnCurrency and moves
 * game time with Step and Advance. A piece that finishes its flight runs its callback and returns
 * to the reserve, while one hidden earlier returns without calling back. The tests follow this
 * through callbacks, positions and the pool's active and available counts.
 */
#include "engine/canvas/canvas_system.h"
#include "game/economy/currency_reward.h"
#include "game/economy/currency_sender_pool.h"
#include "game/economy/currency_ui_targets.h"
#include "game/economy/following_utility.h"
#include "game/economy/split_spawning.h"
#include "game/economy/ui_to_ui_flying_element_pool.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "tests/support/game_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Tovel {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Used as slack in timing checks: something that falls due between two frames happens on the later
// one.
constexpr float Frame = 1.0f / 60.0f;

// The root carries TElement itself, because a pool refuses a template in which it finds no pooled
// element.
template <typename TElement>
Engine::Template PieceTemplate() {
    return Engine::Template("Piece",
                            [](Engine::GameObject& root) { root.AddComponent<TElement>(); });
}

class FlyingCurrencyTest : public Testing::GameFixture {
protected:
    FlyingCurrencyTest() {
        CreateApplicationManager();
        Boot();
    }

    // Pools read their authored values when they wake.
    template <typename TPool, typename TElement>
    TPool& MakePool(std::int32_t startSize = 20, bool autoResize = true) {
        Engine::GameObject& object = GetEngine().CreateGameObject("Pool");
        // On an active object the component would wake as soon as it is added, before the values
        // below are set.
        object.SetActive(false);
        TPool& pool = object.AddComponent<TPool>();
        pool.m_poolStartSize = startSize;
        pool.m_autoResize = autoResize;
        pool.m_poolTemplate = PieceTemplate<TElement>();
        // Waking fills the reserve before this call returns, so callers can count or take elements
        // straight away.
        object.SetActive(true);
        return pool;
    }

    // Each call builds another pool, so a test calls this once and keeps the reference.
    WorldCurrencyDropPool& Drops() { return MakePool<WorldCurrencyDropPool, WorldCurrencyDrop>(); }

    double Now() { return GetTime().GetTime(); }
};

// ---- Pools ----

TEST_F(FlyingCurrencyTest, APoolStartsWithDeactivatedCopiesAndGrowsInSteps) {
    WorldCurrencyDropPool& pool = Drops();
    EXPECT_EQ(pool.AvailableCount(), 20u);
    EXPECT_EQ(pool.GetGameObject().GetChildCount(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_FALSE(pool.GetGameObject().GetChild(i).IsActiveSelf());
    }
    std::vector<WorldCurrencyDrop*> taken;
    // One more than the starting size, so the last take finds the reserve empty and forces it to
    // grow: 20 + 10 made, 21 out, 9 left.
    for (int i = 0; i < 21; ++i) {
        taken.push_back(pool.GetElement(nullptr));
        ASSERT_NE(taken.back(), nullptr);
        EXPECT_TRUE(taken.back()->GetGameObject().IsActiveInHierarchy());
    }
    EXPECT_EQ(pool.ActiveCount(), 21u);
    EXPECT_EQ(pool.AvailableCount(), 9u); // grew by 10

    EXPECT_TRUE(pool.HideElement(taken[0]));
    EXPECT_FALSE(pool.HideElement(taken[0])); // not twice into the reserve
    EXPECT_EQ(pool.AvailableCount(), 10u);
    EXPECT_FALSE(taken[0]->GetGameObject().IsActiveSelf());
    // The first element is already back, so this returns the other 20 to the 10 in reserve, which
    // makes 30.
    pool.HideAllElements();
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(pool.AvailableCount(), 30u);
}

TEST_F(FlyingCurrencyTest, HandedOutElementsGoUnderTheirParentAndBack) {
    WorldCurrencyDropPool& pool = Drops();
    Engine::GameObject& parent = GetEngine().CreateGameObject("Parent");
    WorldCurrencyDrop* drop = pool.GetElement(&parent);
    EXPECT_EQ(drop->GetGameObject().GetParent(), &parent);
    // Going back under the pool takes the element out of its borrowed parent's reach; destroying
    // that parent later no longer takes the element with it.
    pool.HideElement(drop);
    EXPECT_EQ(drop->GetGameObject().GetParent(), &pool.GetGameObject());
}

TEST_F(FlyingCurrencyTest, AFixedPoolRunsDryAndAnElementDestroyedWithItsParentIsForgotten) {
    auto& pool = MakePool<WorldCurrencyDropPool, WorldCurrencyDrop>(1, false);
    Engine::GameObject& parent = GetEngine().CreateGameObject("Parent");
    // The only element is now out under the parent, and with resizing off the next request gets
    // null instead of a new copy.
    ASSERT_NE(pool.GetElement(&parent), nullptr);
    EXPECT_EQ(pool.GetElement(nullptr), nullptr);
    Engine::Destroy(parent);
    // The destruction has taken effect after this step, and the element went with its parent. The
    // pool must then drop its pointer: the element counts neither as active nor as available.
    Step();
    pool.HideAllElements();
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(pool.AvailableCount(), 0u);
}

TEST_F(FlyingCurrencyTest, TheReserveHandsOutWhatWaitedLongestAndHideAllGoesInHandOutOrder) {
    auto& pool = MakePool<WorldCurrencyDropPool, WorldCurrencyDrop>(3, true);
    std::vector<WorldCurrencyDrop*> reserve;
    for (std::size_t i = 0; i < 3; ++i) {
        // Children stand in the order of the reserve, so child i is the i-th element to be handed
        // out.
        reserve.push_back(pool.GetGameObject().GetChild(i).GetComponent<WorldCurrencyDrop>());
    }
    WorldCurrencyDrop* a = pool.GetElement(nullptr);
    WorldCurrencyDrop* b = pool.GetElement(nullptr);
    EXPECT_EQ(a, reserve[0]);
    EXPECT_EQ(b, reserve[1]);
    // Given back in the reverse of the order taken, so the checks below can tell a queue from a
    // stack: reserve[2] comes first, then b, then a.
    EXPECT_TRUE(pool.HideElement(b));
    EXPECT_TRUE(pool.HideElement(a));
    EXPECT_EQ(pool.GetElement(nullptr), reserve[2]) << "never handed out, waited longest";
    EXPECT_EQ(pool.GetElement(nullptr), b) << "then in the order they came back";
    EXPECT_EQ(pool.GetElement(nullptr), a);

    // Hundreds handed out and most given back in a scattered order: every given-back one is
    // refused a second time, and every one still out comes back, in the order handed out.
    std::vector<WorldCurrencyDrop*> out;
    for (int i = 0; i < 300; ++i) {
        out.push_back(pool.GetElement(nullptr));
        ASSERT_NE(out.back(), nullptr);
    }
    std::vector<WorldCurrencyDrop*> stillOut;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Keeps 60 of the 300 out (2, 7, 12 and so on) and gives 240 back, so removals hit places
        // all through the active list.
        if (i % 5 == 2) {
            stillOut.push_back(out[i]);
        } else {
            EXPECT_TRUE(pool.HideElement(out[i]));
        }
    }
    // The new takes join stillOut at the end, so that list stays in hand-out order: 60 older
    // pieces, then 40 newer ones.
    for (int i = 0; i < 40; ++i) { // takes again, reusing what came back
        stillOut.push_back(pool.GetElement(nullptr));
    }
    for (std::size_t i = 0; i < out.size(); i += 7) {
        // A piece that was given back may have been taken again by the loop above. It is then
        // really out and hiding it would succeed, so the search leaves it out of this check.
        if (i % 5 != 2 && std::find(stillOut.begin(), stillOut.end(), out[i]) == stillOut.end()) {
            EXPECT_FALSE(pool.HideElement(out[i]));
        }
    }
    // The 3 are a, b and reserve[2], taken before the big loop and still out.
    EXPECT_EQ(pool.ActiveCount(), stillOut.size() + 3);
    // With these three back first, HideAllElements has only the pieces in stillOut left to return,
    // and the counts and order below depend on nothing else.
    ASSERT_TRUE(pool.HideElement(a));
    ASSERT_TRUE(pool.HideElement(b));
    ASSERT_TRUE(pool.HideElement(reserve[2]));
    const std::size_t reserveBefore = pool.AvailableCount();
    pool.HideAllElements();
    EXPECT_EQ(pool.ActiveCount(), 0u);
    ASSERT_EQ(pool.AvailableCount(), reserveBefore + stillOut.size());
    // Back in the order handed out: the next takes go through the older reserve first, then
    // meet them in that order.
    for (std::size_t i = 0; i < reserveBefore; ++i) {
        // Empties the older part of the reserve, so the next take meets the first piece that
        // HideAllElements returned.
        pool.GetElement(nullptr);
    }
    for (WorldCurrencyDrop* expected : stillOut) {
        EXPECT_EQ(pool.GetElement(nullptr), expected);
    }
}

// The error comes while the pool wakes, and afterwards GetElement returns null instead of an
// object that lacks the component.
TEST_F(FlyingCurrencyTest, ATemplateWithoutThePooledElementIsRefused) {
    Engine::GameObject& object = GetEngine().CreateGameObject("Pool");
    object.SetActive(false);
    auto& pool = object.AddComponent<WorldCurrencyDropPool>();
    pool.m_poolTemplate = Engine::Template("Empty", [](Engine::GameObject&) {});
    object.SetActive(true);
    EXPECT_TRUE(GetLog().Contains("has no pooled element", Engine::LogLevel::Error));
    EXPECT_EQ(pool.GetElement(nullptr), nullptr);
}

// ---- Split spawning ----

TEST(SplitAmountTest, PiecesAddUpAndNeverExceedTheMaximum) {
    using Pieces = std::vector<std::uint64_t>;
    EXPECT_EQ(SplitAmount(10, 10), Pieces(10, 1));
    // An amount below the maximum makes fewer pieces, each worth 1, instead of padding with empty
    // ones.
    EXPECT_EQ(SplitAmount(3, 10), Pieces(3, 1));
    EXPECT_EQ(SplitAmount(0, 10), Pieces{});
    // The remainder is spread one by one over the first pieces: 11 over 10 is 1 each with 1 left
    // over, and 25 over 10 is 2 each with 5 left over, so five pieces of 3 come before five of 2.
    EXPECT_EQ(SplitAmount(11, 10), (Pieces{2, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(SplitAmount(25, 10), (Pieces{3, 3, 3, 3, 3, 2, 2, 2, 2, 2}));
    // A bad maximum counts as one piece instead of dividing by zero or looping for ever.
    EXPECT_EQ(SplitAmount(7, 0), Pieces{7});
    EXPECT_EQ(SplitAmount(7, -1), Pieces{7});
    // Rounding up by adding to the amount first would wrap at this value, and the sum shows that
    // no unit is lost.
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    const Pieces split = SplitAmount(huge, 10);
    ASSERT_EQ(split.size(), 10u);
    std::uint64_t sum = 0;
    for (const std::uint64_t piece : split) {
        sum += piece;
    }
    EXPECT_EQ(sum, huge);
}

TEST_F(FlyingCurrencyTest, SplitSpawningSpawnsTheFirstPieceAtOnceThenEveryTenthOfASecond) {
    WorldCurrencyDropPool& pool = Drops();
    std::vector<std::pair<double, std::uint64_t>> spawns;
    // The last callback runs when a piece is spawned, not when it lands, so it records the spawn
    // clock.
    pool.SpawnCurrency("Soft", 25, Vector3{}, {},
                       [&](std::uint64_t amount) { spawns.emplace_back(Now(), amount); });
    ASSERT_EQ(spawns.size(), 1u); // inside the call
    EXPECT_EQ(pool.ActiveCount(), 1u);
    // Ten pieces have nine gaps of a tenth of a second between them, so all are out after about
    // 0.9 seconds, well inside this wait.
    Advance(2.0);
    ASSERT_EQ(spawns.size(), 10u);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        total += spawns[i].second;
        if (i > 0) {
            const double gap = spawns[i].first - spawns[i - 1].first;
            EXPECT_GE(gap, 0.1 - 1e-6);
            // A gap can run over by up to one frame, because a piece that falls due between frames
            // waits for the next one.
            EXPECT_LE(gap, 0.1 + Frame + 1e-6);
        }
    }
    EXPECT_EQ(total, 25u);
    // 25 splits into five pieces of 3 and five of 2, and the larger ones are spawned first.
    EXPECT_EQ(spawns.front().second, 3u);
    EXPECT_EQ(spawns.back().second, 2u);
}

TEST_F(FlyingCurrencyTest, EverySplitPoolSpawnsItsPiecesOnTheSameClock) {
    auto& senders = MakePool<CurrencySenderPool, CurrencySender>();
    auto& icons = MakePool<WorldToUIFlyingCurrencyPool, WorldToUIFlyingCurrency>();
    auto& elements = MakePool<UIToUIFlyingElementPool, UIToUIFlyingElement>();
    int senderSpawns = 0;
    int iconSpawns = 0;
    int elementSpawns = 0;
    senders.SpawnCurrency("Soft", 4, Vector3{}, Vector3{1, 0, 0}, {},
                          [&](std::uint64_t) { ++senderSpawns; });
    icons.SpawnCurrency("Soft", 40, Vector3{}, false, {}, [&](std::uint64_t) { ++iconSpawns; });
    elements.SpawnCurrency(3, Vector2{}, {}, [&](std::uint64_t) { ++elementSpawns; });
    // Each of the three calls has spawned its first piece before returning.
    EXPECT_EQ(senderSpawns + iconSpawns + elementSpawns, 3);
    Advance(0.1 + Frame);
    EXPECT_EQ(senderSpawns, 2);
    EXPECT_EQ(iconSpawns, 2);
    EXPECT_EQ(elementSpawns, 2);
    // Long enough for all pieces: 4 and 3 stay below the limit of ten pieces and split into ones,
    // while 40 becomes ten pieces of 4.
    Advance(2.0);
    EXPECT_EQ(senderSpawns, 4);
    EXPECT_EQ(iconSpawns, 10);
    EXPECT_EQ(elementSpawns, 3);
}

// ---- 3D pieces ----

TEST_F(FlyingCurrencyTest, ADropBouncesRestsThenCallsBackAndGoesHome) {
    WorldCurrencyDropPool& pool = Drops();
    std::vector<Currency> arrived;
    Vector3 landing;
    WorldCurrencyDrop* drop =
        pool.Spawn("Soft", 7, Vector3{1, 0, 1}, [&](const Currency& currency, Vector3 point) {
            arrived.push_back(currency);
            landing = point;
        });
    ASSERT_NE(drop, nullptr);
    // It starts one bounce height above the point.
    EXPECT_FLOAT_EQ(drop->GetTransform().GetPosition().y, 1.0f);
    // By now the drop lies at the height of its spawn point but is still resting, so nothing has
    // been paid out. The callback comes within the next 0.4 seconds.
    Advance(2.0);
    EXPECT_TRUE(arrived.empty());
    EXPECT_NEAR(drop->GetTransform().GetPosition().y, 0.0f, 1e-4f);
    Advance(0.4);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], Currency("Soft", 7));
    // Slid out by the distance (2) on the ground plane.
    EXPECT_NEAR(Vector3::Distance(landing, Vector3{1, 0, 1}), 2.0f, 1e-3f);
    EXPECT_EQ(pool.ActiveCount(), 0u);
}

TEST_F(FlyingCurrencyTest, PiecesHiddenInFlightNeverCallBack) {
    WorldCurrencyDropPool& drops = Drops();
    auto& senders = MakePool<CurrencySenderPool, CurrencySender>();
    auto& icons = MakePool<WorldToUIFlyingCurrencyPool, WorldToUIFlyingCurrency>();
    auto& elements = MakePool<UIToUIFlyingElementPool, UIToUIFlyingElement>();
    int calls = 0;
    drops.Spawn("Soft", 1, Vector3{}, [&](const Currency&, Vector3) { ++calls; });
    senders.Spawn("Soft", 1, Vector3{}, Vector3{5, 0, 0},
                  [&](const Currency&, Vector3) { ++calls; });
    icons.Spawn("Soft", 1, Vector3{}, false, [&](const Currency&) { ++calls; });
    elements.Spawn("Soft", 1, Vector2{}, nullptr, [&](const Currency&) { ++calls; });
    Step(6);
    // One event reaches pools of all four kinds, with no call to each pool.
    GameManager::hideAllPooledElements.Raise();
    EXPECT_EQ(drops.ActiveCount() + senders.ActiveCount() + icons.ActiveCount() +
                  elements.ActiveCount(),
              0u);
    // Time enough for the flights to have ended, so a callback left behind on a hidden piece would
    // be counted here.
    Advance(5.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(FlyingCurrencyTest, AReusedPieceForgetsItsFormerFlight) {
    // With a single element and no resizing, the second Spawn has to reuse the piece from the
    // first.
    auto& pool = MakePool<CurrencySenderPool, CurrencySender>(1, false);
    int first = 0;
    int second = 0;
    CurrencySender* sender = pool.Spawn("Soft", 1, Vector3{}, Vector3{1, 0, 0},
                                        [&](const Currency&, Vector3) { ++first; });
    Step(10);
    pool.HideElement(sender);
    CurrencySender* again = pool.Spawn("Corn", 2, Vector3{}, Vector3{1, 0, 0},
                                       [&](const Currency&, Vector3) { ++second; });
    EXPECT_EQ(again, sender);
    // The second flight must start afresh, with its own callback and its own progress. If the old
    // callback survived, first would count too.
    Advance(1.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(FlyingCurrencyTest, ASenderLandsOnACharacterThatWalksAway) {
    auto& pool = MakePool<CurrencySenderPool, CurrencySender>();
    Engine::GameObject& character = GetEngine().CreateGameObject("Character");
    std::vector<Vector3> landings;
    CurrencySender* sender =
        pool.Spawn("Soft", 1, Vector3{}, FollowingUtility(&character, Vector3{0, 0.5f, 0}),
                   [&](const Currency&, Vector3 point) { landings.push_back(point); });
    ASSERT_NE(sender, nullptr);
    float peak = 0.0f;
    for (int i = 0; i < 40 && landings.empty(); ++i) {
        // The character moves before each step, so the sender has to keep correcting its aim. The
        // loop stops as soon as a landing is recorded, which leaves the character where it stood
        // in that step.
        character.GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        Step();
        peak = std::max(peak, sender->GetTransform().GetPosition().y);
    }
    ASSERT_EQ(landings.size(), 1u);
    const Vector3 target = character.GetTransform().GetPosition() + Vector3{0, 0.5f, 0};
    // The slack covers one move of the character, 0.1, plus a little rounding.
    EXPECT_NEAR(Vector3::Distance(landings[0], target), 0.0f, 0.11f);
    // The start is at height 0 and the target at 0.5, so a straight flight could never rise above
    // 1.
    EXPECT_GT(peak, 1.0f); // arced above the straight line
}

// ---- Following ----

TEST_F(FlyingCurrencyTest, FollowingUtilityFollowsThenKeepsTheLastPoint) {
    FollowingUtility point(Vector3{1, 2, 3});
    // A new offset isn't added to a fixed point: the result is (1, 2, 3), not (1, 11, 3).
    EXPECT_EQ(FollowingUtility(point, Vector3{0, 9, 0}).GetPosition(), (Vector3{1, 2, 3}));

    Engine::GameObject& target = GetEngine().CreateGameObject("Target");
    target.GetTransform().SetPosition({4, 0, 0});
    FollowingUtility above(&target, Vector3{0, 0.5f, 0});
    EXPECT_EQ(above.GetPosition(), (Vector3{4, 0.5f, 0}));
    target.GetTransform().SetPosition({6, 0, 0});
    EXPECT_EQ(above.GetPosition(), (Vector3{6, 0.5f, 0}));
    Engine::Destroy(target);
    Step();
    // With the target gone, the point stays where it was last read instead of falling back to the
    // bare offset.
    EXPECT_EQ(above.GetPosition(), (Vector3{6, 0.5f, 0}));
    // Without a target the offset itself is the position. The cast gives the null pointer a type,
    // so the GameObject form is chosen.
    EXPECT_EQ(
        FollowingUtility(static_cast<Engine::GameObject*>(nullptr), Vector3{0, 1, 0}).GetPosition(),
        (Vector3{0, 1, 0}));
}

// ---- Interface pieces ----

class FakeTopBar : public Engine::Component, public ICurrencyUITargets {
public:
    bool GetCurrencyIconPosition(std::string_view currencyType, Vector2& position) override {
        if (currencyType != "Soft") {
            return false;
        }
        position = icon;
        return true;
    }
    void ShowCurrencyCounterInstant(std::string_view) override { ++shown; }
    Vector2 icon{600, 700};
    int shown = 0;
};

TEST_F(FlyingCurrencyTest, AnIconFliesFromTheWorldToItsCounterInOneSecond) {
    Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({1280, 720});
    // The camera looks down at 45 degrees towards the origin, where the icon spawns, so the flight
    // starts well away from the counter at (600, 700).
    ApplicationManager::mainCamera().position = {0, 10, -10};
    ApplicationManager::mainCamera().rotation = Engine::Quaternion::Euler({45, 0, 0});
    FakeTopBar& bar = GetEngine().CreateGameObject("TopBar").AddComponent<FakeTopBar>();
    CurrencyUITargets::Register(&bar);
    auto& pool = MakePool<WorldToUIFlyingCurrencyPool, WorldToUIFlyingCurrency>();
    int arrived = 0;
    WorldToUIFlyingCurrency* icon =
        pool.Spawn("Soft", 3, Vector3{}, false, [&](const Currency& c) { arrived += c.amount; });
    ASSERT_NE(icon, nullptr);
    const Vector2 start = icon->position();
    Advance(0.5);
    EXPECT_EQ(arrived, 0);
    // The counter is asked to show while the icon is still flying, before any amount arrives.
    EXPECT_GT(bar.shown, 0);
    // Brings the total to 1.05 seconds, just past the one-second flight.
    Advance(0.55);
    EXPECT_EQ(arrived, 3);
    // The piece is already back in the pool, but it keeps its last position until it is used
    // again.
    EXPECT_NEAR(Vector2::Distance(icon->position(), bar.icon), 0.0f, 1e-3f);
    EXPECT_GT(Vector2::Distance(start, bar.icon), 10.0f);
    // Spending flies the other way and does not pop the counter.
    bar.shown = 0;
    // True reverses the flight, so the icon starts on the counter. An empty callback is accepted
    // and simply has nothing to run on arrival.
    icon = pool.Spawn("Soft", 1, Vector3{}, true, {});
    EXPECT_NEAR(Vector2::Distance(icon->position(), bar.icon), 0.0f, 1e-3f);
    Advance(1.1);
    EXPECT_EQ(bar.shown, 0);
    // The registration is global while the bar belongs to this test's engine, so the pointer is
    // cleared before the bar goes away.
    CurrencyUITargets::Register(nullptr);
}

TEST_F(FlyingCurrencyTest, AnInterfaceElementStartedOnItsTargetStillFliesAFifthOfASecond) {
    auto& pool = MakePool<UIToUIFlyingElementPool, UIToUIFlyingElement>();
    Engine::GameObject& target = GetEngine().CreateGameObject("Target");
    // Exactly the spawn point below, so the distance is 0 and only a minimum flight time can delay
    // the arrival.
    target.GetTransform().SetPosition({100, 100, 0});
    std::vector<double> arrivals;
    int hidden = 0;
    UIToUIFlyingElement* element = pool.Spawn("Soft", 2, Vector2{100, 100}, &target,
                                              [&](const Currency&) { arrivals.push_back(Now()); });
    element->onHideFinished.Connect([&] { ++hidden; }).Release();
    const double start = Now();
    Advance(1.0);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_GE(arrivals[0] - start, 0.2 - 1e-6);
    EXPECT_EQ(hidden, 1);
    // Listeners are dropped once the piece is hidden; otherwise the next flight of the same
    // element would call them again.
    EXPECT_FALSE(element->onHideFinished.HasListeners());
    EXPECT_EQ(pool.ActiveCount(), 0u);
}

TEST_F(FlyingCurrencyTest, AnInterfaceElementReachesADistantTargetAndKeepsItsCurrencyName) {
    // One fixed element makes the second spawn reuse the piece that flew as Corn, and that is
    // where the former name comes from.
    auto& pool = MakePool<UIToUIFlyingElementPool, UIToUIFlyingElement>(1, false);
    Engine::GameObject& target = GetEngine().CreateGameObject("Target");
    target.GetTransform().SetPosition({900, 600, 0});
    std::vector<Currency> arrivals;
    pool.Spawn("Corn", 2, Vector2{100, 100}, &target,
               [&](const Currency& c) { arrivals.push_back(c); });
    Advance(3.0);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0], Currency("Corn", 2));
    // The amount-only form keeps the former name.
    pool.m_uiTarget = &target;
    pool.SpawnCurrencyOnce(5, Vector2{100, 100}, [&](const Currency& c) { arrivals.push_back(c); });
    Advance(3.0);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1], Currency("Corn", 5));
}

// ---- Rewards ----

TEST_F(FlyingCurrencyTest, RewardRanges) {
    CurrencyReward reward;
    reward.m_currencyAsset = ApplicationManager::assets().GetCurrencyAsset("Soft");
    reward.m_minReward = 3;
    reward.m_maxReward = 6;
    // The average of 3 and 6 is 4.5, cut to 4.
    EXPECT_EQ(reward.ToAverageCurrency(), Currency("Soft", 4));
    EXPECT_EQ(reward.ToMaxCurrency(), Currency("Soft", 6));
    bool sawMin = false;
    bool sawMax = false;
    // Both ends of the range can be drawn. With four possible values, 200 draws make it very
    // unlikely that 3 or 6 is missed.
    for (int i = 0; i < 200; ++i) {
        const std::int32_t r = reward.randomReward();
        ASSERT_GE(r, 3);
        ASSERT_LE(r, 6);
        sawMin |= r == 3;
        sawMax |= r == 6;
    }
    EXPECT_TRUE(sawMin && sawMax);
    // Adding the two ends in 32 bits would overflow, so the average has to be worked out in a
    // wider type.
    reward.m_minReward = reward.m_maxReward = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(reward.ToAverageCurrency().amount, 2147483647u);
}

} // namespace
} // namespace Tovel
