/*
 * Reads a content folder to report on it, not to play it. CheckContent runs the game's own loaders
 * and gathers what they log, together with the load error, into one report. ContentHash is
 * separate: it boils a folder's file names and bytes down to one number, which GameApp stores in a
 * recording and compares before a replay.
 */
#include "game/app/content_check.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "game/app/game_content.h"
#include "game/data/game_assets_loader.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Tovel {

namespace {

std::string Counted(std::size_t count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what);
}

std::string SummaryOf(const GameContent& content) {
    const GameAssets& a = *content.assets;
    // Groups can be null and count as nothing: sizes 3, null and 2 give 5. The size_t start value
    // keeps the sum from being done in int.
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
        // The loads and the reading of the entries share this scope, since the entries are reached
        // through the capture.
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
std::uint64_t ContentHash(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting makes the same files give the same hash.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mix = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            // Without the cast, a byte above 0x7f would sign-extend where char is signed, and the
            // hash would differ between platforms.
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
        // Ends each part, so that moving bytes from a name to its file changes the hash.
        hash = (hash ^ 0xffU) * 0x100000001b3ULL;
    };
    for (const std::filesystem::path& file : files) {
        std::string bytes;
        Engine::ReadWholeFile(file, bytes);
        // A relative path with forward slashes keeps the folder's own location out of the hash.
        mix(std::filesystem::relative(file, folder, ec).generic_string());
        mix(bytes);
    }
    return hash;
}

} // namespace Tovel
