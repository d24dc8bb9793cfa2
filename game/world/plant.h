#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_listener.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/data/plant_visual_description.h"

#include <cstdint>
#include <vector>

namespace Tovel {

// The spawned look of a plant: a growing model whose scale (and growth blend weight) follow the
// growth, the blossoms that show at bloom, short scale pulses at the bloom moments, and the
// bending away from the player.
class PlantVisual : public Engine::Component {
public:
    static constexpr float SproutStageEnd = 0.35f;

    // The growing model; blend shape 0 is its growth shape (weight 0..100).
    Engine::Handle<Engine::MeshRenderer> m_growthSkinnedMeshRenderer;
    // The seedling, shown instead of the growing model until the growth passes SproutStageEnd.
    Engine::Handle<Engine::MeshRenderer> m_sproutRenderer;
    // Shown only once bloomed.
    std::vector<Engine::Handle<Engine::MeshRenderer>> m_bloomRendererArray;
    PlantVisualCategory m_plantVisualCategory = PlantVisualCategory::None;
    // The scales the seedling shows at the seed and where it gives way, and the scale the
    // growing model starts from there, each with the plant's own scale taken out (the growing
    // model reaches 1 at full growth). Zero leaves a model at the plant's scale. Set so that the
    // seedling grows into the growing model without a jump.
    float m_sproutStartScale = 0.0f;
    float m_sproutEndScale = 0.0f;
    float m_growthStartScale = 0.0f;
    float m_bendAngle = 15.0f;
    bool m_isInBonusGrowth = false;
    bool m_bending = false;
    float m_bendTime = 0.0f;

    PlantVisualCategory plantVisualCategory() const { return m_plantVisualCategory; }
    float growthBlendShapeWeight() const { return m_growthBlendShapeWeight; }

    void Init();
    void Growth(float growthProgression);
    void BonusGrowth();
    void Bloom();
    void BonusBloom();
    // A touch this step: bends a little further.
    void Bend();
    void BendUpdate();

    void Update() override;
    void OnDestroy() override;

private:
    void KillScaleTweens();
    void ScaleThenSettle(float dipScale, float settleDuration);
    void ShowStage(float growthProgression);
    void ScaleStages(float growthProgression);

    float m_growthBlendShapeWeight = 0.0f;
};

// One spot of the field. Grows while the water jet touches it, blooms at growth 1 (paying the
// world's reward once, counting on the gauge and saving the bloom), then goes through bonus
// growths to smaller bonus blooms. Only blooms are saved; partial growth is lost on unload.
class Plant : public Engine::Component, public Engine::ITriggerListener {
public:
    static constexpr float BloomRestSeconds = 4.0f;

    static inline Engine::Event<> onPlantBloom;

    Engine::Handle<Engine::GameObject> m_debugSphere;
    Engine::Handle<Engine::Collider> m_collider;
    std::int32_t m_plantVisualIndex = -1;
    PlantVisualCategory plantVisualCategory = PlantVisualCategory::None;
    float m_timeToGrowthMultiplier = 1.0f;

    float growthProgression() const { return m_growthProgression; }
    bool bloomed() const { return m_bloomed; }
    bool isInit() const { return m_isInit; }
    float bonusGrowthCooldown() const { return m_bonusGrowthCooldown; }
    PlantVisual* plantVisual() const { return m_plantVisual.Get(); }
    std::int32_t plantVisualIndex() const { return m_plantVisualIndex; }

    void RoundPosition();
    void Init();
    // One physics step of water.
    void Watering();
    void Bloom(bool reward);
    void BonusBloom();
    void GainCurrency(std::uint32_t valueGain);
    void SavePlantDatas();
    void SpawnPlantVisual();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnVolumeStay(Engine::Collider& other) override;

private:
    // The visual index to use when nothing is saved: the preset one, else a random draw.
    std::int32_t ChooseVisualIndex() const;

    float m_growthProgression = 0.0f;
    Engine::Handle<PlantVisual> m_plantVisual;
    bool m_bloomed = false;
    float m_bonusGrowthCooldown = 0.0f;
    bool m_isInit = false;
    Engine::Connection m_levelLoadedConnection;
};

} // namespace Tovel
