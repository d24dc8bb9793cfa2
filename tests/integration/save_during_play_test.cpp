#include "engine/platform/atomic_file.h"
#include "game/data/save_file_codec.h"
#include "game/data/saved_datas.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Tovel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<SavedDatas> ReadSave(const fs::path& dataDir) {
    std::string bytes;
    if (!Engine::ReadWholeFile(SavedDatas::path(dataDir), bytes)) {
        return std::nullopt;
    }
    SaveResult<SavedDatas> decoded = DecodeSavedDatas(bytes);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(decoded.value());
}

std::uint64_t SavedSoft(const SavedDatas& save) {
    const std::uint64_t* soft =
        save.currencyDictionary ? save.currencyDictionary->Find("Soft") : nullptr;
    return soft != nullptr ? *soft : 0;
}

bool HasGrownPlant(const SavedDatas& save) {
    if (!save.plantsDatasByPosByWorld) {
        return false;
    }
    for (const auto& world : *save.plantsDatasByPosByWorld) {
        for (const auto& [position, plant] : world) {
            if (plant.growthProgression > 0.0f) {
                return true;
            }
        }
    }
    return false;
}

class SaveDuringPlay : public ::testing::Test {
protected:
    fs::path Data() const { return m_folder / "data"; }

    std::unique_ptr<Testing::BackgroundProgram> StartAutoplay() {
        return std::make_unique<Testing::BackgroundProgram>(
            TOVEL_EXE,
            std::vector<std::string>{"--headless", "--autoplay", "--seconds", "20000", "--data-dir",
                                     Data().string()},
            m_folder.Path());
    }

    // Waits (at most two minutes of real time, for slow builds) until the save on disk holds
    // money and a grown plant: the bot has played a while and a save during play happened.
    bool WaitForProgressOnDisk() const {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const std::optional<SavedDatas> save = ReadSave(Data());
                save && SavedSoft(*save) > 0 && HasGrownPlant(*save)) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    Testing::TempFolder m_folder;
};

// Each termination signal quits as a player would: the quit time is recorded, the session's money
// and plants are saved and the exit code is 0.
TEST_F(SaveDuringPlay, ATerminationSignalSavesTheSessionAndExitsWithZero) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        fs::remove_all(Data());
        auto tovel = StartAutoplay();
        ASSERT_TRUE(tovel->Started());
        ASSERT_TRUE(WaitForProgressOnDisk()) << "no progress saved during play";
        tovel->Signal(signalNumber);
        const Testing::ProgramRun run = tovel->Wait();
        EXPECT_EQ(run.signal, 0) << "the signal ended the process without a save";
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::optional<SavedDatas> save = ReadSave(Data());
        ASSERT_TRUE(save);
        EXPECT_NE(save->lastApplicationQuitTime, 0u) << "the quit save ran";
        EXPECT_GT(SavedSoft(*save), 0u);
        EXPECT_TRUE(HasGrownPlant(*save));
    }
}

// Killed without warning, a run still leaves what the last safety save wrote, in a file that
// reads.
TEST_F(SaveDuringPlay, AKilledRunKeepsItsProgressFromTheSafetySave) {
    auto tovel = StartAutoplay();
    ASSERT_TRUE(tovel->Started());
    EXPECT_TRUE(WaitForProgressOnDisk()) << "the save never changed during play";
    tovel->Signal(SIGKILL);
    EXPECT_EQ(tovel->Wait().signal, SIGKILL);
    const std::optional<SavedDatas> save = ReadSave(Data());
    ASSERT_TRUE(save) << "the save does not read";
    EXPECT_GT(SavedSoft(*save), 0u);
    EXPECT_TRUE(HasGrownPlant(*save));
}

// Headless time is the launch time plus game time: a run plays faster than the wall clock, and
// the next run starts where it left off instead of before it.
TEST_F(SaveDuringPlay, TheNextHeadlessRunStartsWhereTheLastOneLeftOff) {
    const auto play = [&](const char* seconds) {
        const Testing::ProgramRun run = Testing::RunProgram(
            TOVEL_EXE, {"--headless", "--seconds", seconds, "--data-dir", Data().string()},
            m_folder.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadSave(Data());
    };
    // The launch check comes two frames after the start: a hair less than the run's seconds.
    const auto played = [](const SavedDatas& save) {
        return static_cast<std::int64_t>(save.lastApplicationQuitTime) -
               static_cast<std::int64_t>(save.lastApplicationLaunchTime);
    };
    const std::optional<SavedDatas> first = play("600");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lastApplicationLaunchTime, first->firstApplicationLaunchTime);
    EXPECT_EQ(played(*first), 599);
    const std::optional<SavedDatas> second = play("60");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->lastApplicationLaunchTime, first->lastApplicationQuitTime)
        << "no negative time away";
    EXPECT_EQ(played(*second), 59);
}

} // namespace
} // namespace Tovel
