/*
 * Checks how the data folder is chosen and then created. Choosing depends on an optional given
 * path and on environment variables, supplied here by a fake lookup so the real environment plays
 * no part. Creating works on real temporary folders, and problems in either stage must show up in
 * the captured log.
 */
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "tests/engine/platform/fake_environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

using Testing::FakeEnvironment;

TEST(DataFolder, ResolutionOrder) {
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> dataDir;
        std::map<std::string, std::string, std::less<>> env;
        std::filesystem::path expected;
    };
    // A given folder is used unchanged, while "tovel" is appended to XDG_DATA_HOME, or
    // ".local/share/tovel" to HOME. XDG_DATA_HOME counts only when it is a non-empty absolute
    // path.
    const Case cases[] = {
        {"given folder wins",
         "/saves/here",
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/a"}},
         "/saves/here"},
        {"given relative folder kept as given", "rel/dir", {{"HOME", "/home/a"}}, "rel/dir"},
        {"xdg data home",
         std::nullopt,
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/a"}},
         "/xdg/tovel"},
        {"empty xdg ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/a"}},
         "/home/a/.local/share/tovel"},
        {"relative xdg ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/a"}},
         "/home/a/.local/share/tovel"},
        {"home", std::nullopt, {{"HOME", "/home/a"}}, "/home/a/.local/share/tovel"},
        {"shell text is only a name", "$(rm -rf ~); echo", {}, "$(rm -rf ~); echo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveDataFolder(c.dataDir, FakeEnvironment(c.env)), c.expected) << c.name;
    }
}

TEST(DataFolder, WithoutHomeTheErrorIsLoggedAndALocalFolderUsed) {
    // An unset HOME and an empty one must lead to the same result.
    for (const auto& env : {std::map<std::string, std::string, std::less<>>{},
                            std::map<std::string, std::string, std::less<>>{{"HOME", ""}}}) {
        LogCapture log;
        EXPECT_EQ(ResolveDataFolder(std::nullopt, FakeEnvironment(env)), "tovel-data");
        EXPECT_TRUE(log.Contains("HOME is not set", LogLevel::Error));
    }
}

TEST(DataFolder, EmptyGivenFolderFallsBackToTheDefaultWithAWarning) {
    LogCapture log;
    // An empty path is still a set optional, so this is a different case from passing nullopt.
    EXPECT_EQ(ResolveDataFolder(std::filesystem::path(), FakeEnvironment({{"HOME", "/h"}})),
              "/h/.local/share/tovel");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(DataFolder, CreatedWithItsParentsAndAcceptedWhenPresent) {
    const Tovel::Testing::TempFolder temp;
    const auto folder = temp / "a" / "b" / "tovel";
    EXPECT_TRUE(CreateDataFolder(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // std::filesystem::create_directories returns false when nothing new was made, so its result
    // alone would not satisfy this second call.
    EXPECT_TRUE(CreateDataFolder(folder));
}

TEST(DataFolder, AFileInTheWayIsAnError) {
    const Tovel::Testing::TempFolder temp;
    // Stops the test if the file is missing, because both folders could then be created.
    ASSERT_TRUE(WriteFileAtomically(temp / "taken", "x"));
    // The file stands first at the folder's own path, then in place of its parent.
    for (const auto& folder : {temp / "taken", temp / "taken" / "below"}) {
        LogCapture log;
        EXPECT_FALSE(CreateDataFolder(folder)) << folder;
        EXPECT_TRUE(log.Contains("Cannot use the data folder", LogLevel::Error));
    }
}

} // namespace
} // namespace Tovel::Engine
