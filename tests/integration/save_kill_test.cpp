#include "engine/core/random.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/platform.h"
#include "game/data/game_assets_loader.h"
#include "game/data/game_datas.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Tovel {
namespace {

// A save loop that reports each completed save on a pipe.
class SaveLoop {
public:
    explicit SaveLoop(const std::filesystem::path& dataDir) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string exe = TOVEL_SAVE_LOOP_EXE;
        std::string dir = dataDir.string();
        std::string content = DefaultContentDirectory().string();
        char* argv[] = {exe.data(), dir.data(), content.data(), nullptr};
        EXPECT_EQ(posix_spawn(&m_pid, exe.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fds[0];
    }
    // Blocks until the loop has reported its first save (start-up is slow under sanitizers), so
    // the kill lands while it saves.
    void WaitForFirstSave() {
        char c = 0;
        while (m_text.find('\n') == std::string::npos && ::read(m_out, &c, 1) == 1) {
            m_text.push_back(c);
        }
    }
    // Kills the loop without warning and returns the last round it reported as saved (0: none).
    std::uint32_t KillAndLastSaved() {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        std::string& text = m_text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_out, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(m_out);
        // Only whole lines are rounds whose save returned.
        const std::size_t end = text.rfind('\n');
        if (end == std::string::npos) {
            return 0;
        }
        const std::size_t start = text.rfind('\n', end - 1);
        return static_cast<std::uint32_t>(
            std::stoul(text.substr(start == std::string::npos ? 0 : start + 1, end)));
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_text;
};

TEST(SaveCrashSafety, AKilledSaveLeavesTheNewestOrThePreviousState) {
    Testing::TempFolder folder;
    const auto assets = GameAssetsLoader::Load(DefaultContentDirectory());
    assets->Initialize();
    std::mt19937 pick(12345);
    std::uint32_t lastSaved = 0;
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        SaveLoop loop(folder.Path());
        loop.WaitForFirstSave();
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(pick)));
        const std::uint32_t reported = loop.KillAndLastSaved();
        lastSaved = std::max(lastSaved, reported);

        Engine::KeyValueStore preferences(folder.Path() / Engine::Platform::PreferencesFileName);
        Engine::Random random(1);
        // What the next start of the game loads from the folder.
        GameDatas loaded;
        loaded.Bind(*assets, preferences, folder.Path(), random);
        loaded.LoadDatas();
        const std::uint32_t round = loaded.sessionCount();
        // The save after the last reported one may have landed before the kill; nothing older
        // than the last reported one may come back, and never a fresh record.
        EXPECT_GE(round, lastSaved) << "kill " << kill;
        EXPECT_LE(round, lastSaved + 1) << "kill " << kill;
        if (lastSaved > 0) {
            EXPECT_NE(round, 0u) << "a fresh record replaced a good save at kill " << kill;
        }
        EXPECT_EQ(loaded.GetCurrencyValue("Soft"), round * 1000ULL)
            << "the record is whole, not a mix of two saves";
        lastSaved = round;
    }
    EXPECT_GT(lastSaved, 0u) << "the loop saved at least once";
}

} // namespace
} // namespace Tovel
