/*
 * Runs the hose's water reserve, jet and watering volume, the refill zone, and small components
 * that display or link things. Each frame WaterSource::Update fills or drains the reserve through
 * SetWaterAmount, which clamps it, switches the jet and raises the event WaterDisplay listens to.
 * RefillWaterBehaviour turns its player trigger into static events that set or clear the refilling
 * flag, while WateringVolume passes contacts on to plants. Upgrade values are applied in Init at
 * level load and again when a matching upgrade is done.
 */
#include "game/world/water_source.h"

#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "game/analytics/analytics_manager.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_skin.h"
#include "game/data/upgrade_asset.h"
#include "game/world/level.h"
#include "game/world/plant.h"

#include <algorithm>
#include <cmath>

namespace Tovel {

namespace {

// The level is looked up on each call, so a result kept by the caller goes stale at the next
// upgrade.
float UpgradeValue(const UpgradeAsset& upgrade) {
    return upgrade.GetUpgradeTotalValueFromProgress(
        upgrade.UpgradeLevel(ApplicationManager::datas()));
}

// The cast gives null both without a player and for a character of another type, so callers need
// only one check.
Engine::GameObject* PlayerHand() {
    const auto* player = dynamic_cast<const PlayerCharacter*>(GameManager::player());
    return player != nullptr ? player->hoseHandTransform.Get() : nullptr;
}

} // namespace

WaterSource* WaterSource::Current() {
    return s_current.Get();
}

void WaterSource::Awake() {
    // The source that woke last becomes Current(), which OnUpgradeDone compares itself with.
    s_current = this;
    m_connections += GameManager::onLevelLoaded.Connect([this] { Init(); });
    m_connections += RefillWaterBehaviour::onStartRefillWater.Connect([this] { StartRefill(); });
    m_connections += RefillWaterBehaviour::onStopRefillWater.Connect([this] { StopRefill(); });
    m_connections += UpgradeAsset::onUpgradeDone.Connect(
        [this](const std::string& name) { OnUpgradeDone(name); });
}

void WaterSource::OnDestroy() {
    // The callbacks capture this, so they must not outlive the source.
    m_connections.Clear();
}

Engine::Vector3 WaterSource::ropeStartPosition() const {
    const Engine::GameObject* start = ropeStartTransform.Get();
    return start != nullptr ? start->GetTransform().GetPosition() : GetTransform().GetPosition();
}

Engine::Vector3 WaterSource::refillCenter() const {
    const Engine::GameObject* zone = m_refillZone.Get();
    return zone != nullptr ? zone->GetTransform().GetPosition() : ropeStartPosition();
}

Engine::GameObject* WaterSource::ropeEndTransform() const {
    Character* player = GameManager::player();
    return player != nullptr ? &player->GetGameObject() : nullptr;
}

float WaterSource::GetWaterPlayerSqrDistance() const {
    const Engine::GameObject* end = ropeEndTransform();
    if (end == nullptr) {
        // Without a player the distance counts as zero, which leaves the hue in Update at its near
        // end.
        return 0.0f;
    }
    return (end->GetTransform().GetPosition() - ropeStartPosition()).SqrMagnitude();
}

float WaterSource::stretchScale() const {
    const Engine::HoseRope* hose = m_hose.Get();
    return hose != nullptr ? hose->GetStretchScale() : 1.0f;
}

// The upgrades come first so that the rope is reset with its new stretch scale and both targets in
// place. UpdateMaxWaterAmount also fills the reserve, so a level that has that upgrade starts with
// full water.
void WaterSource::Init() {
    UpdatePipeSize();
    UpdateWateringSize();
    UpdateMaxWaterAmount();
    if (Engine::HoseRope* hose = m_hose.Get()) {
        if (Engine::GameObject* start = ropeStartTransform.Get()) {
            hose->SetStartTarget(&start->GetTransform());
        }
        if (Engine::GameObject* hand = PlayerHand()) {
            hose->SetEndTarget(&hand->GetTransform());
        }
        hose->ResetRope();
    }
    FollowHand();
    // The player's right hand grips the nozzle.
    if (Character* player = GameManager::player()) {
        if (CharacterSkin* skin = player->skin()) {
            skin->rightHandTarget = m_rightHandIKTarget;
            skin->hasIK = true;
        }
    }
}

void WaterSource::StopJet() {
    // A bulge equal to the base thickness, at zero speed, leaves no visible pumping.
    m_pump = {0.0f, m_pumpBaseThickness, m_pumpBaseThickness};
    if (Engine::ParticleSystemComponent* jet = m_waterPS.Get()) {
        jet->Stop();
    }
}

void WaterSource::PlayJet() {
    Engine::ParticleSystemComponent* jet = m_waterPS.Get();
    // SetWaterAmount comes here every frame while water drains, so a jet already playing is left
    // alone rather than started again.
    if (jet == nullptr || jet->IsPlaying()) {
        return;
    }
    m_pump = {PumpSpeed, m_pumpBaseThickness, m_pumpBulgeThickness};
    jet->Play();
}

void WaterSource::SetWaterAmount(float value) {
    // The inner max keeps the upper bound from falling below the lower one if the capacity is
    // negative.
    m_waterAmount = Engine::Maths::Clamp(value, 0.0f, std::max(0.0f, maxWaterAmount));
    // Refilling keeps the jet off even with water in reserve; after StopRefill, the next Update
    // drains a little and this same test starts the jet again.
    if (m_waterAmount <= 0.0f || m_refilling) {
        StopJet();
    } else {
        PlayJet();
    }
    onWaterAmountUpdated.Raise(m_waterAmount, maxWaterAmount);
}

void WaterSource::Update() {
    const float dt = GetTime().GetDeltaTime();
    if (m_refilling) {
        // The step scales with capacity, so empty to full takes refillTime whatever the capacity:
        // with 30 units and 5 seconds, a 0.1 second frame adds 0.6.
        const float refillTime = ApplicationManager::config().game.timeToRefillWater;
        // A zero refill time fills at once rather than dividing by zero.
        SetWaterAmount(refillTime > 0.0f ? m_waterAmount + maxWaterAmount * dt / refillTime
                                         : maxWaterAmount);
    } else if (m_waterAmount > 0.0f) {
        // One unit goes per second, so 30 units spray for 30 seconds. The clamp ends the drain at
        // exactly zero, and that last call stops the jet.
        SetWaterAmount(m_waterAmount - dt);
    }
    // Both distances are squared, so the hue shifts slowly near the source: at half the reach the
    // ratio is 0.25 and the hue 0.975.
    const float ratio =
        sqrMaxRopeDistance > 0.0f ? GetWaterPlayerSqrDistance() / sqrMaxRopeDistance : 0.0f;
    m_materialInstance.hueShift = Engine::Maths::Lerp(1.0f, 0.9f, ratio);
    if (Engine::HoseRope* hose = m_hose.Get()) {
        hose->hueShift = m_materialInstance.hueShift;
    }
}

void WaterSource::FixedUpdate() {
    FollowHand();
}

void WaterSource::LateUpdate() {
    FollowHand();
}

void WaterSource::FollowHand() {
    const Engine::GameObject* hand = PlayerHand();
    Engine::SphereCollider* watering = m_wateringCollider.Get();
    if (hand == nullptr || watering == nullptr) {
        return;
    }
    Engine::Transform& nozzle = watering->GetTransform();
    // The rotation matters as much as the position: the watering sphere's centre is offset along
    // local z, so it would not swing round with the hand otherwise.
    nozzle.SetPosition(hand->GetTransform().GetPosition());
    nozzle.SetRotation(hand->GetTransform().GetRotation());
}

void WaterSource::OnWateringStay(Engine::Collider& other) {
    // The negated comparison also rejects a NaN reserve.
    if (!(m_waterAmount > 0.0f) || m_refilling) {
        return;
    }
    if (Plant* plant = other.GetGameObject().GetComponent<Plant>()) {
        plant->Watering();
    }
}

void WaterSource::UpdatePipeSize() {
    const UpgradeAsset* pipe = Level::pipeSizeUpgradeAsset();
    // Without this upgrade the reach and stretch keep the values they had.
    if (pipe == nullptr) {
        return;
    }
    const float r = UpgradeValue(*pipe);
    maxRopeDistance = r;
    sqrMaxRopeDistance = r * r;
    if (Engine::HoseRope* hose = m_hose.Get()) {
        const float r2 = r * r;
        // A reach of 10 gives 1.6595 - 0.1977 + 0.701882, about 2.16. The curve climbs up to a
        // reach of about 20.5 and falls beyond it, so check it before allowing longer hoses.
        hose->SetStretchScale(0.016595f * r2 - 1.977e-5f * r2 * r2 + 0.701882f);
    }
}

void WaterSource::UpdateWateringSize() {
    const UpgradeAsset* watering = Level::wateringSizeUpgradeAsset();
    if (watering == nullptr) {
        return;
    }
    const float s = UpgradeValue(*watering);
    if (Engine::SphereCollider* sphere = m_wateringCollider.Get()) {
        sphere->SetRadius(s);
        // Moving the centre forward by its own radius makes the sphere start level with the nozzle
        // and grow only forwards: with s = 1.5 it spans local z from 0 to 3.
        sphere->SetCenter({0.0f, sphere->GetCenter().y, s});
    }
    // The share of upgrade levels reached drives both particle effects: level 3 of 10 gives 0.3,
    // so the jet emits 13.9 per second. The casts avoid an integer division that would give 0
    // below the top level.
    const float t =
        watering->maxUpgradeLevel > 0
            ? Engine::Maths::Clamp01(
                  static_cast<float>(watering->UpgradeLevel(ApplicationManager::datas())) /
                  static_cast<float>(watering->maxUpgradeLevel))
            : 0.0f;
    if (Engine::ParticleSystemComponent* jet = m_waterPS.Get()) {
        Engine::ParticleSystem& system = jet->GetParticleSystem();
        system.main.startSpeed = Engine::Maths::Lerp(-2.2f, -3.0f, t);
        system.emission.rateOverTime = Engine::Maths::Lerp(7.0f, 30.0f, t);
        system.shape.angle = Engine::Maths::Lerp(10.0f, 30.0f, t);
        system.shape.radius = Engine::Maths::Lerp(0.02f, 0.06f, t);
    }
    if (Engine::ParticleSystemComponent* drip = m_waterDripPS.Get()) {
        Engine::ParticleSystem& system = drip->GetParticleSystem();
        system.main.startSpeed = Engine::Maths::Lerp(5.0f, 8.0f, t);
        system.main.startLifetime = Engine::Maths::Lerp(0.2f, 0.25f, t);
        system.main.startSize = Engine::Maths::Lerp(0.06f, 0.1f, t);
        system.emission.rateOverTime = Engine::Maths::Lerp(100.0f, 200.0f, t);
        // Angle and radius use the same ranges as the jet, so both effects widen together.
        system.shape.angle = Engine::Maths::Lerp(10.0f, 30.0f, t);
        system.shape.radius = Engine::Maths::Lerp(0.02f, 0.06f, t);
    }
}

void WaterSource::UpdateMaxWaterAmount() {
    const UpgradeAsset* reserve = Level::maxWaterAmountUpgradeAsset();
    if (reserve == nullptr) {
        return;
    }
    maxWaterAmount = UpgradeValue(*reserve);
    // This must follow the new maximum, because SetWaterAmount clamps to it. It also means that
    // finishing a capacity upgrade fills the reserve.
    SetWaterAmount(maxWaterAmount);
}

void WaterSource::OnUpgradeDone(const std::string& upgradeName) {
    // Only the current world's source follows the current level's upgrades.
    if (Current() != this) {
        return;
    }
    const UpgradeAsset* pipe = Level::pipeSizeUpgradeAsset();
    const UpgradeAsset* watering = Level::wateringSizeUpgradeAsset();
    const UpgradeAsset* reserve = Level::maxWaterAmountUpgradeAsset();
    // Upgrades are matched by name against the current level's three; a name that fits none
    // changes nothing.
    if (pipe != nullptr && pipe->upgradeName() == upgradeName) {
        UpdatePipeSize();
    } else if (watering != nullptr && watering->upgradeName() == upgradeName) {
        UpdateWateringSize();
    } else if (reserve != nullptr && reserve->upgradeName() == upgradeName) {
        UpdateMaxWaterAmount();
    }
}

void WateringVolume::OnVolumeStay(Engine::Collider& other) {
    if (WaterSource* source = waterSource.Get()) {
        source->OnWateringStay(other);
    }
}

// ---- RefillWaterBehaviour ----

void RefillWaterBehaviour::Awake() {
    PlayerTrigger* trigger = m_playerTrigger.Get();
    if (trigger == nullptr) {
        return;
    }
    m_connections += trigger->onTriggerEnter.Connect([] { onStartRefillWater.Raise(); });
    m_connections += trigger->onTriggerExit.Connect([] {
        // Raised before the ad so that refilling has already ended when the interstitial is
        // requested.
        onStopRefillWater.Raise();
        // Through the scene manager, so the game freezes behind the ad like after any other.
        if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
            scene->ShowInterstitial(InterstitialPlacement);
        }
        AnalyticsManager::SendEvent("refill_end");
    });
}

