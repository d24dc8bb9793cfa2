/*
 * Puts a player with goods into a trading post's zone and watches the stock leave in portions
 * while Soft comes in. The fixture listens to currency changes and turns each fall in Corn or
 * Tomato into a portion with its time, which the tests compare with the expected growth and rate.
 * Other tests cover leaving the zone, upgrades and extreme rates, the popup, a truck's load
 * display and payments still in flight at quitting. Start has to come before Give, so that the
 * listener knows the stock before the first portion goes.
 */
#include "game/data/trade_asset.h"
#include "game/data/upgrade_asset.h"
#include "game/economy/currency_pools.h"
#include "game/ui/canvas_builder.h"
#include "game/world/truck.h"
#include "tests/game/world/work_spot_fixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace Tovel {
namespace {

using Status = TradeBehaviour::TradeState;
using Engine::Vector3;

constexpr Vector3 kPost = Testing::kSpotPlace;
constexpr Vector3 kAway = Testing::kAwayPlace;

class TradeBehaviourTest : public Testing::WorkSpotFixture {
protected:
    TradeBehaviour& Start(std::vector<std::string> trades = {"CornToSoft"}) {
        StartWorld([](GameConfig& config) {
            // Without the animation the payment does not wait for flying pieces, so Soft can be
            // checked against the Corn sold.
            config.idleArcade.tradeCurrencyAnimation = CurrencyAnimation::None;
        });
        TradeBehaviour& post = MakeTradingPost({kPost, std::move(trades)});
        m_changes = ApplicationManager::onCurrencyChange.Connect(
            [this](const std::string& type, std::uint64_t value) {
                const double now = GetTime().GetTime();
                if (type == "Corn") {
                    // The event carries the new total, so a portion is the drop from the last one:
                    // 250 to 248 records 2. Rises, such as a new stock, just move the reference.
                    if (value < lastCorn) {
                        cornPortions.push_back(lastCorn - value);
                        cornTimes.push_back(now);
                    }
                    lastCorn = value;
                } else if (type == "Tomato") {
                    if (value < lastTomato) {
                        tomatoPortions.push_back(lastTomato - value);
                        tomatoTimes.push_back(now);
                    }
                    lastTomato = value;
                }
            });
        m_stops = TradeBehaviour::onPlayerStopTrade.Connect([this] { ++stops; });
        return post;
    }
    // Sets the amount held and does not add to it.
    void Give(const std::string& currency, std::uint64_t amount) {
        ApplicationManager::SetCurrency(currency, amount, FeedbackFlags::None);
    }

    std::uint64_t lastCorn = 0;
    std::uint64_t lastTomato = 0;
    std::vector<std::uint64_t> cornPortions;
    std::vector<std::uint64_t> tomatoPortions;
    std::vector<double> cornTimes;
    std::vector<double> tomatoTimes;
    int stops = 0;

private:
    Engine::Connection m_changes;
    Engine::Connection m_stops;
};

TEST_F(TradeBehaviourTest, AStockOf250GoesInGrowingPortionsTenTimesASecond) {
    TradeBehaviour& post = Start();
    Give("Corn", 250);
    EXPECT_FALSE(ApplicationManager::datas().hasAlreadySellLoot());
    PlacePlayer(kPost);
    Advance(3.0);
    // The first portion is a hundredth of the stock, 250 / 100 = 2. The series then fits a growth
    // of 1.2 rounded down, but by at least one: 2 gives 3, 10 gives 12, 31 gives 37. After 37 the
    // next would be 44, but 231 are gone and 19 remain.
    EXPECT_EQ(cornPortions, (std::vector<std::uint64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 19,
                                                        22, 26, 31, 37, 19}))
        << "the last portion is what is left";
    for (std::size_t i = 1; i < cornTimes.size(); ++i) {
        EXPECT_NEAR(cornTimes[i] - cornTimes[i - 1], 0.1, 1e-3) << "tick " << i;
    }
    EXPECT_EQ(Held("Corn"), 0u);
    EXPECT_EQ(Held("Soft"), 500u) << "2 Soft per Corn";
    EXPECT_EQ(post.TradeStatus(), Status::WaitingForTrade);
    EXPECT_EQ(stops, 1) << "a tick with nothing left stops the trade once";
    EXPECT_TRUE(ApplicationManager::datas().hasAlreadySellLoot());
}

