#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tovel {

class UpgradeAsset;

// A world index wrapped into 0..levelCount-1 (negative indices wrap from the end); nothing when
// there are no levels.
std::optional<std::size_t> WrapWorldIndex(std::int64_t worldIndex, std::size_t levelCount);

// The root component of a world: its tuning values, its upgrades, the player's start point, and
// the bloom gauge (bloomed plants over all plants) with the world's completion.
//
// Completion fires once per instance, the first time the ratio reaches
// completionRatioToNextWorld; a field without plants reports a ratio of 0 and never completes.
class Level : public Engine::Component {
public:
    // Raised with the bloomed ratio (0..1, never NaN) each time the count changes.
    static inline Engine::Event<float> onCompletionChange;
    static inline Engine::Event<> onWorldComplete;
    // The camera manager shows the new-world camera on true and returns to the game camera on
    // false.
    static inline Engine::Event<bool> onNewWorldCamera;

    std::vector<std::string> currencyKeys;
    Engine::Handle<Engine::GameObject> m_startPositionTransform;
    std::vector<const UpgradeAsset*> m_upgradeAssets;
    float completionRatioToNextWorld = 0.8f;
    float globalTimeToGrowthMultiplier = 1.0f;
    std::uint32_t bloomCurrencyGain = 10;
    std::uint32_t bonusBloomCurrencyGain = 1;

    Engine::Vector3 startPosition() const;
    const std::vector<const UpgradeAsset*>& upgradeAssets() const { return m_upgradeAssets; }
    // Entries 0, 1 and 2 of the current level's upgrades; null, with an error, when the current
    // level has no such entry (or there is no current level).
    static const UpgradeAsset* pipeSizeUpgradeAsset();
    static const UpgradeAsset* wateringSizeUpgradeAsset();
    static const UpgradeAsset* maxWaterAmountUpgradeAsset();
    // The game manager's current level, or null.
    static Level* current();

    std::int32_t totalPlantCount() const { return m_totalPlantCount; }
    std::int32_t bloomedPlantCount() const { return m_bloomedPlantCount; }
    // Bloomed over total; 0 for a field without plants.
    float bloomedRatio() const;
    bool isCompleted = false;

    void OnPlantManagerInit(std::int32_t plantCount);
    void OnPlantBloom();
    void UpdateBloomPlantGauge();
    Engine::Routine SetNewWorldCameraCR();

    void Awake() override;
    void OnDestroy() override;

private:
    static const UpgradeAsset* CurrentUpgradeAsset(std::size_t index, const char* role);

    std::int32_t m_totalPlantCount = 0;
    std::int32_t m_bloomedPlantCount = 0;
    Engine::ConnectionList m_connections;
};

// On the parent of a world's plants: counts the active plants at each level load and reports
// the count.
class PlantManager : public Engine::Component {
public:
    static inline Engine::Event<std::int32_t> onPlantManagerInit;

    std::int32_t levelPlantCount() const { return m_levelPlantCount; }
    void Init();

    void Awake() override;
    void OnDestroy() override;

private:
    std::int32_t m_levelPlantCount = 0;
    Engine::Connection m_levelLoadedConnection;
};

} // namespace Tovel
