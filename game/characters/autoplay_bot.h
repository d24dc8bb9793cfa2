#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

#include <optional>
#include <string>
#include <vector>

namespace Tovel {

class AInteractBehaviour;
class InteractArea;
class InteractPopup;
class OfferAdBehaviour;
class Plant;
class TaskBehaviour;
class TradeBehaviour;
class UpgradeAsset;

// A player that plays by itself (--autoplay): it steers the on-screen joystick through the
// input system, exactly as a script would. Between errands it walks to the nearest plant it can
// water within the hose's reach, holds still while the jet waters it, and goes back to the
// refill zone when the reserve runs dry, staying there until it is full again. Bloomed plants
// are watered again for bonus blooms once their rest is over.
//
// Errands come first: a task spot that is ready is worked until it is done, and once the goods
// carried are worth a trip (or nothing else is to be done at the spots) they are sold at the
// post paying the currency its next upgrade needs (else the one the player has least of). A
// plant or spot it cannot get to in a while is left alone for some seconds. A collectible or a
// choice giver close by comes before them: the bot steps in, takes the collectible, or the
// giver's free option.
//
// Upgrades: while unbloomed plants lie beyond the hose's reach the pipe comes first; otherwise
// the cheapest upgrade of each currency is next. Once one is affordable the bot steps on the
// upgrade pad and, when the popup is asked for, buys through the same purchase path as the
// popup's rows. When every plant has bloomed (or the reachable ones have and the pipe is at its
// last level) and the next-world pad is open, it walks there and travels.
//
// With ads on, the bot takes rewarded offers when a video is there: the next upgrade it cannot
// yet afford (through the popup row's video button) and a choice's rewarded option, at most one
// every four minutes (each video restarts the clock of the world offers), and every money offer
// lying close by, which it walks into and claims (free the first time; with no video to watch it
// refuses once it may).
//
// The consent question at first start is accepted as soon as it is asked, as most players do,
// so the card does not stay over the game for the whole run.
class AutoplayBot : public Engine::Component {
public:
    // Goods carried before a trip to a trading post is worth it while tasks are ready.
    static constexpr unsigned long long SellThreshold = 30;
    // How far the bot goes out of its way for a collectible or a choice giver.
    static constexpr float DetourDistance = 9.0f;
    // Game seconds from one rewarded video the bot asks for to the next.
    static constexpr double RewardedVideoSeconds = 240.0;

    // The direction given to the joystick this frame; none while it is released.
    std::optional<Engine::Vector2> steering() const { return m_steering; }
    Plant* target() const;
    TaskBehaviour* task() const;
    TradeBehaviour* post() const;
    InteractArea* pad() const;
    OfferAdBehaviour* offer() const;
    // The most helpful upgrade to buy next, affordable or not; null when nothing is left.
    const UpgradeAsset* NextUpgrade() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Skipped {
        Engine::Handle<Engine::Component> spot;
        double until = 0.0;
    };

    Plant* ChooseTarget(Engine::Vector3 playerPosition, float reach) const;
    TaskBehaviour* ChooseTask(Engine::Vector3 playerPosition) const;
    TradeBehaviour* ChoosePost(Engine::Vector3 playerPosition) const;
    // The level's pad of that kind, when open and reachable.
    InteractArea* FindPad(bool nextWorld) const;
    // Upgrades worth buying now, best first: one per currency.
    std::vector<const UpgradeAsset*> WantedUpgrades() const;
    // The currency the next sale should earn; empty when every wanted upgrade is affordable.
    std::string NeededCurrency() const;
    // Unbloomed plants lie beyond what the hose reaches.
    bool PlantsOutOfReach() const;
    bool WorldDone() const;
    // Buys what is wanted and affordable from the list the pad offered.
    void BuyFromPad(const std::vector<const UpgradeAsset*>& offered);
    // Picks a task or a post to go to, if one is worth it now.
    void ChooseErrand(Engine::Vector3 playerPosition);
    // False once the errand is over (or given up).
    bool RunErrand(Engine::Vector3 playerPosition);
    // Worked by a character that does not step aside for the player.
    static bool TakenByOther(const TaskBehaviour& task);
    // Within the hose's leash of the rope start, counting the zone's radius.
    bool Reachable(const Engine::Component& zone) const;
    bool IsSkipped(const Engine::Component& spot) const;
    void Skip(Engine::Component& spot);
    void ResetProgress();
    void ClearErrand();
    // A collectible not yet taken or a giver that offers a choice.
    static bool Wanted(const AInteractBehaviour& spot);
    // The nearest wanted interaction spot within DetourDistance and reach.
    AInteractBehaviour* ChooseInteractSpot(Engine::Vector3 playerPosition) const;
    static InteractPopup* FindInteractPopup();
    // Accepts the consent question while its card is up.
    static void AnswerConsent();
    // Takes a collectible or a choice's free option once the popup accepts touches.
    void AnswerInteractPopup();
    // A rewarded video may be asked for now, for the placement.
    bool VideoWanted(const std::string& placement) const;
    // The upgrade a video would buy now; null when none.
    const UpgradeAsset* VideoUpgrade() const;
    // Presses the video button of the upgrade's row once the popup accepts touches; true once
    // pressed.
    bool WatchUpgradeVideo(const UpgradeAsset& upgrade);
    // The world's money offer within DetourDistance and reach, not yet opened.
    OfferAdBehaviour* ChooseOffer(Engine::Vector3 playerPosition) const;
    // Takes the open ad popup's offer, or refuses it when no video can be had.
    void AnswerAdPopup();
    // Records how close the player got; true when it has not got closer in a while.
    bool Stuck(float distance);
    // Walks towards the point, releasing the joystick within stopDistance; the distance left.
    float SteerTowards(Engine::Vector3 playerPosition, Engine::Vector3 point, float stopDistance);
    void Steer(std::optional<Engine::Vector2> direction);

    Engine::Handle<Plant> m_target;
    Engine::Handle<TaskBehaviour> m_task;
    Engine::Handle<TradeBehaviour> m_post;
    Engine::Handle<InteractArea> m_pad;
    Engine::Handle<AInteractBehaviour> m_interactSpot;
    Engine::Handle<OfferAdBehaviour> m_offer;
    Engine::Connection m_popupConnection;
    // The upgrade pad asked for its popup since the bot stepped on it.
    bool m_padServed = false;
    // The bot went to the pad for a video, not yet asked for.
    bool m_padForVideo = false;
    double m_nextVideoAt = 0.0;
    bool m_refilling = false;
    // The errand's start, to give up on one that never ends.
    double m_errandSince = 0.0;
    double m_nextErrandCheck = 0.0;
    double m_wateringUntil = 0.0;
    bool m_sellingRound = false;
    double m_targetSince = 0.0;
    float m_bestDistance = 0.0f;
    std::vector<Skipped> m_skipped;
    std::optional<Engine::Vector2> m_steering;
};

} // namespace Tovel