TEST_F(TradeBehaviourTest, TicksCloserThanATenthOfASecondTradeOnce) {
    TradeBehaviour& post = Start();
    // With portions starting at 5 and growing, 500 Corn lasts for about nineteen ticks, so the
    // stock does not run out during either measurement.
    Give("Corn", 500);
    PlacePlayer(kPost);
    Advance(0.5);
    ASSERT_EQ(post.TradeStatus(), Status::Trading);
    const std::size_t ticks = cornPortions.size();
    post.Trade();
    post.Trade();
    post.Trade();
    // The three calls happen at the same game time, so at most one of them may find the tenth of a
    // second already over.
    EXPECT_LE(cornPortions.size(), ticks + 1);
    // With a physics step of 0.01 s (ten float steps add up to a hair under 0.1 s) the rate
    // stays at ten a second.
    GetTime().SetFixedDeltaTime(0.01f);
    const std::size_t before = cornPortions.size();
    Advance(1.0);
    const std::size_t ticks1s = cornPortions.size() - before;
    EXPECT_GE(ticks1s, 10u);
    EXPECT_LE(ticks1s, 11u);
}

TEST_F(TradeBehaviourTest, SeveralGoodsAreTradedInTheSameTickEachWithItsOwnPortion) {
    Start({"CornToSoft", "TomatoToSoft"});
    Give("Corn", 250);
    Give("Tomato", 40);
    lastCorn = 250;
    lastTomato = 40;
    PlacePlayer(kPost);
    Advance(0.35);
    ASSERT_FALSE(cornPortions.empty());
    ASSERT_FALSE(tomatoPortions.empty());
    EXPECT_EQ(cornPortions.front(), 2u);
    EXPECT_EQ(tomatoPortions.front(), 1u) << "a hundredth of 40, at least 1";
    // Equal times show that both goods went in one tick and not in turns.
    EXPECT_DOUBLE_EQ(cornTimes.front(), tomatoTimes.front());
    Advance(5.0);
    // Corn pays 2 and Tomato 5, so 500 + 200 = 700 Soft.
    EXPECT_EQ(Held("Soft"), 250u * 2 + 40u * 5);
}

TEST_F(TradeBehaviourTest, LeavingStopsAtOnceAndComingBackStartsFreshPortions) {
    TradeBehaviour& post = Start();
    Give("Corn", 400);
    lastCorn = 400;
    PlacePlayer(kPost);
    Advance(0.5);
    ASSERT_GE(cornPortions.size(), 2u);
    PlacePlayer(kAway);
    // Two frames are less than one trading tick, so the stop must come from leaving the zone and
    // not from the next tick.
    Step(2);
    EXPECT_EQ(post.TradeStatus(), Status::WaitingForTrade);
    EXPECT_EQ(stops, 1);
    const std::uint64_t left = Held("Corn");
    const std::size_t ticks = cornPortions.size();
    Advance(1.0);
    EXPECT_EQ(Held("Corn"), left) << "nothing is taken outside the zone";
    PlacePlayer(kPost);
    Advance(0.5);
    ASSERT_GT(cornPortions.size(), ticks);
    // The index is the count before the return, so this is the first new portion. If 4, 5, 6, 7
    // and 8 had gone before, 370 would be left and the portion would be 3, where a continued
    // series would give 9.
    EXPECT_EQ(cornPortions[ticks], std::max<std::uint64_t>(left / 100, 1));
}

TEST_F(TradeBehaviourTest, TheRateFollowsItsUpgradeAndANegativeRatePaysNothing) {
    TradeBehaviour& post = Start();
    ASSERT_EQ(post.upgradeList.size(), 1u);
    const UpgradeAsset& upgrade = *post.upgradeList.front();
    EXPECT_EQ(upgrade.name, "Trade_Corn");
    upgrade.Upgrade(ApplicationManager::datas());
    Give("Corn", 10);
    PlacePlayer(kPost);
    Advance(2.0);
    EXPECT_EQ(Held("Soft"), 10u * 2 * 2) << "level 1 doubles the value";

    auto& trade = const_cast<TradeAsset&>(*post.m_tradeList.front());
    // The goods are still taken at a negative rate, but the payment is held at zero; cast to
    // unsigned, it would become a huge amount.
    trade.SetValueMultiplier(-3);
    Give("Corn", 10);
    // The player is still in the zone, so refilling the stock is enough to start the trade again.
    Advance(2.0);
    EXPECT_EQ(Held("Corn"), 0u);
    EXPECT_EQ(Held("Soft"), 40u) << "no wrap-around into a fortune";

    // A rate curve gone to NaN pays nothing; one gone to infinity pays the most there is.
    auto& curve = const_cast<UpgradeAsset&>(upgrade);
    // Restores the trade's own rate, so that the results below depend on the upgrade curve alone.
    trade.SetValueMultiplier(2);
    curve.upgradeBaseValue = std::numeric_limits<float>::quiet_NaN();
    Give("Corn", 10);
    Advance(2.0);
    EXPECT_EQ(Held("Soft"), 40u);
    curve.upgradeBaseValue = std::numeric_limits<float>::infinity();
    Give("Corn", 10);
    Advance(2.0);
    EXPECT_EQ(Held("Corn"), 0u);
    // The rate stops at the largest int32, so ten Corn pay 21474836470 on top of the 40 already
    // held; the unsigned 64-bit literals keep the sum from overflowing.
    EXPECT_EQ(Held("Soft"), 40ull + 10ull * 2147483647ull) << "int32 rate, saturated";
}

