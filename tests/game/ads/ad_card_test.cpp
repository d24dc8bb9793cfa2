#include "game/ads/ad_card.h"
#include "game/ads/mediation_ad_agent.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Tovel {
namespace {

class AdCardTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        m_agent = &GetEngine().CreateGameObject("Ads").AddComponent<MediationAdAgent>(
            AdNetworkSettings{.latency = 0.0, .watchSeconds = 5.0}, 3);
        m_agent->Initialize({});
        m_card = &AdCard::Create(GetEngine().GetActiveScene(), *m_agent);
        Step();
    }

    MediationAdAgent* m_agent = nullptr;
    AdCard* m_card = nullptr;
};

// The card follows the ad on real time, even with the game frozen behind it: a countdown, a
// close button only after its delay, and a reward only for an ad played to its end.
TEST_F(AdCardTest, CountsDownAndRewardsOnlyAVideoWatchedToTheEnd) {
    struct Case {
        const char* name;
        AdKind kind;
        std::optional<double> closeAt; // real seconds after the show, if the player closes
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"rewarded, watched through", AdKind::Rewarded, std::nullopt, {"rewarded"}},
        {"rewarded, close tapped before the button shows", AdKind::Rewarded, 0.2, {"rewarded"}},
        {"rewarded, closed after a second", AdKind::Rewarded, 1.0, {"closed"}},
        {"interstitial, watched through", AdKind::Interstitial, std::nullopt, {"closed"}},
        {"interstitial, closed after a second", AdKind::Interstitial, 1.0, {"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetTime().SetTimeScale(0.0f);
        std::vector<std::string> reported;
        if (c.kind == AdKind::Rewarded) {
            m_agent->ShowRewardedVideo("RV_UpgradePopup_GameUpgrade", [&](RewardedVideoEvent e) {
                reported.push_back(e == RewardedVideoEvent::Rewarded ? "rewarded"
                                   : e == RewardedVideoEvent::Closed ? "closed"
                                                                     : "failed");
            });
        } else {
            m_agent->ShowInterstitial("I_after_trade", [&](InterstitialEvent e) {
                reported.push_back(e == InterstitialEvent::Closed ? "closed" : "failed");
            });
        }
        Step();
        ASSERT_TRUE(m_card->isShown());
        EXPECT_EQ(m_card->countdownText(), "5");
        EXPECT_FALSE(m_card->isCloseButtonShown()) << "no way out before the delay";
        double played = 1.0 / 60.0;
        if (c.closeAt) {
            Advance(*c.closeAt - played);
            played = *c.closeAt;
            EXPECT_EQ(m_card->isCloseButtonShown(), played >= AdCard::CloseButtonDelay);
            m_card->OnClickClose();
        }
        Advance(4.8 - played);
        if (reported.empty()) {
            EXPECT_TRUE(m_card->isShown());
            EXPECT_TRUE(m_card->isCloseButtonShown());
            EXPECT_EQ(m_card->countdownText(), "1");
        }
        Advance(0.3);
        EXPECT_EQ(reported, c.reported);
        EXPECT_FALSE(m_card->isShown()) << "the card goes with the ad";
        // The next ad of the kind is loaded at once on this network.
        Step();
    }
}

} // namespace
} // namespace Tovel
