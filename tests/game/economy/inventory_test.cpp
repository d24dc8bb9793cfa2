/*
 * Checks the stores that hold currency amounts and the helper that paces spending. MakeInventory
 * prepares an inventory with its limits, and a Changes recorder on onCurrencyChange then shows how
 * often a change is told and with what amount. A plain Inventory keeps amounts in its own
 * dictionary, while PlayerInventory passes the same calls on to the money saved by
 * ApplicationManager and repeats its changes to listeners. IncrementalSpend is plain arithmetic
 * and needs no fixture.
 */
#include "game/audio/sound_player.h"
#include "game/economy/incremental_spend.h"
#include "game/economy/inventory.h"
#include "game/economy/player_inventory.h"
#include "tests/support/event_recorder.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <tuple>

namespace Tovel {
namespace {

using Changes = Testing::EventRecorder<const std::string&, std::uint64_t>;
constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();

class InventoryTest : public Testing::GameFixture {
protected:
    InventoryTest() {
        CreateApplicationManager();
        Boot();
    }

    // Limits are read when the inventory wakes, so they are set on an inactive object first.
    template <typename T = Inventory>
    T& MakeInventory(LimitType limit, std::vector<Currency> custom = {}) {
        Engine::GameObject& object = GetEngine().CreateGameObject("Holder");
        object.SetActive(false);
        T& inventory = object.AddComponent<T>();
        inventory.m_limit = limit;
        inventory.m_currenciesLimit = std::move(custom);
        object.SetActive(true);
        return inventory;
    }

