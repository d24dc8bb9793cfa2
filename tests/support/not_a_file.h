#pragma once

#include <filesystem>
#include <string_view>

namespace Tovel::Testing {

// Things a damaged or tampered data folder may hold where the game expects a file.
enum class NotAFile { Folder, Fifo, DevZeroLink, FolderLink };

inline constexpr NotAFile AllNotAFiles[] = {NotAFile::Folder, NotAFile::Fifo, NotAFile::DevZeroLink,
                                            NotAFile::FolderLink};

std::string_view Describe(NotAFile kind);

// Replaces whatever is at `path` by the given kind of non-file.
void PutNotAFile(const std::filesystem::path& path, NotAFile kind);

} // namespace Tovel::Testing
