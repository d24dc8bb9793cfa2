/*
 * Grows plants under water, pays currency when they bloom and animates the model that shows it.
 * Plant::Init runs on the level-loaded event: it rounds the position, which keys the save record,
 * restores or draws a visual index and spawns the visual. Watering then adds growth, hands it to
 * PlantVisual::Growth and calls Bloom at 1; a bloomed plant climbs from 1 to 2 for each bonus
 * bloom. After either bloom a cooldown makes Watering ignore water. PlantVisual turns the progress
 * into scales, visible renderers, tweens and bending.
 */
#include "game/world/plant.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/maths.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/audio/haptic_player.h"
#include "game/characters/character.h"
#include "game/prefabs/plant_visual_prefab.h"
#include "game/world/buff_manager.h"
#include "game/world/level.h"
#include "game/world/level_layout.h"
#include "game/world/world_feedback.h"

#include <algorithm>

namespace Tovel {

namespace {

constexpr float GrowthSeedScale = 0.25f;

} // namespace

// ---- PlantVisual ----

void PlantVisual::Init() {
    for (const auto& renderer : m_bloomRendererArray) {
        if (Engine::MeshRenderer* component = renderer.Get()) {
            component->SetEnabled(false);
        }
    }
    // Growth returns at once for 0, so an ungrown plant depends on the look set here.
    ShowStage(0.0f);
    ScaleStages(0.0f);
    m_growthBlendShapeWeight = 0.0f;
    GetTransform().SetLocalScale(Engine::Vector3::One() * GrowthSeedScale);
}

void PlantVisual::Growth(float growthProgression) {
    // A seed keeps its small starting size.
    if (growthProgression == 0.0f) {
        return;
    }
    m_growthBlendShapeWeight = growthProgression * 100.0f;
    ShowStage(growthProgression);
    ScaleStages(growthProgression);
    // From the seed's size to full size, so the first drop of water does not shrink it.
    GetTransform().SetLocalScale(Engine::Vector3::One() *
                                 Engine::Maths::Lerp(GrowthSeedScale, 1.0f, growthProgression));
}

void PlantVisual::ShowStage(float growthProgression) {
    // A look without a seedling keeps its growing model from the start.
    const bool sprout = m_sproutRenderer.Get() != nullptr && growthProgression < SproutStageEnd;
    if (Engine::MeshRenderer* component = m_sproutRenderer.Get()) {
        component->SetEnabled(sprout);
    }
    if (Engine::MeshRenderer* growth = m_growthSkinnedMeshRenderer.Get()) {
        growth->SetEnabled(!sprout);
    }
}

// Sizes each model as if the plant's own scale were not there, by dividing it out. At progress
// 0.35 the plant's scale is 0.25 + 0.75 * 0.35 = 0.5125, so a start scale of 0.41 gives the
// growing model a local scale of 0.41 / 0.5125 = 0.8 and it shows at 0.41. The plant's transform
// has to follow the same formula.
void PlantVisual::ScaleStages(float growthProgression) {
    const float plantScale = Engine::Maths::Lerp(GrowthSeedScale, 1.0f, growthProgression);
    const auto scale = [plantScale](const Engine::Handle<Engine::MeshRenderer>& renderer,
                                    float shown) {
        if (Engine::MeshRenderer* component = renderer.Get();
            component != nullptr && shown > 0.0f) {
            component->GetTransform().SetLocalScale(Engine::Vector3::One() * (shown / plantScale));
        }
    };
    const float sprout = std::clamp(growthProgression / SproutStageEnd, 0.0f, 1.0f);
    if (m_sproutStartScale > 0.0f && m_sproutEndScale > 0.0f) {
        scale(m_sproutRenderer, Engine::Maths::Lerp(m_sproutStartScale, m_sproutEndScale, sprout));
    }
    // The growing model's own progress, 0 up to the swap and 1 at full growth: 0.675 gives 0.325 /
    // 0.65 = 0.5.
    const float growth =
        std::clamp((growthProgression - SproutStageEnd) / (1.0f - SproutStageEnd), 0.0f, 1.0f);
    scale(m_growthSkinnedMeshRenderer,
          m_growthStartScale > 0.0f ? Engine::Maths::Lerp(m_growthStartScale, 1.0f, growth) : 0.0f);
}

void PlantVisual::BonusGrowth() {
    // Watering calls this on each step, so the flag keeps one pulse running instead of stacking
    // new ones.
    if (m_isInBonusGrowth) {
        return;
    }
    m_isInBonusGrowth = true;
    Engine::TweenScale(GetTransform(), 1.15f, 0.1f)
        .Repeat(2, Engine::LoopType::Yoyo)
        .OnComplete([handle = Engine::Handle<PlantVisual>(this)] {
            if (PlantVisual* visual = handle.Get()) {
                visual->m_isInBonusGrowth = false;
            }
        });
}

void PlantVisual::KillScaleTweens() {
    if (Engine::TweenSystem* tweens = Engine::TweenSystem::Current()) {
        tweens->KillByTarget(&GetTransform());
    }
}

// Dips in 0.1 s, then springs to 1, the scale of a full-grown plant. Running tweens are killed
// first, because they would write the same scale.
void PlantVisual::ScaleThenSettle(float dipScale, float settleDuration) {
    KillScaleTweens();
    Engine::Transform& transform = GetTransform();
    // The callback holds the transform by reference, so the tween must not outlive it; OnDestroy
    // kills it.
    Engine::TweenScale(transform, dipScale, 0.1f).OnComplete([&transform, settleDuration] {
        Engine::TweenScale(transform, 1.0f, settleDuration).Easing(Engine::Ease::OutElastic);
    });
}

void PlantVisual::Bloom() {
    for (const auto& renderer : m_bloomRendererArray) {
        if (Engine::MeshRenderer* component = renderer.Get()) {
            component->SetEnabled(true);
        }
    }
    ShowStage(1.0f);
    ScaleStages(1.0f);
    ScaleThenSettle(0.2f, 0.8f);
}

void PlantVisual::BonusBloom() {
    // The kill in ScaleThenSettle can cut a pulse short before its OnComplete, and a flag left set
    // would block later pulses.
    m_isInBonusGrowth = false;
    ScaleThenSettle(0.5f, 0.5f);
}

// The lean builds at 4 per second and stops once it reaches 1, so it may pass 1 by part of a step:
// steps of 0.02 s add 0.08 each and end at 1.04 after 13.
void PlantVisual::Bend() {
    m_bending = true;
    if (m_bendTime < 1.0f) {
        m_bendTime += 4.0f * GetTime().GetDeltaTime();
    }
}

void PlantVisual::BendUpdate() {
    const Character* player = GameManager::player();
    if (player == nullptr) {
        return;
    }
    const Engine::Vector3 away =
        GetTransform().GetPosition() - player->GetTransform().GetPosition();
    // The axis lies flat, at right angles to the line from the player, so a positive angle tips
    // the top away. Height differences drop out of the cross product.
    const Engine::Vector3 axis = Engine::Vector3::Cross(away, Engine::Vector3::Down());
    // Right above or below the player there is no direction to lean in.
    if (axis.SqrMagnitude() < 1e-10f) {
        GetTransform().SetRotation(Engine::Quaternion::Identity());
        return;
    }
    GetTransform().SetRotation(Engine::Quaternion::AngleAxis(m_bendAngle * m_bendTime, axis));
}

void PlantVisual::Update() {
    if (m_bending) {
        // Bend sets the flag again while contact lasts; without it the plant straightens at 1 per
        // second, four times slower than it bends.
        m_bending = false;
    } else if (m_bendTime > 0.0f) {
        m_bendTime = std::max(0.0f, m_bendTime - GetTime().GetDeltaTime());
    }
    BendUpdate();
}

void PlantVisual::OnDestroy() {
    KillScaleTweens();
}

// ---- Plant ----

void Plant::Awake() {
    m_levelLoadedConnection = GameManager::onLevelLoaded.Connect([this] { Init(); });
}

void Plant::OnDestroy() {
    m_levelLoadedConnection.Disconnect();
}

// The save records are looked up by position, so the plant has to sit on its rounded spot before
// any of them is read or written.
void Plant::RoundPosition() {
    GetTransform().SetPosition(RoundPlantPosition(GetTransform().GetPosition()));
}

// Draws at random and ignores a preset index, which Init checks first. A category that has visuals
// limits the draw to them; otherwise all usable visuals take part, and -1 comes back when there
// are none.
std::int32_t Plant::ChooseVisualIndex() const {
    const GameAssets& assets = ApplicationManager::assets();
    Engine::Random& random = GetEngine().GetRandom();
    if (plantVisualCategory != PlantVisualCategory::None) {
        const auto& byCategory = assets.plantVisualsByCategory();
        const auto found = byCategory.find(plantVisualCategory);
        if (found != byCategory.end() && !found->second.empty()) {
            const auto pick = random.Range(0, static_cast<int>(found->second.size()));
            return assets.IndexOfPlantVisual(found->second[static_cast<std::size_t>(pick)]);
        }
    }
    std::vector<std::int32_t> usable;
    for (std::size_t i = 0; i < assets.plantVisuals.size(); ++i) {
        if (assets.plantVisuals[i]->usable) {
            usable.push_back(static_cast<std::int32_t>(i));
        }
    }
    if (usable.empty()) {
        return -1;
    }
    return usable[static_cast<std::size_t>(random.Range(0, static_cast<int>(usable.size())))];
}

void Plant::Init() {
    if (Engine::GameObject* debugSphere = m_debugSphere.Get()) {
        Engine::Destroy(*debugSphere);
    }
    RoundPosition();
    GameDatas& datas = ApplicationManager::datas();
    const GameAssets& assets = ApplicationManager::assets();
    const Engine::Vector3 position = GetTransform().GetPosition();
    if (PlantsDatas* saved = datas.GetPlantDatas(position)) {
        m_growthProgression = saved->growthProgression;
        m_plantVisualIndex = saved->plantTypeIndex;
        if (assets.GetPlantVisual(m_plantVisualIndex) == nullptr) {
            // A save from another registry: keep the growth, draw a visual that exists.
            Engine::Log::Warning("Saved plant visual " + std::to_string(m_plantVisualIndex) +
                                 " does not exist; " + Describe() + " draws another");
            m_plantVisualIndex = ChooseVisualIndex();
            // Written into the record so that the next Init finds the replacement instead of
            // drawing again.
            saved->plantTypeIndex = m_plantVisualIndex;
        }
    } else {
        if (assets.GetPlantVisual(m_plantVisualIndex) == nullptr) {
            // A negative index means none was preset, so it draws without a warning.
            if (m_plantVisualIndex >= 0) {
                Engine::Log::Warning("Plant visual " + std::to_string(m_plantVisualIndex) +
                                     " does not exist; " + Describe() + " draws another");
            }
            m_plantVisualIndex = ChooseVisualIndex();
        }
        datas.AddPlant(position, m_plantVisualIndex);
    }
    SpawnPlantVisual();
    // Watering does nothing until this is set, so water cannot add growth before the saved
    // progress is restored.
    m_isInit = true;
}

void Plant::SpawnPlantVisual() {
    const PlantVisualDescription* found =
        ApplicationManager::assets().GetPlantVisual(m_plantVisualIndex);
    if (found == nullptr) {
        // The registry has no usable plant visual at all.
        Engine::Log::Error("No plant visual to show on " + Describe());
        return;
    }
    const PlantVisualDescription& description = *found;
    Engine::GameObject& spawned =
        GetEngine().Instantiate(Prefabs::PlantVisualTemplate(description), &GetGameObject());
    PlantVisual* visual = spawned.GetComponent<PlantVisual>();
    m_plantVisual = visual;
    if (visual == nullptr) {
        return;
    }
    visual->Init();
    visual->Growth(m_growthProgression);
    if (m_growthProgression >= 1.0f) {
        // A saved bloom gets its look, event and cooldown again, but no second payment.
        Bloom(false);
    }
}

void Plant::Update() {
    if (m_bonusGrowthCooldown > 0.0f) {
        m_bonusGrowthCooldown -= GetTime().GetDeltaTime();
    }
}

void Plant::Watering() {
    const bool canBonusBloom = ApplicationManager::config().game.canBonusBloom;
    if ((!canBonusBloom && m_growthProgression >= 1.0f) || !m_isInit ||
        m_bonusGrowthCooldown > 0.0f) {
        return;
    }
    const Level* level = Level::current();
    const float levelFactor = level != nullptr ? level->globalTimeToGrowthMultiplier : 1.0f;
    // With both multipliers at 1, one second of water takes a plant from 0 to 1; with 2 and 1.5 it
    // takes 3 seconds. Neither may be 0, as their product is the divisor.
    m_growthProgression += GetTime().GetDeltaTime() / (m_timeToGrowthMultiplier * levelFactor);
    PlantVisual* visual = m_plantVisual.Get();
    if (m_bloomed) {
        if (visual != nullptr) {
            visual->BonusGrowth();
        }
        if (m_growthProgression >= 2.0f) {
            // Back to 1, not 0: the plant stays bloomed and the next bonus needs a full unit of
            // progress again.
            m_growthProgression = 1.0f;
            BonusBloom();
        }
        return;
    }
    if (visual != nullptr) {
        visual->Growth(m_growthProgression);
    }
    if (m_growthProgression >= 1.0f) {
        // Drops the overshoot of the last step, so bonus progress starts from exactly 1.
        m_growthProgression = 1.0f;
        Bloom(true);
    }
}

void Plant::Bloom(bool reward) {
    if (PlantVisual* visual = m_plantVisual.Get()) {
        visual->Bloom();
    }
    // Set before the event so that a listener reading bloomed() gets true.
    m_bloomed = true;
    onPlantBloom.Raise();
    SavePlantDatas();
    m_bonusGrowthCooldown = BloomRestSeconds;
    if (reward) {
        const Level* level = Level::current();
        GainCurrency(level != nullptr ? level->bloomCurrencyGain : 0);
        HapticPlayer::PlayGlobalHaptic(HapticType::LightImpact, false);
    }
}

// Pays and rests like Bloom, but raises no event and saves nothing, as the record tops out at 1
// anyway.
void Plant::BonusBloom() {
    if (PlantVisual* visual = m_plantVisual.Get()) {
        visual->BonusBloom();
    }
    m_bonusGrowthCooldown = BloomRestSeconds;
    const Level* level = Level::current();
    GainCurrency(level != nullptr ? level->bonusBloomCurrencyGain : 0);
}

void Plant::GainCurrency(std::uint32_t valueGain) {
    // Worked out once, so the amount shown and the amount credited agree.
    const std::uint64_t paid = BuffManager::SoftPaid(valueGain);
    WorldFeedback::Spawn(WorldFeedback::Kind::Currency, GetTransform().GetPosition(), paid);
    ApplicationManager::AddCurrency("Soft", paid);
}

void Plant::SavePlantDatas() {
    ApplicationManager::datas().UpdatePlant(GetTransform().GetPosition(),
                                            std::min(m_growthProgression, 1.0f));
}

void Plant::OnVolumeStay(Engine::Collider& other) {
    if (!m_bloomed || !other.GetGameObject().CompareTag("Player")) {
        return;
    }
    if (PlantVisual* visual = m_plantVisual.Get()) {
        visual->Bend();
    }
}

} // namespace Tovel
