// The frames of the upgrade popup as a player meets them at a pad: the frame in which the pad
// asks for the popup (it is filled with five upgrades and starts its show), the frame of a
// purchase (the money taken, the level raised, every row refreshed) and the frame in which the
// player leaves the pad (its hide starts and its closing is reported). Each is timed from the
// request to the end of the frame, in the game's interface without a world.
#include "game/screens/upgrade_popup.h"

#include "bench/game_interface_fixture.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/platform/platform_system.h"
#include "game/app/application_manager.h"
#include "game/data/game_assets_loader.h"
#include "game/world/interact_area.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace Tovel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct PopupAtPad {
    fs::path folder;
    std::unique_ptr<Engine::Engine> engine;
    std::vector<std::unique_ptr<UpgradeAsset>> owned;
    std::vector<const UpgradeAsset*> upgrades;

    PopupAtPad() {
        folder = fs::temp_directory_path() / ("tovel_bench_upgrade_" + std::to_string(getpid()));
        ApplicationManager::Setup setup;
        setup.gameAssets = GameAssetsLoader::Load(DefaultContentDirectory());
        engine = StartHeadlessGame(folder / "data", std::move(setup));
        engine->Step(30);
        // The world's first five, without a last level and at a price that stays affordable,
        // so every purchase goes through however long the benchmark runs.
        for (const auto& upgrade : ApplicationManager::assets().upgradeAssets) {
            if (owned.size() < 5) {
                auto copy = std::make_unique<UpgradeAsset>(*upgrade);
                copy->maxUpgradeLevel = -1;
                copy->firstUpgradePrice = 1;
                copy->upgradeValueMultiplier = 1.0f;
                upgrades.push_back(copy.get());
                owned.push_back(std::move(copy));
            }
        }
    }
    ~PopupAtPad() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void Rich() {
        for (const UpgradeAsset* upgrade : upgrades) {
            ApplicationManager::SetCurrency(upgrade->upgradeCurrencyAsset->name,
                                            std::numeric_limits<std::uint64_t>::max() / 2,
                                            FeedbackFlags::None);
        }
    }
    // Shown and clickable.
    void Open() {
        InteractArea::onUpgradePopupShouldShow.Raise(upgrades);
        engine->Advance(0.6);
    }
    void Close() {
        InteractArea::onUpgradePopupShouldHide.Raise();
        engine->Advance(0.6);
    }
};

void BM_UpgradePopupOpenFrame(benchmark::State& state) {
    PopupAtPad pad;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        InteractArea::onUpgradePopupShouldShow.Raise(pad.upgrades);
        pad.engine->Step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        pad.engine->Advance(0.6);
        pad.Close();
    }
}
BENCHMARK(BM_UpgradePopupOpenFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UpgradePopupBuyFrame(benchmark::State& state) {
    PopupAtPad pad;
    pad.Open();
    UpgradePopup* popup = pad.engine->FindFirst<UpgradePopup>(true);
    ProgressBarUpgrader* row = popup->m_gameUpgrades.front().Get();
    for (auto _ : state) {
        pad.Rich();
        // Past the short wait after a completed group of five, so every click buys.
        pad.engine->Advance(0.35);
        const std::int32_t before = pad.upgrades.front()->UpgradeLevel(ApplicationManager::datas());
        const Clock::time_point start = Clock::now();
        row->OnClickMoneyUpgradeBtn();
        pad.engine->Step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (pad.upgrades.front()->UpgradeLevel(ApplicationManager::datas()) != before + 1) {
            state.SkipWithError("the click bought nothing");
            break;
        }
    }
}
BENCHMARK(BM_UpgradePopupBuyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UpgradePopupCloseFrame(benchmark::State& state) {
    PopupAtPad pad;
    for (auto _ : state) {
        pad.Open();
        const Clock::time_point start = Clock::now();
        InteractArea::onUpgradePopupShouldHide.Raise();
        pad.engine->Step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        pad.engine->Advance(0.6);
    }
}
BENCHMARK(BM_UpgradePopupCloseFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame with nothing asked of the popup: what the interface costs anyway.
void BM_InterfaceIdleFrame(benchmark::State& state) {
    PopupAtPad pad;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        pad.engine->Step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_InterfaceIdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
