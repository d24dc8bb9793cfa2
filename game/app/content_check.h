#pragma once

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

} // namespace Tovel