void RefillWaterBehaviour::OnDestroy() {
    m_connections.Clear();
}

// ---- WaterDisplay ----

void WaterDisplay::Awake() {
    m_connection = WaterSource::onWaterAmountUpdated.Connect([this](float current, float maximum) {
        Engine::GameObject* water = m_waterTransform.Get();
        if (water == nullptr) {
            return;
        }
        // Half a reserve with the default scales gives 0.5 on z; a zero maximum shows as empty.
        const float ratio = maximum > 0.0f ? current / maximum : 0.0f;
        water->GetTransform().SetLocalScale(
            {1.0f, 1.0f, Engine::Maths::Lerp(m_waterEmptyScale, m_waterFullScale, ratio)});
    });
}

void WaterDisplay::OnDestroy() {
    // The callback captures this, so it has to be disconnected before the display goes away.
    m_connection.Disconnect();
}

// ---- CylinderLink ----

void CylinderLink::Update() {
    const Engine::GameObject* from = m_tfmFrom.Get();
    const Engine::GameObject* to = m_tfmTo.Get();
    if (from == nullptr || to == nullptr) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    // The ratio turns a world length into a local scale: under a parent scaled by 2 it is 0.5. If
    // the end points met last frame, the y scale is 0, and keeping the old ratio lets the link
    // grow again.
    const float worldY = transform.GetLossyScale().y;
    if (worldY != 0.0f) {
        m_scaleRatio = transform.GetLocalScale().y / worldY;
    }
    const Engine::Vector3 a = from->GetTransform().GetPosition();
    const Engine::Vector3 b = to->GetTransform().GetPosition();
    const Engine::Vector3 span = b - a;
    const float distance = span.Magnitude();
    transform.SetPosition((a + b) * 0.5f);
    // Points that coincide give no direction, so the last rotation stays.
    if (distance > Engine::Maths::Epsilon) {
        const Engine::Vector3 up = span / distance;
        const Engine::Vector3 axis = Engine::Vector3::Cross(Engine::Vector3::Up(), up);
        // Rounding can push the dot product just past 1, where acos returns NaN.
        const float angle = std::acos(Engine::Maths::Clamp(
                                Engine::Vector3::Dot(Engine::Vector3::Up(), up), -1.0f, 1.0f)) *
                            Engine::Maths::Rad2Deg;
        // A span parallel to the up axis has a zero cross product, so Right stands in as the axis;
        // straight down then turns by 180 degrees.
        transform.SetRotation(axis.SqrMagnitude() > 1e-12f
                                  ? Engine::Quaternion::AngleAxis(angle, axis)
                                  : Engine::Quaternion::AngleAxis(angle, Engine::Vector3::Right()));
    }
    const Engine::Vector3 scale = transform.GetLocalScale();
    // The cylinder is 2 high, hence the half: a distance of 6 with a ratio of 0.5 gives a local
    // scale of 1.5.
    transform.SetLocalScale({scale.x, distance * 0.5f * m_scaleRatio, scale.z});
}

// ---- DistanceFromWaterCheck ----

void DistanceFromWaterCheck::Update() {
    const WaterSource* source = m_waterSource.Get();
    if (source == nullptr || !GameManager::levelLoaded) {
        return;
    }
    // The cast drops the fraction, so 7.5 units away reads 56.
    text = std::to_string(static_cast<long long>(source->GetWaterPlayerSqrDistance()));
}

} // namespace Tovel
