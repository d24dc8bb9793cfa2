#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Tovel {

// A content folder read the way the game reads it at start, with every complaint kept instead
// of logged: a problem names the file, the field and the reason.
struct ContentCheckReport {
    std::vector<std::string> problems;
    // One line on what was read ("3 levels, 12 upgrades, ..."), for a clean folder's answer.
    std::string summary;
    bool clean() const { return problems.empty(); }
};

ContentCheckReport CheckContent(const std::filesystem::path& folder);

// A fingerprint of every file below the folder, names and bytes (64-bit FNV-1a), so a recorded
// session can tell whether it is played again on the content it was recorded with.
std::uint64_t ContentHash(const std::filesystem::path& folder);

} // namespace Tovel
