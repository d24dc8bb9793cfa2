#pragma once

#include "engine/platform/platform_system.h"
#include "game/app/application_manager.h"
#include "game/app/class_state.h"
#include "game/data/saved_datas.h"
#include "tests/support/engine_fixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Testing {

// An engine with the game's class-wide state reset before and after each test, the platform
// pointed at the fixture's data folder, and helpers to boot an application manager.
class GameFixture : public EngineFixture {
protected:
    GameFixture();
    ~GameFixture() override;

    // Creates the start-up scene's manager; `configure` may change the authored configuration.
    // Without a registry of its own it gets the repository's content.
    ApplicationManager&
    CreateApplicationManager(const std::function<void(GameConfig&)>& configure = {},
                             Engine::Handle<AAdsAgent> adsAgent = {},
                             std::unique_ptr<GameAssets> gameAssets = nullptr);
    // Steps until the load routine has finished (two frames after the first).
    void Boot() { Step(2); }

    Engine::Platform& GetPlatform() { return Engine::PlatformSystem::Of(GetEngine()); }
    // The record in product.sav as the game would read it; none when absent or unreadable.
    std::optional<SavedDatas> ReadMainSave() const;
    // The lines of analytics.jsonl.
    std::vector<std::string> AnalyticsLines() const;
    // The lines without their time and session, in the order the fields were written.
    std::vector<std::string> AnalyticsBodies() const;
    // How many of them record the event.
    int AnalyticsCount(std::string_view eventName) const;

    std::uint32_t utcNow = 1'700'000'000; // 2023-11-14 22:13:20 UTC
};

// Tests start each game from the class-wide state a fresh process has.
using Tovel::ResetGameClassState;

} // namespace Tovel::Testing
