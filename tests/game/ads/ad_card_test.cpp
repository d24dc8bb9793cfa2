#include "game/ads/ad_card.h"
#include "game/ads/editor_ad_agent.h"
#include "game/ads/mediation_ad_agent.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tovel {
namespace {

// A card over a fresh agent of the kind.
template <typename Agent>
class CardFixture : public Testing::EngineFixture {
protected:
    template <typename... Args>
    void Build(Args&&... args) {
        m_agent =
            &GetEngine().CreateGameObject("Ads").AddComponent<Agent>(std::forward<Args>(args)...);
        m_agent->Initialize({});
        m_card = &AdCard::Create(GetEngine().GetActiveScene(), *m_agent);
        Step();
    }

    // Asks for an ad of the kind; how it ends goes into `reported`.
    void AskForAd(AdKind kind, std::vector<std::string>& reported) {
        if (kind == AdKind::Rewarded) {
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
    }
    static std::string PlacementOf(AdKind kind) {
        return kind == AdKind::Rewarded ? "Placement: RV_UpgradePopup_GameUpgrade"
                                        : "Placement: I_after_trade";
    }

    Agent* m_agent = nullptr;
    AdCard* m_card = nullptr;
};

class AdCardTest : public CardFixture<MediationAdAgent> {
protected:
    void SetUp() override { Build(AdNetworkSettings{.latency = 0.0, .watchSeconds = 5.0}, 3u); }
};

class EditorAdCardTest : public CardFixture<EditorAdAgent> {
protected:
    void SetUp() override { Build(std::nullopt); }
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
        AskForAd(c.kind, reported);
        Step();
        ASSERT_TRUE(m_card->isShown());
        EXPECT_EQ(m_card->countdownText(), "5");
        EXPECT_FALSE(m_card->isCloseButtonShown()) << "no way out before the delay";
        EXPECT_FALSE(m_card->isSkipButtonShown()) << "a network's ad is never skipped";
        EXPECT_EQ(m_card->placementText(), PlacementOf(c.kind));
        double played = 1.0 / 60.0;
        if (c.closeAt) {
            Advance(*c.closeAt - played);
            played = *c.closeAt;
            EXPECT_EQ(m_card->isCloseButtonShown(), played >= MediationAdAgent::CloseButtonDelay);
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

// The editor agent's panels on the card: the placement line and the panel's own buttons (close,
// and skip on a rewarded video), no countdown, and a panel that waits for the player however long
// it takes. Only closing a rewarded panel brings the reward.
TEST_F(EditorAdCardTest, ShowsEachPanelWithItsButtonsUntilThePlayerPressesOne) {
    struct Case {
        const char* name;
        AdKind kind;
        bool skip; // the player presses skip rather than close
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"rewarded, closed", AdKind::Rewarded, false, {"rewarded", "closed"}},
        {"rewarded, skipped", AdKind::Rewarded, true, {"failed"}},
        {"interstitial, closed", AdKind::Interstitial, false, {"closed"}},
        {"interstitial, skip not offered", AdKind::Interstitial, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetTime().SetTimeScale(0.0f);
        std::vector<std::string> reported;
        AskForAd(c.kind, reported);
        Advance(0.4);
        EXPECT_FALSE(m_card->isShown()) << "the panel comes half a real second after the request";
        Advance(0.2);
        ASSERT_TRUE(m_card->isShown());
        EXPECT_EQ(m_card->placementText(), PlacementOf(c.kind));
        EXPECT_EQ(m_card->countdownText(), "");
        EXPECT_TRUE(m_card->isCloseButtonShown());
        EXPECT_EQ(m_card->isSkipButtonShown(), c.kind == AdKind::Rewarded);
        Advance(60.0);
        EXPECT_TRUE(m_card->isShown()) << "a panel waits for the player";
        EXPECT_TRUE(reported.empty());
        (c.skip ? m_card->skipButton() : m_card->closeButton())->onClick.Raise();
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(m_card->isShown(), reported.empty()) << "the card goes with the panel";
        if (m_card->isShown()) {
            m_card->OnClickClose();
        }
    }
}

} // namespace
} // namespace Tovel
