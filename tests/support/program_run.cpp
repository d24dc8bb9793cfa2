/*
 * Starts a program with its stdout and stderr sent to two files in the scratch folder, then waits
 * for it and turns its status and those files into a ProgramRun. RunProgram is a start followed at
 * once by Wait. The process id carries the state: it is positive from a successful start until
 * Wait, and -1 otherwise. Each start truncates the two files, so runs that share a scratch folder
 * must come one after another.
 */
#include "tests/support/program_run.h"

#include "engine/platform/atomic_file.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Tovel::Testing {

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& scratch) {
    return BackgroundProgram(program, args, scratch).Wait();
}

BackgroundProgram::BackgroundProgram(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::filesystem::path& scratch)
    : m_outFile(scratch / "stdout.txt"), m_errFile(scratch / "stderr.txt") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, m_outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, m_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of "all", which must not change until the program has
    // been spawned.
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << program;
    if (spawned == 0) {
        m_pid = pid;
    }
}

BackgroundProgram::~BackgroundProgram() {
    if (m_pid > 0) {
        // SIGKILL cannot be caught or ignored, so the wait that follows ends, and it also clears
        // away the finished process.
        Signal(SIGKILL);
        Wait();
    }
}

void BackgroundProgram::Signal(int signalNumber) const {
    if (m_pid > 0) {
        ::kill(m_pid, signalNumber);
    }
}

ProgramRun BackgroundProgram::Wait() {
    ProgramRun run;
    int status = 0;
    // A program ended by SIGKILL gives signal 9 and leaves the exit code at -1; one that returns 2
    // gives exit code 2 and signal 0.
    if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid) {
        if (WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            run.signal = WTERMSIG(status);
        }
    }
    // Once waited for, the id may be given to another process, so it is forgotten and later
    // signals do nothing.
    m_pid = -1;
    Engine::ReadWholeFile(m_outFile, run.out);
    Engine::ReadWholeFile(m_errFile, run.err);
    return run;
}

} // namespace Tovel::Testing
