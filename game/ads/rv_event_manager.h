#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/math/vector.h"
#include "game/ads/a_world_ad_behaviour.h"

#include <optional>
#include <utility>
#include <vector>

namespace Tovel {

struct CurrencyAsset;

// Places rewarded offers on the ground near the player from time to time: one at a time, only
// while a rewarded video could be watched, never while the player works a task. The offer clock
// runs only while every condition holds, so an offer comes a full interval after they all do.
class RVEventManager : public Engine::Component {
public:
    // The placement whose readiness lets offers appear.
    static constexpr const char* ReadinessPlacement = "RV_WinPanel_GaugeMultiplyReward";

    // A kind of offer: its template (an AWorldAdBehaviour at the root), how likely it is, the
    // room it needs free of obstacles and how far from characters it must lie.
    struct OfferKind {
        Engine::Template offerTemplate;
        float spawnChance = 1.0f;
        float spawnRadiusNeeded = 1.0f;
        float minDistanceFromPlayer = 3.0f;
    };

    explicit RVEventManager(std::vector<OfferKind> adsBehaviours = {})
        : m_adsBehaviours(std::move(adsBehaviours)) {}

    // ---- Authored ----
    std::vector<OfferKind> m_adsBehaviours;
    // The currency whose amount unlocks offers; none unlocks them at once.
    const CurrencyAsset* m_currencyToWatch = nullptr;
    float m_checkSpawnInterval = 0.1f;

    AWorldAdBehaviour* lastAdBehaviour() const { return m_lastAdBehaviour.Get(); }
    float globalSpawnInterval() const { return m_globalSpawnInterval; }

    bool CanSpawnAdsBehaviour(float t);
    bool HasEnoughTiles() const;
    bool TrySpawnAdsBehaviour(float t);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResetClock();
    const OfferKind* ChooseKind();
    std::optional<Engine::Vector3> ChoosePlace(const OfferKind& kind, Engine::Vector3 around) const;

    float m_lastAdBehaviourSpawnTimestamp = 0.0f;
    float m_totalAdBehaviourChance = 0.0f;
    float m_lastTimeCheckSpawn = 0.0f;
    float m_lastSpawn = 0.0f;
    float m_globalSpawnInterval = 0.0f;
    Engine::Handle<AWorldAdBehaviour> m_lastAdBehaviour;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel
