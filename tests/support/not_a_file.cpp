/*
 * Puts something other than a regular file at a given path, for tests of how file handling copes
 * with it, and names each kind for messages.
 */
#include "tests/support/not_a_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Tovel::Testing {

namespace fs = std::filesystem;

std::string_view Describe(NotAFile kind) {
    switch (kind) {
    case NotAFile::Folder:
        return "a folder";
    case NotAFile::Fifo:
        return "a FIFO";
    case NotAFile::DevZeroLink:
        return "a link to /dev/zero";
    case NotAFile::FolderLink:
        return "a link to a folder";
    }
    return "?";
}

void PutNotAFile(const fs::path& path, NotAFile kind) {
    // Making a FIFO or a link fails if the path is taken. An absent path is no error here, and a
    // link is removed without touching its target.
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    switch (kind) {
    case NotAFile::Folder:
        // The inner folder keeps this one from being empty, so a plain remove cannot delete it.
        fs::create_directories(path / "inside");
        break;
    case NotAFile::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
        break;
    case NotAFile::DevZeroLink:
        fs::create_symlink("/dev/zero", path);
        break;
    case NotAFile::FolderLink:
        fs::create_directories(path.parent_path() / "elsewhere");
        fs::create_directory_symlink(path.parent_path() / "elsewhere", path);
        break;
    }
}

} // namespace Tovel::Testing