    // Keeps the amounts in the order they were told and drops the currency names.
    static std::vector<std::uint64_t> Amounts(const Changes& changes) {
        std::vector<std::uint64_t> amounts;
        for (const auto& call : changes.Calls()) {
            amounts.push_back(std::get<1>(call));
        }
        return amounts;
    }
};

TEST_F(InventoryTest, GlobalLimitClampsEveryRegisteredCurrencyAndTellsTwice) {
    Inventory& inventory = MakeInventory(LimitType::GlobalLimitPerCurrency);
    // The global limit is written out as one entry for each known currency asset.
    EXPECT_EQ(inventory.currenciesLimit.size(),
              ApplicationManager::assets().currencyAssetDictionary.size());
    // Set before the recorder is attached, so this change isn't among the recorded ones.
    inventory.SetCurrency("Corn", 5, FeedbackFlags::None);
    Changes changes(inventory.onCurrencyChange);
    // 5 + 7 = 12 goes over the limit of 10. Both notices carry the clamped 10, so listeners never
    // see 12.
    inventory.AddCurrency("Corn", 7, FeedbackFlags::None);
    EXPECT_EQ(inventory.GetCurrency("Corn"), 10u);
    EXPECT_EQ(Amounts(changes), (std::vector<std::uint64_t>{10, 10}));
    // Equal to the limit stays, and tells once.
    changes.Clear();
    inventory.SetCurrency("Tomato", 10, FeedbackFlags::None);
    EXPECT_EQ(Amounts(changes), (std::vector<std::uint64_t>{10}));
}

TEST_F(InventoryTest, EventCountsOfAddsSetsAndRemoves) {
    Inventory& inventory = MakeInventory(LimitType::NoLimit);
    Changes changes(inventory.onCurrencyChange);
    inventory.AddCurrency("Soft", 4, FeedbackFlags::None); // first add: told twice
    EXPECT_EQ(Amounts(changes), (std::vector<std::uint64_t>{4, 4}));
    changes.Clear();
    inventory.AddCurrency("Soft", 3, FeedbackFlags::None);
    inventory.SetCurrency("Soft", 20, FeedbackFlags::None);
    inventory.RemoveCurrency("Soft", 5, FeedbackFlags::None);
    // One notice per change once the currency exists: 4 + 3 = 7, then set to 20, then 20 - 5 = 15.
    EXPECT_EQ(Amounts(changes), (std::vector<std::uint64_t>{7, 20, 15}));
}

TEST_F(InventoryTest, RemovalsFloorAtZeroAndAddsSaturate) {
    Inventory& inventory = MakeInventory(LimitType::NoLimit);
    inventory.SetCurrency("Soft", 3, FeedbackFlags::None);
    // Amounts are unsigned, so a plain 3 - 5 would wrap to a huge number instead of stopping at 0.
    inventory.RemoveCurrency("Soft", 5, FeedbackFlags::None);
    EXPECT_EQ(inventory.GetCurrency("Soft"), 0u);
    inventory.SetCurrency("Soft", 3, FeedbackFlags::None);
    inventory.RemoveCurrency("Soft", 3, FeedbackFlags::None);
    EXPECT_EQ(inventory.GetCurrency("Soft"), 0u);
    // Removing a currency that was never held creates its entry at 0.
    inventory.RemoveCurrency("Gem", 1, FeedbackFlags::None);
    EXPECT_TRUE(inventory.GetSaveDictionary().ContainsKey("Gem"));
    EXPECT_EQ(inventory.GetCurrency("Gem"), 0u);

    inventory.SetCurrency("Soft", Max - 1, FeedbackFlags::None);
    // A plain sum would wrap round to 3, so the add stops at the largest value.
    inventory.AddCurrency("Soft", 5, FeedbackFlags::None);
    EXPECT_EQ(inventory.GetCurrency("Soft"), Max);
}

// GetCurrency is not a pure read: asking for an unknown name leaves an entry of 0 that shows up in
// the save dictionary.
TEST_F(InventoryTest, ReadingAnUnknownCurrencyCreatesIt) {
    Inventory& inventory = MakeInventory(LimitType::NoLimit);
    EXPECT_EQ(inventory.GetCurrency("Corn"), 0u);
    EXPECT_TRUE(inventory.GetSaveDictionary().ContainsKey("Corn"));
}

TEST_F(InventoryTest, EmptyAndFullLookOnlyAtLimitedCurrencies) {
    Inventory& inventory =
        MakeInventory(LimitType::CustomLimitPerCurrency,
                      {{"Corn", 5}, {"Tomato", 3}, {"Corn", 4}}); // a later entry wins
    EXPECT_EQ(inventory.currenciesLimit.at("Corn"), 4u);
    inventory.SetCurrency("Tomato", 4, FeedbackFlags::None);
    EXPECT_EQ(inventory.GetCurrency("Tomato"), 3u);
    // True asks whether at least one limited currency qualifies, false whether all of them do.
    // Corn is at 0 of 4 and Tomato at 3 of 3, so one is empty and one is full, and each question
    // gets a yes for true and a no for false.
    EXPECT_TRUE(inventory.IsEmpty(true));
    EXPECT_FALSE(inventory.IsEmpty(false));
    EXPECT_TRUE(inventory.HasReachLimit(true));
    EXPECT_FALSE(inventory.HasReachLimit(false));
    EXPECT_TRUE(inventory.HasReachLimit("Tomato"));
    EXPECT_FALSE(inventory.HasReachLimit("Soft")); // no limit
    // Now both limited currencies are full. Soft has no limit and plays no part in the answer.
    inventory.SetCurrency("Corn", 4, FeedbackFlags::None);
    EXPECT_TRUE(inventory.HasReachLimit(false));
    EXPECT_FALSE(inventory.IsEmpty(true));
    inventory.SetCurrency("Soft", 1000, FeedbackFlags::None); // unlimited: never clamped
    EXPECT_EQ(inventory.GetCurrency("Soft"), 1000u);
}

TEST_F(InventoryTest, WithoutLimitsTheFlagTestsAreFalse) {
    Inventory& inventory = MakeInventory(LimitType::NoLimit);
    // With no limited currency to look at, even the question about all of them is answered false,
    // not true by default.
    for (const bool atLeastOne : {true, false}) {
        EXPECT_FALSE(inventory.IsEmpty(atLeastOne));
        EXPECT_FALSE(inventory.HasReachLimit(atLeastOne));
    }
    // The form that takes a name looks at the amount itself, so it works without limits.
    EXPECT_TRUE(inventory.IsEmpty("Corn"));
}

TEST_F(InventoryTest, FeedbackPlaysTheAskedSounds) {
    auto player = std::make_unique<SilentSoundPlayer>();
    // The reference is taken before ownership moves to Sounds, and the player is read through it
    // at the end.
    SilentSoundPlayer& sounds = *player;
    Sounds::SetPlayer(std::move(player));
    Inventory& inventory = MakeInventory(LimitType::NoLimit);
    inventory.AddCurrency("Soft", 1, FeedbackFlags::Sound | FeedbackFlags::Haptic);
    inventory.RemoveCurrency("Soft", 1, FeedbackFlags::Sound);
    inventory.SetCurrency("Soft", 1, FeedbackFlags::None);
    // Adding plays Collect and removing plays CurrencyReceived. The set with no flags adds nothing
    // to the list.
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"Collect", "CurrencyReceived"}));
}

