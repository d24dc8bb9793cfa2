#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tovel::Testing {

struct ProgramRun {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a built program directly (no shell), waits for it and returns what it printed on each
// stream. The output goes through files in `scratch`.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& scratch);

} // namespace Tovel::Testing
