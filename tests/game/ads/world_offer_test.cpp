/*
 * Tests when a money offer may appear in the world and how long it stays there. RVEventManager
 * decides on the first with a clock that restarts whenever a condition is missing, and
 * OfferAdBehaviour handles the second by despawning an offer that nobody opened. A scripted ad
 * agent stands in for the network, and it must exist before the application manager, which is
 * given a handle to it.
 */
#include "game/ads/offer_ad_behaviour.h"
#include "game/ads/offer_ad_event.h"
#include "game/ads/rv_event_manager.h"
#include "game/prefabs/offer_prefab.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scripted_ad_agent.h"

#include <gtest/gtest.h>
#include <vector>

namespace Tovel {
namespace {

class WorldOfferTest : public Testing::GameFixture {
protected:
    void Start(float offerInterval) {
        m_agent = &GetEngine().CreateGameObject("Agent").AddComponent<Testing::ScriptedAdAgent>();
        CreateApplicationManager(
            [offerInterval](GameConfig& config) {
                config.application.enableAds = true;
                config.idleArcade.randomOfferTimeInterval = offerInterval;
            },
            Engine::Handle<AAdsAgent>(*m_agent));
        Boot();
    }
    float Now() { return static_cast<float>(GetTime().GetTime()); }

    Testing::ScriptedAdAgent* m_agent = nullptr;
};

// The offer clock runs from the manager's creation, and only while a video could be watched:
// one that is not ready holds it back, so the offer comes a full interval after it is.
TEST_F(WorldOfferTest, AnOfferMayComeAFullIntervalAfterEveryConditionHolds) {
    Start(60.0f);
    RVEventManager& manager = GetEngine().CreateGameObject("Offers").AddComponent<RVEventManager>();
    const float created = Now();
    // The rows run in order against one manager and depend on each other. The refusal at 100
    // seconds moves the start of the clock there, so 159 is one second short and 160 is allowed,
    // although 60 seconds since creation passed long before.
    struct Case {
        const char* name;
        float at;
        bool ready;
        bool allowed;
    };
    const Case cases[] = {
        {"one second before the interval", created + 59.0f, true, false},
        {"at the interval", created + 60.0f, true, true},
        {"one second after", created + 61.0f, true, true},
        {"no video ready: the clock restarts", created + 100.0f, false, false},
        {"one second before a full interval after", created + 159.0f, true, false},
        {"a full interval after the video came", created + 160.0f, true, true},
    };
    for (const Case& c : cases) {
        m_agent->ready = c.ready;
        EXPECT_EQ(manager.CanSpawnAdsBehaviour(c.at), c.allowed) << c.name;
    }
}

TEST_F(WorldOfferTest, OffersStayOffWithoutAdsOrWhenSwitchedOff) {
    Start(60.0f);
    RVEventManager& manager = GetEngine().CreateGameObject("Offers").AddComponent<RVEventManager>();
    const float later = Now() + 1000.0f;
    ApplicationManager::config().idleArcade.useRVEvent = false;
    EXPECT_FALSE(manager.CanSpawnAdsBehaviour(later));
    ApplicationManager::config().idleArcade.useRVEvent = true;
    // Asked at the same moment as the refused call before it, when no time has passed on the
    // restarted clock. A full 60 seconds later the offer is allowed again.
    EXPECT_FALSE(manager.CanSpawnAdsBehaviour(later)) << "the refusal restarted the clock";
    EXPECT_TRUE(manager.CanSpawnAdsBehaviour(later + 60.0f));
    GetPlatform().SetInternetReachable(false);
    EXPECT_FALSE(manager.CanSpawnAdsBehaviour(later + 1000.0f)) << "offline";
}

// Left alone, a pile goes after its 30 seconds; walked into, it waits for its popup however
// long that takes, and tells the game panel which offer it is.
TEST_F(WorldOfferTest, AnUntouchedOfferShrinksAwayAndAnOpenedOneWaits) {
    Start(60.0f);
    // The offer takes its amount from this price, and 101 comes out as 101 Soft. It has to be set
    // before the templates are instantiated, because the offers set themselves up from the saved
    // data.
    ApplicationManager::datas().savedDatas().highestTilePriceEncountered = 101;
    std::vector<IAdEvent*> opened;
    Engine::Connection c = AWorldAdBehaviour::onAdEventTriggered.Connect(
        [&](IAdEvent& event) { opened.push_back(&event); });
    Engine::GameObject& untouched = GetEngine().Instantiate(Prefabs::MoneyOfferTemplate("Soft"));
    Engine::GameObject& walkedInto = GetEngine().Instantiate(Prefabs::MoneyOfferTemplate("Soft"));
    // The plain reference dangles once the object has shrunk away, so the final check goes through
    // the handle, which then gives null.
    const Engine::Handle<Engine::GameObject> untouchedHandle(untouched);
    OfferAdBehaviour& offer = *walkedInto.GetComponent<OfferAdBehaviour>();
    ASSERT_NE(offer.offerEvent(), nullptr) << "set up once the game data are ready";
    EXPECT_EQ(offer.offerEvent()->GetAdCurrencyValue(), Currency("Soft", 101));
    offer.OnAdTriggered();
    // A second trigger, as when the player steps in again, must not announce the offer twice.
    offer.OnAdTriggered();
    EXPECT_EQ(opened, std::vector<IAdEvent*>{offer.offerEvent()}) << "opened once";
    // Time adds up to 29 seconds, then 30.1, when the pile is marked as despawned but its object
    // still exists, then 30.6, when the object is gone.
    Advance(29.0);
    EXPECT_FALSE(untouched.GetComponent<OfferAdBehaviour>()->isDespawned());
    Advance(1.1);
    EXPECT_TRUE(untouched.GetComponent<OfferAdBehaviour>()->isDespawned());
    Advance(0.5);
    EXPECT_EQ(untouchedHandle.Get(), nullptr) << "gone once it has shrunk";
    Advance(60.0);
    EXPECT_FALSE(offer.isDespawned()) << "an opened offer never times out";
}

} // namespace
} // namespace Tovel