TEST_F(InventoryTest, PlayerInventoryForwardsToTheSavedMoneyAndIsNeverClamped) {
    auto& inventory = MakeInventory<PlayerInventory>(LimitType::GlobalLimitPerCurrency);
    Changes changes(inventory.onCurrencyChange);
    inventory.AddCurrency("Soft", 25, FeedbackFlags::None);
    EXPECT_EQ(ApplicationManager::datas().GetCurrencyValue("Soft"), 25u);
    // 25 passes the limit of 10 that clamps a plain inventory, yet HasReachLimit still compares
    // against that limit.
    EXPECT_EQ(inventory.GetCurrency("Soft"), 25u);
    EXPECT_TRUE(inventory.HasReachLimit("Soft"));
    inventory.RemoveCurrency("Soft", 30, FeedbackFlags::None);
    EXPECT_EQ(inventory.GetCurrency("Soft"), 0u);
    // A change made elsewhere reaches the player's inventory listeners too.
    ApplicationManager::SetCurrency("Corn", 3, FeedbackFlags::None);
    // One notice for each change, even for the first add, which a plain inventory tells twice.
    EXPECT_EQ(Amounts(changes), (std::vector<std::uint64_t>{25, 0, 3}));
    // Its own store is never written.
    EXPECT_EQ(inventory.GetSaveDictionary().Count(), 0u);
}

TEST_F(InventoryTest, PlayerInventoryStopsListeningWhenDestroyed) {
    auto& inventory = MakeInventory<PlayerInventory>(LimitType::NoLimit);
    // Other listeners may be attached as well, so the test compares with this count instead of
    // expecting 0.
    const std::size_t before = ApplicationManager::onCurrencyChange.ListenerCount();
    Engine::Destroy(inventory.GetGameObject());
    // By the end of this step the object is gone. A listener left on this static event would be
    // called on a destroyed component.
    Step();
    EXPECT_EQ(ApplicationManager::onCurrencyChange.ListenerCount(), before - 1);
}

TEST(IncrementalSpendTest, PacesTowardsTheBaseAmount) {
    IncrementalSpend spend;
    spend.Init(100, 500, 1.0f, 0.25f);
    // At least 1 is spent even before the first step.
    EXPECT_EQ(spend.GetCurrentSpend(), 1u);
    spend.AddStep(1);
    // The figures fit an even share over 16 steps: 1 step gives 100 / 16 = 6.25, cut to 6, 8 steps
    // give 50 and 16 give 100.
    EXPECT_EQ(spend.GetCurrentSpend(), 6u);
    spend.AddStep(7);
    EXPECT_EQ(spend.GetCurrentSpend(), 50u);
    spend.AddStep(8);
    EXPECT_EQ(spend.GetCurrentSpend(), 100u);
    // Steps past the end don't push the spend over the base amount.
    spend.AddStep(100);
    EXPECT_EQ(spend.GetCurrentSpend(), 100u);
    spend.AddStep(0);
    spend.AddStep(-3);
    EXPECT_EQ(spend.GetCurrentSpend(), 100u);
}

TEST(IncrementalSpendTest, EdgeAmountsAndTimes) {
    IncrementalSpend zeroTarget;
    zeroTarget.Init(100, 0, 1.0f, 0.25f); // base amount 1
    zeroTarget.AddStep(16);
    EXPECT_EQ(zeroTarget.GetCurrentSpend(), 1u);

    IncrementalSpend noTime;
    // With no time to spread over, the spend stays at the minimum of 1.
    noTime.Init(100, 100, 0.0f, 0.25f);
    noTime.AddStep(5);
    EXPECT_EQ(noTime.GetCurrentSpend(), 1u);

    // A zero tick length would make an infinite or NaN number of steps.
    IncrementalSpend badTick;
    badTick.Init(100, 100, 1.0f, 0.0f);
    badTick.AddStep(3);
    EXPECT_EQ(badTick.GetCurrentSpend(), 1u) << "saturated: the steps are a tiny share";
    badTick.AddStep(1000);
    EXPECT_EQ(badTick.GetCurrentSpend(), 1u);
    IncrementalSpend nanTick;
    // Time and tick are both 0 here, and 0 / 0 is NaN where the case above divides 1 by 0 and gets
    // infinity. Neither may reach an integer conversion unchecked, as its result would be
    // undefined.
    nanTick.Init(100, 100, 0.0f, 0.0f);
    nanTick.AddStep(3);
    EXPECT_EQ(nanTick.GetCurrentSpend(), 1u);
}

} // namespace
} // namespace Tovel
