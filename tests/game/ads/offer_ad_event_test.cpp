/*
 * Checks how large a money offer is and how it is paid out. OfferValue scales a price by a float
 * multiplier and must give a usable amount for any input, and OfferAdEvent credits its amount and
 * then tells listeners through onRewardedBehaviour.
 */
#include "game/ads/offer_ad_event.h"
#include "game/data/currency_asset.h"
#include "tests/support/game_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Tovel {
namespace {

constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();

TEST(OfferValue, ScalesTheHighestPriceAndNeverWraps) {
    struct Case {
        const char* name;
        float multiplier;
        std::uint64_t highest;
        std::uint64_t value;
    };
    // 1.5 times 101 is 151.5, cut to 151. The largest amount has no exact float: it rounds up to 2
    // to the power 64, which no longer fits the integer, so even a multiplier of 1 needs the upper
    // limit. Negative and nan multipliers give 0.
    const Case cases[] = {
        {"one and a half of 101, cut to a whole amount", 1.5f, 101, 151},
        {"nothing met yet", 1.5f, 0, 0},
        {"a price beyond the largest amount once scaled", 2.0f, Max, Max},
        {"a float product above the largest amount", 1.0f, Max, Max},
        {"a negative multiplier", -1.0f, 500, 0},
        {"a multiplier that is not a number", std::nanf(""), 500, 0},
        {"an endless multiplier", std::numeric_limits<float>::infinity(), 500, Max},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OfferValue(c.multiplier, c.highest), c.value) << c.name;
    }
}

class OfferAdEventTest : public Testing::GameFixture {};

// The money offer asks for its video by its own placement, and taken with no pile in the world
// to fly from, credits the whole amount at once and takes the bills away.
TEST_F(OfferAdEventTest, PaysItsAmountToThePlayerWhenTaken) {
    CreateApplicationManager();
    Boot();
    const CurrencyAsset* soft = ApplicationManager::assets().GetCurrencyAsset("Soft");
    ASSERT_NE(soft, nullptr);
    OfferAdEvent offer;
    offer.Setup(1500, nullptr, soft);
    EXPECT_TRUE(offer.IsRewardedAdEvent());
    EXPECT_TRUE(offer.UseFreeRVSystem());
    EXPECT_EQ(offer.GetAdBtnEventName(), "RV_OfferAdEvent");
    EXPECT_EQ(offer.GetAdBtnText(), "CLAIM");
    EXPECT_EQ(offer.GetNoThanksBtnText(), "NO THANKS");
    EXPECT_EQ(offer.GetAdCurrencyValue(), Currency("Soft", 1500));
    int billsTaken = 0;
    auto connection = offer.onRewardedBehaviour.Connect([&] { ++billsTaken; });
    // Compared as a difference, so the test does not depend on how much money a new game starts
    // with.
    const std::uint64_t before = ApplicationManager::datas().GetCurrencyValue("Soft");
    offer.RewardedBehaviour();
    EXPECT_EQ(ApplicationManager::datas().GetCurrencyValue("Soft"), before + 1500);
    EXPECT_EQ(billsTaken, 1);
}

} // namespace
} // namespace Tovel
