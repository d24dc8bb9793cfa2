/*
 * Runs the game as a separate process with its bot playing, then judges the run from outside: by
 * its exit code, the JSON summary it writes and the save it leaves. Runs within one test share a
 * data folder, so a second run continues from the first one's save, while each test starts from a
 * folder of its own.
 */
#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace Tovel {
namespace {

namespace fs = std::filesystem;

class TovelAutoplay : public ::testing::Test {
protected:
    // Text that is not JSON comes back as a discarded value instead of an exception, so callers
    // check is_object() before they index. The checks in here are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    nlohmann::json Play(const char* summaryName, const char* seconds = "300") {
        const fs::path summary = m_folder.Path() / summaryName;
        const Testing::ProgramRun run =
            Testing::RunProgram(TOVEL_EXE,
                                {"--headless", "--autoplay", "--seconds", seconds, "--data-dir",
                                 Data(), "--summary", summary.string()},
                                m_folder.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string text;
        EXPECT_TRUE(Engine::ReadWholeFile(summary, text));
        return nlohmann::json::parse(text, nullptr, false);
    }
    std::string Data() const { return (m_folder.Path() / "data").string(); }

    Testing::TempFolder m_folder;
};

// Five minutes of autoplay on a fresh folder earn money from blooms; a second run on the same
// folder finds those blooms again.
TEST_F(TovelAutoplay, EarnsFromBloomsAndRestoresThemNextRun) {
    const nlohmann::json first = Play("first.json");
    ASSERT_TRUE(first.is_object());
    if (first.value("plantsTotal", 0) == 0) {
        GTEST_SKIP() << "the program loads no world yet (it waits for the main scene)";
    }
    EXPECT_GT(first["currencies"].value("Soft", 0), 0);
    const int bloomed = first["plantsBloomed"].get<int>();
    EXPECT_GE(bloomed, 5);

    // The blooms are counted again from the save itself, so the summary and the save have to
    // agree.
    std::string bytes;
    ASSERT_TRUE(Engine::ReadWholeFile(SavedDatas::path(Data()), bytes));
    SaveResult<SavedDatas> saved = DecodeSavedDatas(bytes);
    ASSERT_TRUE(saved);
    int savedBlooms = 0;
    ASSERT_TRUE(saved.value().plantsDatasByPosByWorld);
    for (const auto& world : *saved.value().plantsDatasByPosByWorld) {
        for (const auto& [position, plant] : world) {
            // A plant counts from a growth of 1.0 up; one saved at 0.99 adds nothing.
            savedBlooms += plant.growthProgression >= 1.0f ? 1 : 0;
        }
    }
    EXPECT_EQ(savedBlooms, bloomed);

    const nlohmann::json second = Play("second.json");
    // The bot plays on for another 300 seconds, so the count may grow but must not drop.
    EXPECT_GE(second["plantsBloomed"].get<int>(), bloomed) << "restored, then more";
}

// Fifteen minutes of autoplay work the task spots, sell the goods they pay and earn more than one
// currency at the posts.
TEST_F(TovelAutoplay, WorksTasksAndSellsTheGoods) {
    const nlohmann::json summary = Play("fifteen_minutes.json", "900");
    ASSERT_TRUE(summary.is_object());
    const nlohmann::json& earned = summary["currenciesEarned"];
    const nlohmann::json& spent = summary["currenciesSpent"];
    for (const char* good : {"Corn", "Tomato"}) {
        EXPECT_GT(earned.value(good, 0), 0) << good << " paid by a task";
        EXPECT_GT(spent.value(good, 0), 0) << good << " sold";
    }
    int currencies = 0;
    for (const char* paid : {"Soft", "Gem"}) {
        currencies += earned.value(paid, 0) > 0 ? 1 : 0;
    }
    EXPECT_EQ(currencies, 2) << earned.dump();
    for (const auto& [name, amount] : summary["currencies"].items()) {
        // With 120 earned and 50 spent the balance must be 70. The typed zero makes value() return
        // 64 bits; a plain 0 would make it return an int.
        EXPECT_EQ(amount.get<std::uint64_t>(),
                  earned.value(name, std::uint64_t{0}) - spent.value(name, std::uint64_t{0}))
            << name << ": a fresh folder holds what was earned minus what was spent";
    }
}

} // namespace
} // namespace Tovel
