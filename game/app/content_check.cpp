#include "game/app/content_check.h"

#include "engine/core/log.h"
#include "game/app/game_content.h"
#include "game/data/game_assets_loader.h"

#include <numeric>

namespace Tovel {

namespace {

std::string Counted(std::size_t count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what);
}

std::string SummaryOf(const GameContent& content) {
    const GameAssets& a = *content.assets;
    const std::size_t contents =
        std::accumulate(a.unlockableContentInfoArray.begin(), a.unlockableContentInfoArray.end(),
                        std::size_t{0}, [](std::size_t sum, const auto& info) {
                            return sum + (info ? info->unlockableContentArray.size() : 0);
                        });
    return Counted(a.levels().size(), "levels") + ", " +
           Counted(content.layouts.size(), "layouts") + ", " +
           Counted(a.mainCurrencyAssetList.size() + a.secondaryCurrencyAssetList.size(),
                   "currencies") +
           ", " + Counted(a.upgradeAssets.size(), "upgrades") + ", " +
           Counted(a.tradeAssets.size(), "trades") + ", " + Counted(contents, "contents") + ", " +
           Counted(a.plantVisuals.size(), "plant visuals") + ", " +
           Counted(a.buttonColorPresets.size(), "button presets");
}

} // namespace

ContentCheckReport CheckContent(const std::filesystem::path& folder) {
    ContentCheckReport report;
    GameContentResult loaded;
    {
        const Engine::LogCapture capture;
        loaded = LoadGameContent(folder);
        // Read later by the scenes; checked here so that a fault shows before anyone plays.
        GameAssetsLoader::LoadGameDatasFunctions(folder);
        GameAssetsLoader::LoadShopConfig(folder);
        for (const Engine::LogCapture::Entry& entry : capture.Entries()) {
            if (entry.level != Engine::LogLevel::Info) {
                report.problems.push_back(entry.message);
            }
        }
    }
    if (!loaded.error.empty()) {
        report.problems.push_back(loaded.error);
    }
    report.summary = SummaryOf(loaded.content);
    return report;
}

} // namespace Tovel
