/*
 * Tracks how much of a world's field has bloomed and moves the game on once enough has.
 * PlantManager counts its plants when a level is loaded and raises the count; Level takes it as
 * its total, adds one for each bloom and recomputes the ratio both times. At the threshold the
 * level marks itself completed, announces it, starts the camera routine and updates the world
 * progression. The events are static, so a Level must be connected before PlantManager::Init runs,
 * or the count goes unheard.
 */
#include "game/world/level.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/camera/camera_manager.h"
#include "game/characters/character.h"
#include "game/data/upgrade_asset.h"
#include "game/world/plant.h"
#include "game/world/world_feedback.h"

namespace Tovel {

std::optional<std::size_t> WrapWorldIndex(std::int64_t worldIndex, std::size_t levelCount) {
    if (levelCount == 0) {
        return std::nullopt;
    }
    // The count is made signed first; an unsigned operand would turn a negative index into a huge
    // one.
    const auto count = static_cast<std::int64_t>(levelCount);
    // C++ remainders take the dividend's sign, so the count is added before the second remainder.
    // With 3 levels, -1 gives -1, then 2, then 2, while 7 gives 1, then 4, then 1.
    return static_cast<std::size_t>(((worldIndex % count) + count) % count);
}

Engine::Vector3 Level::startPosition() const {
    if (Engine::GameObject* start = m_startPositionTransform.Get()) {
        return start->GetTransform().GetPosition();
    }
    return GetTransform().GetPosition();
}

Level* Level::current() {
    GameManager* manager = GameManager::Instance();
    Engine::GameObject* root = manager != nullptr ? manager->level() : nullptr;
    return root != nullptr ? root->GetComponent<Level>() : nullptr;
}

const UpgradeAsset* Level::CurrentUpgradeAsset(std::size_t index, const char* role) {
    const Level* level = current();
    if (level == nullptr) {
        return nullptr;
    }
    // A missing level above returns null quietly, while a short list or a null entry is logged
    // with its role.
    if (index >= level->m_upgradeAssets.size() || level->m_upgradeAssets[index] == nullptr) {
        Engine::Log::Error(std::string("Level has no ") + role + " upgrade at index " +
                           std::to_string(index));
        return nullptr;
    }
    return level->m_upgradeAssets[index];
}

const UpgradeAsset* Level::pipeSizeUpgradeAsset() {
    return CurrentUpgradeAsset(0, "pipe size");
}
const UpgradeAsset* Level::wateringSizeUpgradeAsset() {
    return CurrentUpgradeAsset(1, "watering size");
}
const UpgradeAsset* Level::maxWaterAmountUpgradeAsset() {
    return CurrentUpgradeAsset(2, "maximum water amount");
}

float Level::bloomedRatio() const {
    if (m_totalPlantCount <= 0) {
        return 0.0f;
    }
    return static_cast<float>(m_bloomedPlantCount) / static_cast<float>(m_totalPlantCount);
}

void Level::Awake() {
    // The handlers capture this and the events outlive any one level, so OnDestroy has to drop
    // these connections.
    m_connections += PlantManager::onPlantManagerInit.Connect(
        [this](std::int32_t count) { OnPlantManagerInit(count); });
    m_connections += Plant::onPlantBloom.Connect([this] { OnPlantBloom(); });
}

void Level::OnDestroy() {
    m_connections.Clear();
}

void Level::OnPlantManagerInit(std::int32_t plantCount) {
    m_totalPlantCount = plantCount;
    m_bloomedPlantCount = 0;
    UpdateBloomPlantGauge();
}

void Level::OnPlantBloom() {
    ++m_bloomedPlantCount;
    UpdateBloomPlantGauge();
}

void Level::UpdateBloomPlantGauge() {
    const float ratio = bloomedRatio();
    onCompletionChange.Raise(ratio);
    // A field without plants has no ratio to reach (0/0), so it never completes.
    if (isCompleted || m_totalPlantCount <= 0) {
        return;
    }
    const Level* reference = current();
    // The threshold comes from the current level when there is one, else from this instance. At
    // 0.8 with 10 plants, 7 blooms give 0.7 and return; the eighth completes the world.
    const float threshold = (reference != nullptr ? reference : this)->completionRatioToNextWorld;
    if (ratio < threshold) {
        return;
    }
    // Set before the events below are raised, so a listener that causes another gauge update
    // cannot complete the world twice.
    isCompleted = true;
    if (Character* player = GameManager::player()) {
        WorldFeedback::Spawn(WorldFeedback::Kind::NewWorld, player->GetTransform().GetPosition(),
                             0);
    }
    onWorldComplete.Raise();
    StartRoutine(SetNewWorldCameraCR());
    if (ApplicationManager::isInitialized() && GameDatas::IsInitialized()) {
        GameDatas& datas = ApplicationManager::datas();
        // World index 2 gives a progression of 3; an equal value is not written again.
        const std::int32_t next = datas.currentWorldIndex() + 1;
        if (datas.worldProgression() != next) {
            datas.SetWorldProgression(next);
        }
    }
}

Engine::Routine Level::SetNewWorldCameraCR() {
    onNewWorldCamera.Raise(true);
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->ShowNewWorldCamera();
    }
    co_await Engine::Wait{2.0f};
    CameraManager::ReturnToGameCamera();
    onNewWorldCamera.Raise(false);
}

void PlantManager::Awake() {
    m_levelLoadedConnection = GameManager::onLevelLoaded.Connect([this] { Init(); });
}

void PlantManager::OnDestroy() {
    m_levelLoadedConnection.Disconnect();
}

void PlantManager::Init() {
    const std::vector<Plant*> plants = GetGameObject().FindAllInChildren<Plant>(false);
    const auto count = static_cast<std::int32_t>(plants.size());
    // Nothing is stored when no one listens.
    if (!onPlantManagerInit.HasListeners()) {
        return;
    }
    m_levelPlantCount = count;
    onPlantManagerInit.Raise(count);
}

} // namespace Tovel
