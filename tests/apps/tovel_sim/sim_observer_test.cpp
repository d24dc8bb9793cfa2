/*
 * Checks the rows a RunObserver writes from currency events, held amounts and ads. The tests boot
 * the game first, then attach an observer, move money through the ApplicationManager entry points
 * or raise its events directly, and read back Rows(). EndMinute closes a period: it writes the
 * held, income and spent rows and moves the soft-lock count on. The callback given to the observer
 * answers whether anything can be bought, which matters for the soft-lock test alone.
 */
#include "game/ads/a_ads_agent.h"
#include "sim_observer.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tovel::Sim {
namespace {

class RunObserverTest : public Testing::GameFixture {
protected:
    void SetUp() override {
        CreateApplicationManager();
        Boot();
    }
    // Copies the matching rows in the order they were written, so for one currency the index into
    // a per-minute kind is the minute.
    std::vector<Row> RowsOf(const RunObserver& observer, std::string_view kind) const {
        std::vector<Row> rows;
        for (const Row& row : observer.Rows()) {
            if (row.kind == kind) {
                rows.push_back(row);
            }
        }
        return rows;
    }
};

TEST_F(RunObserverTest, AMinuteRecordsWhatWasHeldGainedAndLost) {
    RunObserver observer(GetEngine(), [] { return false; });
    ApplicationManager::AddCurrency("Soft", 120);
    ApplicationManager::RemoveCurrency("Soft", 20);
    observer.EndMinute();
    ApplicationManager::AddCurrency("Soft", 5);
    observer.EndMinute();
    // Gives "none" when the minute has no row, so a missing row fails the comparison instead of
    // reading past the end.
    const auto value = [&](std::string_view kind, std::size_t minute) {
        std::vector<std::string> values;
        for (const Row& row : RowsOf(observer, kind)) {
            if (row.name == "Soft") {
                values.push_back(row.value);
            }
        }
        return minute < values.size() ? values[minute] : "none";
    };
    // 120 added and 20 removed leave 100 held when the first minute closes.
    EXPECT_EQ(value("held", 0), "100");
    EXPECT_EQ(value("income", 0), "120");
    EXPECT_EQ(value("spent", 0), "20");
    // Held carries over, 100 + 5 = 105, while income and spent start again from zero; a minute
    // without spending still writes a "0" row.
    EXPECT_EQ(value("held", 1), "105");
    EXPECT_EQ(value("income", 1), "5");
    EXPECT_EQ(value("spent", 1), "0");
    EXPECT_FALSE(observer.Failed());
}

TEST_F(RunObserverTest, MoneyThatChangesUnheardOrWrapsBreaksAnInvariant) {
    {
        RunObserver observer(GetEngine(), [] { return false; });
        ApplicationManager::AddCurrency("Soft", 50);
        // Past the entry points: the ledger of the changes heard no longer adds up.
        ApplicationManager::datas().currencyDictionary().Set("Soft", 7);
        // The held amount is compared with the sum of heard changes here, at the minute's end: 7
        // against 50.
        observer.EndMinute();
        ASSERT_EQ(RowsOf(observer, "invariant").size(), 1u);
        EXPECT_EQ(RowsOf(observer, "invariant")[0].value,
                  "held 7 but the changes heard add up to 50");
        EXPECT_TRUE(observer.Failed());
    }
    {
        RunObserver observer(GetEngine(), [] { return false; });
        // Saturating at the top is no wrap.
        ApplicationManager::SetCurrency("Gem", std::numeric_limits<std::uint64_t>::max() - 5,
                                        FeedbackFlags::None);
        // This would pass the top by 5, so the amount has to stop at the maximum and no row may
        // appear.
        ApplicationManager::AddCurrency("Gem", 10);
        EXPECT_TRUE(RowsOf(observer, "invariant").empty());
        // An addition that came out wrapped.
        ApplicationManager::onCurrencyChange.Raise("Gem", 4);
        // The pair is what a wrapped sum would raise: max - 5 plus 10 is 4 modulo 2^64, and a
        // total of 4 after gaining 10 is impossible otherwise. No minute is ended in this block,
        // so the row must come from the events themselves.
        ApplicationManager::onCurrencyAdded.Raise("Gem", 10);
        ASSERT_EQ(RowsOf(observer, "invariant").size(), 1u);
        EXPECT_EQ(RowsOf(observer, "invariant")[0].name, "Gem");
    }
}

TEST_F(RunObserverTest, TenMinutesWithoutIncomeOrPurchaseWhileSomethingIsAffordableIsASoftLock) {
    // Captured by reference, so the test can make something affordable halfway through the run.
    bool affordable = false;
    RunObserver observer(GetEngine(), [&] { return affordable; });
    // Nothing to buy: a long wait is no soft-lock.
    for (int minute = 0; minute < 12; ++minute) {
        observer.EndMinute();
    }
    EXPECT_TRUE(RowsOf(observer, "soft_lock").empty());
    affordable = true;
    // Falls into the first minute of the loop below, which therefore does not count as idle.
    ApplicationManager::AddCurrency("Soft", 1);
    for (int minute = 0; minute < RunObserver::SoftLockMinutes; ++minute) {
        EXPECT_TRUE(RowsOf(observer, "soft_lock").empty()) << minute;
        observer.EndMinute();
    }
    // The minute with the income counts as progress; nine more are not yet ten.
    EXPECT_TRUE(RowsOf(observer, "soft_lock").empty());
    // The eleventh minute since the income is the tenth idle one, and the row's value is that
    // count.
    observer.EndMinute();
    ASSERT_EQ(RowsOf(observer, "soft_lock").size(), 1u);
    EXPECT_EQ(RowsOf(observer, "soft_lock")[0].value, "10");
    EXPECT_TRUE(observer.Failed());
    // One row per spell.
    observer.EndMinute();
    EXPECT_EQ(RowsOf(observer, "soft_lock").size(), 1u);
}

// Always has an ad; the test ends each one as it likes.
class ReadyAdAgent final : public AAdsAgent {
public:
    bool IsInterstitialReady(std::string_view, int) override { return true; }
    bool IsRewardedAdReady(std::string_view) override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}
    // Lets the test report the end of an ad, since showing one does nothing here and it would
    // otherwise stay open.
    void End(InterstitialEvent event) { ReportInterstitial(event); }

protected:
    void InitializeInternal() override { ReportInitialized(); }
    void ShowInterstitialInternal(std::string_view) override {}
    void ShowRewardedVideoInternal(std::string_view) override {}
};

