#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Tovel::Testing {

struct ProgramRun {
    int exitCode = -1; // -1 when the program did not exit normally
    int signal = 0;    // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

// Runs a built program directly (no shell), waits for it and returns what it printed on each
// stream. The output goes through files in `scratch`.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& scratch);

// The same program started in the background, so a test can watch its files and signal it while
// it runs. One still running when the object dies is killed.
class BackgroundProgram {
public:
    BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& scratch);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    void Signal(int signalNumber) const;
    // Waits for the end and returns what the program printed.
    ProgramRun Wait();

private:
    std::filesystem::path m_outFile;
    std::filesystem::path m_errFile;
    pid_t m_pid = -1;
};

} // namespace Tovel::Testing
