/*
 * Builds Platform objects from settings and a fake environment, so that folders, language and
 * reachability do not depend on the machine running the tests. The constructor creates the data
 * folder and clears leftovers in it, so files meant for the clean-up are laid out first. Where a
 * test changes its settings afterwards, it builds another Platform to see their effect.
 */
#include "engine/platform/application_info.h"
#include "engine/platform/platform.h"
#include "tests/engine/platform/fake_environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Tovel::Engine {
namespace {

using Testing::FakeEnvironment;

TEST(Platform, DataFolderIsCreatedAndHoldsThePreferences) {
    const Tovel::Testing::TempFolder temp;
    PlatformSettings settings;
    settings.dataDir = temp / "data";
    Platform platform(settings, FakeEnvironment({}));
    EXPECT_EQ(platform.DataFolder(), temp / "data");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "data"));
    EXPECT_EQ(platform.Preferences().FilePath(), temp / "data" / "preferences.json");

    platform.Preferences().SetInt("k", 3);
    ASSERT_TRUE(platform.Preferences().Save());
    // A second Platform on the same folder has to load the value from disk, which shows that Save
    // wrote it.
    EXPECT_EQ(Platform(settings, FakeEnvironment({})).Preferences().GetInt("k"), 3);
}

// A pid that no running process has: a child that has exited and been waited for.
pid_t DeadPid() {
    const pid_t child = ::fork();
    // The child leaves through _exit, so it does not run the exit handlers or flush the buffers it
    // inherited from the test process.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // Until waitpid has collected it, the exited child is a zombie whose pid still counts as
    // existing.
    return child;
}

// A file goes when it lies directly in the data folder, its name starts with a dot, and .tmp. is
// followed by the number of a dead process. The kept entries each break one of these: a live pid,
// no leading dot, 12x as the number, no .tmp. part, or a subfolder.
TEST(Platform, StartRemovesOnlyTheTemporariesOfInterruptedWrites) {
    const Tovel::Testing::TempFolder temp;
    const std::string dead = std::to_string(DeadPid());
    // The parent of the test process stands for a writer that is still running.
    const std::string alive = std::to_string(::getppid());
    const struct {
        std::string name;
        bool removed;
    } files[] = {
        {".product.sav.tmp." + dead, true},
        {".product.bak.tmp." + dead, true},
        {".preferences.json.tmp." + dead, true},
        {".product.sav.tmp." + alive, false}, // its writer may still rename it into place
        {"product.sav", false},
        {"product.sav.tmp." + dead, false},
        {".product.sav.tmp.12x", false},
        {".product.sav.old", false},
        {"sub/.product.sav.tmp." + dead, false},
    };
    for (const auto& file : files) {
        temp.Write("data/" + file.name, "x");
    }
    PlatformSettings settings;
    settings.dataDir = temp / "data";
    const Platform platform(settings, FakeEnvironment({}));
    for (const auto& file : files) {
        EXPECT_EQ(std::filesystem::exists(temp / "data" / file.name), !file.removed) << file.name;
    }
}

TEST(Platform, FolderFromTheEnvironment) {
    const Tovel::Testing::TempFolder temp;
    const Platform platform({}, FakeEnvironment({{"XDG_DATA_HOME", temp.Path().string()}}));
    EXPECT_EQ(platform.DataFolder(), temp / "tovel");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "tovel"));
}

TEST(Platform, LanguageComesFromTheSystemUnlessOverridden) {
    const Tovel::Testing::TempFolder temp;
    PlatformSettings settings;
    settings.dataDir = temp.Path();
    const auto env = FakeEnvironment({{"LANG", "fr_FR.UTF-8"}});
    Platform platform(settings, env);
    EXPECT_EQ(platform.DeviceLanguage(), "French");
    platform.SetLanguageOverride("German");
    EXPECT_EQ(platform.DeviceLanguage(), "German");
    // An empty string and nullopt both lift the override, after which LANG decides again.
    platform.SetLanguageOverride("");
    EXPECT_EQ(platform.DeviceLanguage(), "French") << "an empty override is no override";
    platform.SetLanguageOverride(std::nullopt);
    EXPECT_EQ(platform.DeviceLanguage(), "French");

    // A language in the settings wins over LANG, which still says French here.
    settings.language = "Japanese";
    EXPECT_EQ(Platform(settings, env).DeviceLanguage(), "Japanese");
}

TEST(Platform, ReachabilityVersionAndHeadlessAddresses) {
    const Tovel::Testing::TempFolder temp;
    PlatformSettings settings;
    settings.dataDir = temp.Path();
    settings.headless = true;
    Platform platform(settings, FakeEnvironment({}));
    EXPECT_TRUE(platform.InternetReachable());
    platform.SetInternetReachable(false);
    EXPECT_FALSE(platform.InternetReachable());
    settings.internetReachable = false;
    EXPECT_FALSE(Platform(settings, FakeEnvironment({})).InternetReachable());

    EXPECT_EQ(platform.Version(), ApplicationVersion());
    // npos means that no character other than digits and dots was found. An empty string would
    // pass too, hence the next check.
    EXPECT_EQ(platform.Version().find_first_not_of("0123456789."), std::string_view::npos);
    EXPECT_FALSE(platform.Version().empty());
    EXPECT_EQ(platform.ProductName(), "Tovel");

    // In headless mode the address is recorded instead of being handed to a launcher.
    EXPECT_TRUE(platform.OpenUrl("https://example.com/rate"));
    EXPECT_EQ(platform.Urls().Recorded(), std::vector<std::string>{"https://example.com/rate"});
}

} // namespace
} // namespace Tovel::Engine
