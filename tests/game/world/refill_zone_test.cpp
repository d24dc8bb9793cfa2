/*
 * Raises a refill zone's enter and exit signals by hand and checks what leaving sets off: the stop
 * signal, an analytics event and a request for an ad. With an ad ready, the game must stay frozen
 * until the test ends the ad; with the ad refused, it must simply run on.
 */
#include "game/audio/sound_player.h"
#include "game/ui/processing_popup.h"
#include "game/world/player_trigger.h"
#include "game/world/water_source.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class RefillZoneTest : public Testing::GameScreensFixture {
protected:
    RefillZoneTest() {
        Engine::GameObject& zone = GetEngine().CreateGameObject("RefillZone");
        // Inactive until the trigger is assigned, so the behaviour has its reference when it goes
        // live.
        zone.SetActive(false);
        trigger = &zone.AddComponent<PlayerTrigger>();
        zone.AddComponent<RefillWaterBehaviour>().m_playerTrigger = trigger;
        zone.SetActive(true);
        m_connections += RefillWaterBehaviour::onStopRefillWater.Connect([this] { ++stops; });
    }
    // The popup may not exist, which counts as not busy.
    bool Busy() const {
        UI::ProcessingPopup* busy = ui->processingPopup();
        return busy != nullptr && busy->GetGameObject().IsActiveSelf();
    }

    PlayerTrigger* trigger = nullptr;
    int stops = 0;
    Engine::ConnectionList m_connections;
};

// Leaving the zone asks for the "IS_after_refill" interstitial through the scene manager, which
// freezes the game behind its busy overlay until the ad ends; "refill_end" is sent either way.
TEST_F(RefillZoneTest, LeavingAsksForTheInterstitialBehindTheCurtainAndReportsTheEnd) {
    struct Case {
        const char* name;
        bool adReady;
    };
    for (const Case c : {Case{"ad shown", true}, Case{"ad refused", false}}) {
        SCOPED_TRACE(c.name);
        agent->ready = c.adReady;
        // Both cases share one fixture, so the list is emptied and the counters are compared with
        // their values at the start of the round.
        agent->shown.clear();
        const int stopsBefore = stops;
        const int endsBefore = AnalyticsCount("refill_end");
        trigger->onTriggerEnter.Raise();
        trigger->onTriggerExit.Raise();
        EXPECT_EQ(stops, stopsBefore + 1);
        // Checked before the ad is ended, so the event must not wait for it.
        EXPECT_EQ(AnalyticsCount("refill_end"), endsBefore + 1);
        if (c.adReady) {
            ASSERT_EQ(agent->shown, std::vector<std::string>{"IS_after_refill"});
            EXPECT_TRUE(Busy());
            EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 0.0f);
            EXPECT_TRUE(static_cast<SilentSoundPlayer&>(Sounds::Player()).IsPaused());
            // The ad lasts until this call, which is what lets the checks above see the frozen
            // state.
            agent->EndInterstitial(InterstitialEvent::Closed);
        } else {
            EXPECT_TRUE(agent->shown.empty());
        }
        EXPECT_FALSE(Busy());
        EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 1.0f);
    }
}

} // namespace
} // namespace Tovel