TEST_F(TradeBehaviourTest, ThePopupWaitsWhileTrading) {
    TradeBehaviour& post = Start();
    int shown = 0;
    Engine::Connection popup =
        UpgradableElement::onPopupShouldShow.Connect([&](UpgradableElement&) { ++shown; });
    Give("Corn", 300);
    PlacePlayer(kPost);
    Advance(0.4);
    ASSERT_EQ(post.TradeStatus(), Status::Trading);
    EXPECT_FALSE(post.CanShowPopup());
    // Brings the total to 1.4 s. 300 Corn, starting at portions of 3, takes about 1.8 s to sell,
    // so the trade is still running.
    Advance(1.0);
    EXPECT_EQ(shown, 0);
    // The full 0.5 s is still on the timer, so the countdown begins only after the trade has
    // stopped.
    EXPECT_FLOAT_EQ(post.popupTimer(), 0.5f) << "the timer keeps resetting";
    Advance(3.0);
    ASSERT_EQ(post.TradeStatus(), Status::WaitingForTrade);
    EXPECT_TRUE(post.CanShowPopup());
    EXPECT_EQ(shown, 1) << "once, after standing in it empty-handed";
}

TEST_F(TradeBehaviourTest, UnknownTradesAreLeftOut) {
    StartWorld();
    Engine::GameObject& object = GetEngine().CreateGameObject("Post");
    // One unknown name in the list makes the builder return false, and no trade component is left
    // on the object.
    EXPECT_FALSE(Prefabs::BuildTradingPost(object, {kPost, {"GoldToSoft"}}));
    EXPECT_TRUE(GetLog().Contains("unknown trade \"GoldToSoft\""));
    EXPECT_EQ(object.FindInChildren<TradeBehaviour>(), nullptr);
}

TEST_F(TradeBehaviourTest, TheTruckShowsTheBloomProgress) {
    StartWorld();
    Engine::GameObject& object = GetEngine().CreateGameObject("Truck");
    Truck& truck = object.AddComponent<Truck>();
    for (int i = 0; i < 10; ++i) {
        truck.m_fruitStack.emplace_back(object.CreateChild("Load"));
    }
    Level::onCompletionChange.Raise(0.75f);
    int shown = 0;
    for (const auto& load : truck.m_fruitStack) {
        shown += load->IsActiveSelf() ? 1 : 0;
    }
    // Ten loads at 0.75 give 7.5, which is rounded down, so indexes 0 to 6 show and index 7 stays
    // hidden.
    EXPECT_EQ(shown, 7);
    EXPECT_TRUE(truck.m_fruitStack[6]->IsActiveSelf());
    EXPECT_FALSE(truck.m_fruitStack[7]->IsActiveSelf());
}

// Goods are taken at once and paid as their pieces arrive: quitting while the pieces fly keeps
// the payment in the save.
TEST_F(TradeBehaviourTest, QuittingWhileThePaymentFliesKeepsItInTheSave) {
    // The world is started directly because Start turns the payment animation off, and here the
    // pieces have to fly.
    StartWorld([](GameConfig& config) {
        config.idleArcade.tradeCurrencyAnimation = CurrencyAnimation::WorldAndUI;
    });
    Engine::GameObject& canvas = GetEngine().CreateGameObject("Canvas");
    UI::MakeOverlayCanvas(canvas, 0);
    BuildFlyingCurrencyPools(GetEngine().GetActiveScene(), canvas);
    MakeTradingPost({kPost, {"CornToSoft"}});
    Give("Corn", 500);
    const std::uint64_t softBefore = Held("Soft");
    PlacePlayer(kPost);
    Advance(4.0);
    const std::uint64_t sold = 500 - Held("Corn");
    ASSERT_GT(sold, 0u);
    // Makes sure the case really arises: if the pieces had all landed, the check of the save would
    // prove nothing about payments in flight.
    ASSERT_LT(Held("Soft") - softBefore, 2 * sold) << "some payments are still in flight";
    GetEngine().Quit();
    const std::optional<SavedDatas> save = ReadMainSave();
    ASSERT_TRUE(save.has_value());
    const std::uint64_t* soft = save->currencyDictionary->Find("Soft");
    ASSERT_NE(soft, nullptr);
    // The full price of 2 Soft per Corn sold must be in the save, including what had not arrived
    // when the game quit.
    EXPECT_EQ(*soft, softBefore + 2 * sold);
}

} // namespace
} // namespace Tovel