// Not built on RunObserverTest, whose SetUp would create the application manager before the agent
// and the ad settings exist.
class RunObserverAdsTest : public Testing::GameFixture {};

TEST_F(RunObserverAdsTest, AdsAskedAndShownAreRowsWithTheirPlacement) {
    auto& agent = GetEngine().CreateGameObject("Agent").AddComponent<ReadyAdAgent>();
    CreateApplicationManager(
        [](GameConfig& c) {
            c.application.enableAds = true;
            c.ads.useInterstitial = true;
        },
        Engine::Handle<AAdsAgent>(&agent));
    Boot();
    RunObserver observer(GetEngine(), [] { return false; });
    ASSERT_TRUE(ApplicationManager::CanWatchInterstitial("I_after_trade"));
    agent.ShowInterstitial("I_after_trade", {});
    agent.End(InterstitialEvent::Closed);
    // This placement is shown straight on the agent without CanWatchInterstitial being called, and
    // it ends in Failed, so it must leave neither an asked nor a shown row.
    agent.ShowInterstitial("I_after_refill", {});
    agent.End(InterstitialEvent::Failed);
    std::vector<std::pair<std::string, std::string>> ads;
    for (const Row& row : observer.Rows()) {
        ads.emplace_back(row.kind, row.name);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ad_asked", "I_after_trade"}, {"ad_shown", "I_after_trade"}};
    EXPECT_EQ(ads, expected);
}

} // namespace
} // namespace Tovel::Sim
