/*
 * Runs a timer that now and then drops one weighted-random offer on the ground near the player.
 * Update throttles the attempts, TrySpawnAdsBehaviour makes one, and CanSpawnAdsBehaviour,
 * ChooseKind and ChoosePlace can each turn it down. Two timestamps, moved together, hold the time
 * of the last spawn, reset or refusal. Which step refuses matters: a failed condition restarts the
 * wait, while a bad spot leaves it alone and is soon tried again.
 */
#include "game/ads/rv_event_manager.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"
#include "game/ads/a_world_ad_behaviour.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_movement.h"
#include "game/data/currency_asset.h"
#include "game/data/game_datas.h"
#include "game/world/level.h"

#include <vector>

namespace Tovel {

namespace {

// The ray that finds the ground starts this high above the player and reaches this far down.
constexpr float RayHeight = 50.0f;
constexpr float RayLength = 100.0f;
// How far from the player, on each ground axis, an offer may land.
constexpr float Scatter = 2.0f;

float Clock() {
    return static_cast<float>(Engine::Engine::Current().GetTime().GetTime());
}

} // namespace

void RVEventManager::Awake() {
    // Summed once here, so the kinds and their chances must be in place before Awake; ChooseKind
    // draws against this total.
    m_totalAdBehaviourChance = 0.0f;
    for (const OfferKind& kind : m_adsBehaviours) {
        m_totalAdBehaviourChance += kind.spawnChance;
    }
    ResetClock();
    // A new level or a teleport starts the wait afresh, so no offer pops up right on arrival.
    m_connections += GameManager::onLevelLoaded.Connect([this] { ResetClock(); });
    m_connections +=
        PlayerCharacterMovement::onPlayerTeleport.Connect([this](Engine::Vector3) { ResetClock(); });
}

void RVEventManager::OnDestroy() {
    // The connected lambdas capture this, so they must not outlive the component.
    m_connections.Clear();
}

void RVEventManager::ResetClock() {
    m_lastAdBehaviourSpawnTimestamp = Clock();
    m_lastSpawn = m_lastAdBehaviourSpawnTimestamp;
}

void RVEventManager::Update() {
    const float t = Clock();
    if (t - m_lastTimeCheckSpawn <= m_checkSpawnInterval ||
        t - m_lastSpawn <= m_globalSpawnInterval) {
        return;
    }
    // Zero means the interval has not been read yet. It is set once the application is ready, to
    // half the offer interval: 60 seconds give 30. Until then the method returns without spawning.
    if (m_globalSpawnInterval <= 0.0f) {
        if (ApplicationManager::isInitialized()) {
            m_globalSpawnInterval =
                ApplicationManager::config().idleArcade.randomOfferTimeInterval * 0.5f;
        }
        return;
    }
    if (TrySpawnAdsBehaviour(t)) {
        m_lastAdBehaviourSpawnTimestamp = t;
        m_lastSpawn = t;
    }
    // A failed attempt moves just this check time, so the next one follows after
    // m_checkSpawnInterval, with new random draws.
    m_lastTimeCheckSpawn = t;
}

bool RVEventManager::HasEnoughTiles() const {
    if (m_currencyToWatch == nullptr) {
        return true;
    }
    const GameDatas& datas = ApplicationManager::datas();
    const int needed = ApplicationManager::config().ads.numEventsBeforeFirstInterstitial;
    // Compared as unsigned amounts: a negative setting asks for nothing.
    const std::uint64_t threshold = needed > 0 ? static_cast<std::uint64_t>(needed) : 0;
    // Either condition is enough: with a setting of 3, an amount of 2 fails in world 0 but passes
    // in world 1.
    return datas.GetCurrencyValue(m_currencyToWatch->name) >= threshold ||
           datas.currentWorldIndex() > 0;
}

// Not a pure query: when a condition fails it restarts both timestamps at t. A living offer counts
// as such a failure, so the wait for the next one restarts while it exists. With an interval of 60
// seconds, a refusal at 30 puts off the next check from Update until after 60 and the next offer
// until at least 90.
bool RVEventManager::CanSpawnAdsBehaviour(float t) {
    const bool allowed = ApplicationManager::isInitialized() &&
                         ApplicationManager::config().idleArcade.useRVEvent &&
                         m_lastAdBehaviour.Get() == nullptr && HasEnoughTiles() &&
                         ApplicationManager::CanWatchRewardedVideo(ReadinessPlacement);
    if (!allowed) {
        m_lastAdBehaviourSpawnTimestamp = t;
        m_lastSpawn = t;
        return false;
    }
    return t - m_lastAdBehaviourSpawnTimestamp >=
               ApplicationManager::config().idleArcade.randomOfferTimeInterval &&
           t - m_lastSpawn > m_globalSpawnInterval;
}

const RVEventManager::OfferKind* RVEventManager::ChooseKind() {
    if (m_adsBehaviours.empty()) {
        return nullptr;
    }
    // Picks by running sum: chances 1 and 3 total 4, so a draw of 2.5 passes over the first kind
    // (sum 1) and takes the second (sum 4). The strict comparison keeps a kind of chance 0 from
    // winning on a draw of 0; a draw equal to the total falls through to the last kind.
    const float r = GetEngine().GetRandom().Range(0.0f, m_totalAdBehaviourChance);
    float sum = 0.0f;
    for (const OfferKind& kind : m_adsBehaviours) {
        sum += kind.spawnChance;
        if (sum > r) {
            return &kind;
        }
    }
    return &m_adsBehaviours.back();
}

std::optional<Engine::Vector3> RVEventManager::ChoosePlace(const OfferKind& kind,
                                                           Engine::Vector3 around) const {
    Engine::Random& random = GetEngine().GetRandom();
    // Starting above the player lets the ray meet ground higher or lower than the player's own: at
    // height 3 it runs from 53 down to -47.
    const Engine::Vector3 origin{around.x + random.Range(-Scatter, Scatter), around.y + RayHeight,
                                 around.z + random.Range(-Scatter, Scatter)};
    const GameConfig& config = ApplicationManager::config();
    const std::optional<Engine::ColliderHit> hit = Engine::Physics::Raycast(
        origin, Engine::Vector3{0.0f, -1.0f, 0.0f}, RayLength,
        Engine::LayerMask{config.game.terrainCollisionLayer}, Engine::QueryTriggers::Ignore);
    if (!hit) {
        return std::nullopt;
    }
    std::vector<Engine::Collider*> found;
    // Both spheres are centred on the ground point, and a single overlap in either rejects the
    // place. Triggers are ignored, as they are by the ray.
    if (Engine::Physics::OverlapSphere(hit->point, kind.spawnRadiusNeeded, found,
                                       Engine::LayerMask{config.idleArcade.RVEventAvoidLayer},
                                       Engine::QueryTriggers::Ignore) > 0 ||
        Engine::Physics::OverlapSphere(hit->point, kind.minDistanceFromPlayer, found,
                                       Engine::LayerMask{config.game.charactersLayer},
                                       Engine::QueryTriggers::Ignore) > 0) {
        return std::nullopt;
    }
    return hit->point;
}

bool RVEventManager::TrySpawnAdsBehaviour(float t) {
    Character* player = GameManager::player();
    // The condition check comes first so that it can restart the timestamps even without a player.
    // A player busy with a task blocks the spawn but does not restart the wait.
    if (!CanSpawnAdsBehaviour(t) || player == nullptr || player->isInTask()) {
        return false;
    }
    const OfferKind* kind = ChooseKind();
    Level* level = Level::current();
    if (kind == nullptr || !kind->offerTemplate || level == nullptr) {
        return false;
    }
    const std::optional<Engine::Vector3> place =
        ChoosePlace(*kind, player->GetTransform().GetPosition());
    if (!place) {
        return false;
    }
    Engine::GameObject& offer =
        GetEngine().Instantiate(kind->offerTemplate, &level->GetGameObject());
    offer.GetTransform().SetPosition(*place);
    AWorldAdBehaviour* behaviour = offer.GetComponent<AWorldAdBehaviour>();
    // CanSpawn belongs to the offer's own component, so the offer has to be instantiated and
    // placed before it can be asked; a refusal destroys it again.
    if (behaviour == nullptr || !behaviour->CanSpawn()) {
        Engine::Destroy(offer);
        return false;
    }
    m_lastAdBehaviour = behaviour;
    return true;
}

} // namespace Tovel
