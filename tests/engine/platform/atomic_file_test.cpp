/*
 * Checks ReadWholeFile on real files in a temporary folder: what it reads, what it refuses, and
 * what it leaves in the caller's string. A failed read returns a false result whose error names
 * the path or the limit, and the string must not keep earlier content.
 */
#include "engine/platform/atomic_file.h"
#include "tests/support/not_a_file.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace Tovel::Engine {
namespace {

namespace fs = std::filesystem;

TEST(ReadWholeFile, ReadsRegularFilesAndLinksToThem) {
    Testing::TempFolder folder;
    // The explicit length keeps the embedded null byte; built from the literal alone, the string
    // would end after "a".
    const fs::path file = folder.Write("save.bin", std::string("a\0b", 3));
    fs::create_symlink(file, folder / "link.bin");
    for (const fs::path& path : {file, folder / "link.bin"}) {
        std::string bytes;
        const FileReadResult read = ReadWholeFile(path, bytes);
        EXPECT_TRUE(read) << read.error;
        EXPECT_EQ(bytes, std::string("a\0b", 3));
    }
}

TEST(ReadWholeFile, RefusesWhatIsNotARegularFileWithItsName) {
    Testing::TempFolder folder;
    for (const Testing::NotAFile kind : Testing::AllNotAFiles) {
        const fs::path path = folder / "product.sav";
        Testing::PutNotAFile(path, kind);
        // Filled beforehand so the check below proves that a refused read clears it.
        std::string bytes = "stale";
        const FileReadResult read = ReadWholeFile(path, bytes);
        EXPECT_FALSE(read) << Testing::Describe(kind);
        EXPECT_NE(read.error.find(path.string()), std::string::npos) << read.error;
        EXPECT_NE(read.error.find("not a regular file"), std::string::npos) << read.error;
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(ReadWholeFile, StopsAtTheSizeLimitAndReportsMissingFiles) {
    Testing::TempFolder folder;
    const fs::path file = folder.Write("big.bin", std::string(100, 'x'));
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(file, bytes, 100));
    EXPECT_EQ(bytes.size(), 100u);
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99. The string still holds the
    // previous read here, which the failure must discard.
    const FileReadResult tooBig = ReadWholeFile(file, bytes, 99);
    EXPECT_FALSE(tooBig);
    EXPECT_NE(tooBig.error.find("larger than 99 bytes"), std::string::npos) << tooBig.error;
    EXPECT_TRUE(bytes.empty());

    const FileReadResult missing = ReadWholeFile(folder / "none", bytes);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find((folder / "none").string()), std::string::npos);
    EXPECT_EQ(MaxReadBytes, 64u << 20);
}

} // namespace
} // namespace Tovel::Engine
