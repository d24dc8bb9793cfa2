/*
 * Plays long bot runs in separate processes and checks that progress adds up: worlds reached,
 * upgrades bought, plants bloomed and money spent. The summary and the save come from the program,
 * while the expected prices are worked out here from the game's own assets. Each seed has its own
 * data folder and summary file, so runs with different seeds can overlap, and a repeated seed
 * resumes the earlier game.
 */
#include "engine/platform/atomic_file.h"
#include "game/data/currency_asset.h"
#include "game/data/game_assets_loader.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "game/data/upgrade_asset.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Tovel {
namespace {

namespace fs = std::filesystem;

class TovelProgression : public ::testing::Test {
protected:
    // The seed picks the random sequence and also both paths. Calling this twice with the same
    // seed therefore continues the same save and overwrites the same summary.
    std::vector<std::string> Args(int seed, const char* seconds) const {
        return {"--headless", "--autoplay",          "--seconds",  seconds,
                "--seed",     std::to_string(seed),  "--data-dir", Data(seed).string(),
                "--summary",  Summary(seed).string()};
    }
    fs::path Data(int seed) const { return m_folder.Path() / ("data" + std::to_string(seed)); }
    fs::path Summary(int seed) const {
        return m_folder.Path() / ("summary" + std::to_string(seed) + ".json");
    }
    nlohmann::json ReadSummary(int seed) const {
        std::string text;
        EXPECT_TRUE(Engine::ReadWholeFile(Summary(seed), text));
        return nlohmann::json::parse(text, nullptr, false);
    }
    // Gives nullopt both when the file cannot be read and when it does not decode, so a caller has
    // a single case to check.
    std::optional<SavedDatas> ReadSave(int seed) const {
        std::string bytes;
        if (!Engine::ReadWholeFile(SavedDatas::path(Data(seed)), bytes)) {
            return std::nullopt;
        }
        SaveResult<SavedDatas> saved = DecodeSavedDatas(bytes);
        return saved ? std::optional(std::move(saved.value())) : std::nullopt;
    }

    Testing::TempFolder m_folder;
};

// Half an hour of autoplay from a fresh folder, on three seeds: the bot buys every hose upgrade
// of the first world, blooms its whole field and travels on. Soft and Gem only leave through
// purchases, so what was spent of them is exactly what the levels bought cost.
TEST_F(TovelProgression, HalfAnHourReachesTheSecondWorldWithItsMoneyAccountedFor) {
    const std::unique_ptr<GameAssets> assets = GameAssetsLoader::Load(DefaultContentDirectory());
    ASSERT_NE(assets, nullptr);
    // All three programs are created before the first Wait(), so they can run side by side instead
    // of one after another.
    std::vector<std::unique_ptr<Testing::BackgroundProgram>> runs;
    for (int seed = 1; seed <= 3; ++seed) {
        runs.push_back(std::make_unique<Testing::BackgroundProgram>(TOVEL_EXE, Args(seed, "1800"),
                                                                    m_folder.Path()));
    }
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeds count from 1 and the vector from 0, so seed 3 is runs[2].
        const Testing::ProgramRun run = runs[static_cast<std::size_t>(seed - 1)]->Wait();
        // ASSERT leaves the whole test, so a failed run also ends the checks for the seeds after
        // it.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json summary = ReadSummary(seed);
        ASSERT_TRUE(summary.is_object());
        EXPECT_GE(summary["currentWorldIndex"].get<int>(), 1);
        const nlohmann::json& levels = summary["upgradeLevels"];
        for (const char* hose : {"World1_PipeSize", "World1_WateringSize", "World1_WaterReserve"}) {
            EXPECT_GE(levels.value(hose, 0), 1) << hose;
        }

        const std::optional<SavedDatas> saved = ReadSave(seed);
        // The three conditions are tested in this order because each one makes the next legal, and
        // front() below is undefined on an empty list.
        ASSERT_TRUE(saved && saved->plantsDatasByPosByWorld &&
                    !saved->plantsDatasByPosByWorld->empty());
        // Worlds are stored in index order, so the front entry is the field of world 0, even
        // though the player has moved on by now.
        const auto& firstField = saved->plantsDatasByPosByWorld->front();
        int bloomed = 0;
        for (const auto& [position, plant] : firstField) {
            bloomed += plant.growthProgression >= 1.0f ? 1 : 0;
        }
        EXPECT_EQ(bloomed, 66) << "every plant of the first world";

        std::map<std::string, std::uint64_t> paid;
        for (const auto& [name, level] : levels.items()) {
            // The summary lists upgrades by name. A name the assets do not know would have no
            // price, so the test stops there before using the pointer.
            const UpgradeAsset* upgrade = assets->GetUpgradeAsset(name);
            ASSERT_NE(upgrade, nullptr) << name;
            // A level is the number of steps bought, and GetUpgradePrice(l) is the cost of going
            // from level l to l + 1. An upgrade at level 3 therefore cost the prices at 0, 1 and
            // 2; one at level 0 adds nothing.
            for (int l = 0; l < level.get<int>(); ++l) {
                paid[upgrade->upgradeCurrencyAsset->name] += upgrade->GetUpgradePrice(l);
            }
        }
        const nlohmann::json& earned = summary["currenciesEarned"];
        const nlohmann::json& spent = summary["currenciesSpent"];
        for (const char* money : {"Soft", "Gem"}) {
            // Without this check, a run that bought nothing would pass the next line with 0 equal
            // to 0.
            EXPECT_GT(paid[money], 0u) << money;
            EXPECT_EQ(spent.value(money, std::uint64_t{0}), paid[money]) << money;
        }
        for (const auto& [name, amount] : summary["currencies"].items()) {
            // If 900 was earned and 650 spent, 250 must be left. This covers every currency in the
            // summary, including goods that leave through sales and not through upgrades.
            EXPECT_EQ(amount.get<std::uint64_t>(),
                      earned.value(name, std::uint64_t{0}) - spent.value(name, std::uint64_t{0}))
                << name << ": a fresh folder holds what was earned minus what was spent";
        }
    }
}

// A restart resumes in the world the last run ended in, with its upgrade levels.
TEST_F(TovelProgression, ARestartResumesInTheWorldLeftWithItsLevels) {
    ASSERT_EQ(Testing::RunProgram(TOVEL_EXE, Args(1, "1800"), m_folder.Path()).exitCode, 0);
    // The summary is kept in memory because the restart uses the same seed and so writes to the
    // same file.
    const nlohmann::json before = ReadSummary(1);
    // The bot must have left world 0, or a restart that always began in the first world would pass
    // as well.
    ASSERT_GE(before["currentWorldIndex"].get<int>(), 1);

    // Two seconds: the bot has no time to buy anything.
    const Testing::ProgramRun again = Testing::RunProgram(TOVEL_EXE, Args(1, "2"), m_folder.Path());
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const nlohmann::json after = ReadSummary(1);
    EXPECT_EQ(after["currentWorldIndex"], before["currentWorldIndex"]);
    EXPECT_EQ(after["upgradeLevels"], before["upgradeLevels"]);
    // The number of plants depends on which field was loaded, so this checks the world itself and
    // not just the stored index.
    EXPECT_EQ(after["plantsTotal"], before["plantsTotal"]) << "the field of the world left";
    EXPECT_EQ(after["sessionCount"].get<int>(), before["sessionCount"].get<int>() + 1);
}

} // namespace
} // namespace Tovel
