#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/particles/particle_system_component.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_listener.h"
#include "engine/render/material.h"
#include "engine/rope/hose_rope.h"
#include "game/world/player_trigger.h"

#include <string>
#include <string_view>

namespace Tovel {

// The bulge running along the hose; the renderer reads it.
struct HosePump {
    float pumpSpeed = 0.0f;
    float baseThickness = 0.0f;
    float bulgeThickness = 0.0f;
};

// The hose and its water: the reserve (seconds of spraying) that drains away from the refill
// zone and refills in it, the jet and its watering volume, and the three hose upgrades (reach,
// watering size, capacity). One per world, on the level; it re-initialises at each level load.
//
// The watering volume sits on the nozzle, which follows the player's hand each physics step and
// frame.
class WaterSource : public Engine::Component {
public:
    static constexpr float PumpSpeed = 5.0f;

    // (current, maximum) on every change of the reserve.
    static inline Engine::Event<float, float> onWaterAmountUpdated;

    Engine::Handle<Engine::SphereCollider> m_wateringCollider;
    Engine::Handle<Engine::GameObject> m_rightHandIKTarget;
    Engine::Handle<Engine::HoseRope> m_hose;
    Engine::Handle<Engine::ParticleSystemComponent> m_waterPS;
    Engine::Handle<Engine::ParticleSystemComponent> m_waterDripPS;
    HosePump m_pump;
    float m_pumpBaseThickness = 0.08f;
    float m_pumpBulgeThickness = 0.14f;
    // The hose's own look; "_HueShift" is its hue shift.
    Engine::RendererProperties m_materialInstance;
    Engine::Handle<Engine::GameObject> ropeStartTransform;
    float maxRopeDistance = 100.0f;
    float sqrMaxRopeDistance = 10000.0f;
    float maxWaterAmount = 0.0f;

    // The water source of the current world, or null.
    static WaterSource* Current();

    Engine::Vector3 ropeStartPosition() const;
    // Centre of the refill zone (the rope start when it has none).
    Engine::Vector3 refillCenter() const;
    Engine::Handle<Engine::GameObject> m_refillZone;
    // The hose ends at the player.
    Engine::GameObject* ropeEndTransform() const;
    float GetWaterPlayerSqrDistance() const;
    float WaterAmount() const { return m_waterAmount; }
    void SetWaterAmount(float value);
    bool refilling() const { return m_refilling; }
    float stretchScale() const;

    void Init();
    void UpdatePipeSize();
    void UpdateWateringSize();
    void UpdateMaxWaterAmount();
    void StartRefill() { m_refilling = true; }
    void StopRefill() { m_refilling = false; }
    void OnUpgradeDone(const std::string& upgradeName);
    // One physics step of the watering volume touching `other`.
    void OnWateringStay(Engine::Collider& other);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    void StopJet();
    void PlayJet();
    // Puts the nozzle (the watering collider's object) in the player's hand.
    void FollowHand();

    bool m_refilling = false;
    float m_waterAmount = 0.0f;
    Engine::ConnectionList m_connections;
    static inline Engine::Handle<WaterSource> s_current;
};

// On the nozzle: hands the watering volume's contacts to its water source.
class WateringVolume : public Engine::Component, public Engine::ITriggerListener {
public:
    Engine::Handle<WaterSource> waterSource;
    void OnVolumeStay(Engine::Collider& other) override;
};

// Turns the refill zone's player trigger into the refill events.
class RefillWaterBehaviour : public Engine::Component {
public:
    static constexpr std::string_view InterstitialPlacement = "IS_after_refill";

    static inline Engine::Event<> onStartRefillWater;
    static inline Engine::Event<> onStopRefillWater;

    Engine::Handle<PlayerTrigger> m_playerTrigger;

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::ConnectionList m_connections;
};

// Scales a water-level mesh with the reserve.
class WaterDisplay : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> m_waterTransform;
    float m_waterFullScale = 1.0f;
    float m_waterEmptyScale = 0.0f;

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Connection m_connection;
};

// Stretches a unit cylinder of height 2 between two points.
class CylinderLink : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> m_tfmFrom;
    Engine::Handle<Engine::GameObject> m_tfmTo;
    float m_scaleRatio = 1.0f;

    void Update() override;
};

// Shows the player's squared distance from the rope start, for tuning the hose.
class DistanceFromWaterCheck : public Engine::Component {
public:
    Engine::Handle<WaterSource> m_waterSource;
    std::string text;

    void Update() override;
};

} // namespace Tovel
