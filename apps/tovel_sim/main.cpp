/*
 * Plays a batch of bot games and gathers them into one report. main turns the options into one
 * SeedRun per content folder and seed, and PlayAll starts each as a child process: this same
 * program, called with --play-seed. A child sends progress lines through a pipe and leaves its
 * rows in a CSV file, so the parent learns the outcome from the exit code and that file.
 * Afterwards main reads the files back, prints the soft-locks and broken invariants, writes the
 * report and exits with the worst code seen.
 */
#include "engine/platform/atomic_file.h"
#include "game/data/game_assets_loader.h"
#include "sim_player.h"
#include "sim_report.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Tovel;

constexpr const char* Usage =
    "Usage: tovel-sim --seeds N --hours H --out DIR [--content DIR] [--jobs J]\n"
    "       tovel-sim --compare A B --seeds N --hours H --out DIR [--jobs J]\n"
    "  Plays N bot players (seeds 1..N) for H hours of game time each (H may be a\n"
    "  fraction), J at a time in processes of their own (one per core by default).\n"
    "  Writes DIR/seed-N.csv for each seed (with --compare, DIR/A/ and DIR/B/) and\n"
    "  DIR/report.html. Exit codes: 0 every run clean; 1 a run soft-locked (no income\n"
    "  and no purchase for 10 game minutes while an upgrade was affordable) or broke\n"
    "  an invariant (money wrapped, a change of money that was not heard); 2 bad\n"
    "  command line or a run that could not start.\n";

struct Options {
    // Zero seeds, zero hours and an empty out mean "not given"; Parse refuses them at the end.
    std::uint32_t seeds = 0;
    double hours = 0.0;
    fs::path out;
    std::vector<fs::path> contents;
    // hardware_concurrency may return 0 when the count is unknown, and with 0 jobs PlayAll would
    // never start a run.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

// Accepts text only if all of it is a number. For "12x" from_chars stores 12 and stops at the x,
// so the result is false although out has changed; use out only after true.
template <typename T>
bool Number(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

// Expects error to be empty on entry, since it is tested after each argument and any text in it
// ends the parse with nullopt.
std::optional<Options> Parse(const std::vector<std::string_view>& args, std::string& error) {
    Options o;
    bool content = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Takes the next argument by moving i on, so the loop does not see it as an option. With
        // none left it sets error and the tests below fall through to the last branch, which keeps
        // that message rather than calling the option unknown.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        std::optional<std::string_view> v;
        if (arg == "--seeds" && (v = value())) {
            if (!Number(*v, o.seeds) || o.seeds < 1 || o.seeds > 100000) {
                error = "--seeds needs a whole number from 1 to 100000";
            }
        } else if (arg == "--hours" && (v = value())) {
            // Written as !(hours > 0) so that NaN, which from_chars can read, is refused as well.
            if (!Number(*v, o.hours) || !(o.hours > 0.0) || o.hours > 24.0) {
                error = "--hours needs a number of hours above 0 and at most 24";
            }
        } else if (arg == "--jobs" && (v = value())) {
            if (!Number(*v, o.jobs) || o.jobs < 1 || o.jobs > 1024) {
                error = "--jobs needs a whole number from 1 to 1024";
            }
        } else if (arg == "--out" && (v = value())) {
            o.out = *v;
        } else if (arg == "--content" && (v = value())) {
            content = true;
            o.contents.assign(1, fs::path(*v));
        } else if (arg == "--compare") {
            // Operands starting with two dashes are refused, so "--compare A --seeds 5" does not
            // take --seeds for a folder.
            if (i + 2 >= args.size() || args[i + 1].starts_with("--") ||
                args[i + 2].starts_with("--")) {
                error = "--compare needs two content folders";
            } else {
                o.contents = {fs::path(args[i + 1]), fs::path(args[i + 2])};
                i += 2;
            }
        } else if (error.empty()) {
            error = "unknown option \"" + std::string(arg) + "\"";
        }
        if (!error.empty()) {
            return std::nullopt;
        }
    }
    if (content && o.contents.size() == 2) {
        error = "--compare names its content folders; it cannot be used with --content";
    } else if (o.seeds == 0 || o.hours == 0.0 || o.out.empty()) {
        error = "--seeds, --hours and --out are needed";
    }
    if (!error.empty()) {
        return std::nullopt;
    }
    if (o.contents.empty()) {
        o.contents.push_back(DefaultContentDirectory());
    }
    return o;
}

// One seed played in a process of its own: this program again, with the hidden --play-seed.
struct Child {
    pid_t pid = -1;
    int output = -1;
    std::string pending;
    double progress = 0.0;
    int exitCode = -1;
};

// On success the caller owns the process and the descriptor in output, and must wait for the one
// and close the other.
std::optional<Child> Spawn(const Sim::SeedRun& run) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they are added, so the write end is copied onto stdout before
    // the pipe's own descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    char hours[64];
    // Seventeen significant digits bring a double back unchanged when the child parses it.
    std::snprintf(hours, sizeof hours, "%.17g", run.hours);
    // Order and number must match the --play-seed branch of main, which reads these by position.
    std::vector<std::string> args = {
        "tovel-sim",          "--play-seed",        std::to_string(run.seed), hours,
        run.content.string(), run.csvFile.string(), run.dataFolder.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    Child child;
    const int failed =
        posix_spawn(&child.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or reading would not reach end of file when
    // the child exits.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    child.output = pipeEnds[0];
    return child;
}

// A bar on a terminal; elsewhere a plain line at every tenth.
class Progress {
public:
    explicit Progress(std::size_t runs) : m_runs(runs), m_terminal(isatty(STDOUT_FILENO) == 1) {}
    // done counts runs with fractions: 2.5 of 10 gives 0.25, so 10 of the 40 bar cells are filled
    // and 25% is shown. Away from a terminal the same value is tenth 2, printed once as 20%.
    void Show(double done, std::size_t finished) {
        const double fraction = done / static_cast<double>(m_runs);
        if (m_terminal) {
            const int filled = static_cast<int>(fraction * 40.0);
            std::printf("\r[%s%s] %3d%%  %zu/%zu runs done", std::string(filled, '#').c_str(),
                        std::string(40 - filled, '.').c_str(), static_cast<int>(fraction * 100.0),
                        finished, m_runs);
        } else if (const int tenth = static_cast<int>(fraction * 10.0); tenth > m_lastTenth) {
            m_lastTenth = tenth;
            std::printf("progress %d%% (%zu/%zu runs done)\n", tenth * 10, finished, m_runs);
        }
        std::fflush(stdout);
    }
    void End() {
        if (m_terminal) {
            std::printf("\n");
        }
    }

private:
    std::size_t m_runs;
    bool m_terminal;
    int m_lastTenth = 0;
};

// Plays every run, `jobs` at a time; the exit code of each, in order.
std::vector<int> PlayAll(const std::vector<Sim::SeedRun>& runs, unsigned jobs) {
    // Code 2 means a run that could not be played, and stays in place for a child that never
    // started.
    std::vector<int> codes(runs.size(), 2);
    std::map<std::size_t, Child> running;
    std::size_t next = 0, finished = 0;
    double completed = 0.0;
    Progress progress(runs.size());
    while (finished < runs.size()) {
        while (next < runs.size() && running.size() < jobs) {
            if (std::optional<Child> child = Spawn(runs[next])) {
                running.emplace(next, std::move(*child));
            } else {
                std::fprintf(stderr, "tovel-sim: cannot start the run of seed %u\n",
                             runs[next].seed);
                // A run that failed to start still counts as finished, or the outer loop would
                // never end.
                ++finished;
            }
            ++next;
        }
        std::vector<pollfd> polled;
        for (const auto& [index, child] : running) {
            polled.push_back({child.output, POLLIN, 0});
        }
        if (polled.empty()) {
            continue;
        }
        poll(polled.data(), polled.size(), 500);
        for (auto it = running.begin(); it != running.end();) {
            Child& child = it->second;
            char buffer[4096];
            const ssize_t read = ::read(child.output, buffer, sizeof buffer);
            if (read > 0) {
                // A read may stop in the middle of a line, so the rest waits here for the next
                // one.
                child.pending.append(buffer, static_cast<std::size_t>(read));
                for (std::size_t line; (line = child.pending.find('\n')) != std::string::npos;) {
                    double value = 0.0;
                    if (Number(std::string_view(child.pending).substr(9, line - 9), value) &&
                        child.pending.starts_with("progress ")) {
                        child.progress = value;
                    }
                    child.pending.erase(0, line + 1);
                }
                ++it;
                continue;
            }
            // A read interrupted by a signal says nothing about the child; it is tried again on
            // the next round.
            if (read < 0 && errno == EINTR) {
                ++it;
                continue;
            }
            close(child.output);
            int status = 0;
            // Collects the exit status and frees the process entry. A child killed by a signal has
            // no exit code, so it counts as 2 below.
            waitpid(child.pid, &status, 0);
            codes[it->first] = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
            completed += 1.0;
            ++finished;
            it = running.erase(it);
        }
        double done = completed;
        for (const auto& [index, child] : running) {
            done += child.progress;
        }
        progress.Show(done, finished);
    }
    progress.End();
    return codes;
}

// The name is the last part of the path, as in "A base" for packs/base. With a trailing slash that
// part is empty, so the whole path is used.
std::string Label(const fs::path& content, std::size_t index) {
    const std::string name = content.lexically_normal().filename().string();
    return std::string(1, static_cast<char>('A' + index)) + " " +
           (name.empty() ? content.string() : name);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // Child mode, tested first because Parse does not know --play-seed. The six arguments are
    // those Spawn passes after the program name.
    if (args.size() == 6 && args[0] == "--play-seed") {
        Sim::SeedRun run;
        if (!Number(args[1], run.seed) || !Number(args[2], run.hours)) {
            return 2;
        }
        run.content = args[3];
        run.csvFile = args[4];
        run.dataFolder = args[5];
        return Sim::PlaySeed(run);
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    std::string error;
    const std::optional<Options> options = Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "tovel-sim: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    const bool comparing = options->contents.size() == 2;
    std::vector<Sim::SeedRun> runs;
    std::vector<fs::path> folders;
    for (std::size_t c = 0; c < options->contents.size(); ++c) {
        const fs::path folder = comparing ? options->out / std::string(1, 'A' + c) : options->out;
        std::error_code ec;
        fs::create_directories(folder / "data", ec);
        if (ec) {
            std::fprintf(stderr, "tovel-sim: cannot make %s: %s\n", folder.c_str(),
                         ec.message().c_str());
            return 2;
        }
        folders.push_back(folder);
        for (std::uint32_t seed = 1; seed <= options->seeds; ++seed) {
            const std::string name = "seed-" + std::to_string(seed);
            runs.push_back({seed, options->hours, options->contents[c], folder / (name + ".csv"),
                            folder / "data" / name});
        }
    }
    const std::vector<int> codes = PlayAll(runs, options->jobs);

    std::vector<Sim::Series> series(options->contents.size());
    int exitCode = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Relies on runs holding all seeds of the first folder before those of the second. With 5
        // seeds per folder, run 7 gives 7 / 5 = 1, the second folder, and is its seed 3.
        const std::size_t c = i / options->seeds;
        series[c].label = Label(options->contents[c], c);
        std::error_code ec;
        fs::remove_all(runs[i].dataFolder, ec);
        std::string text;
        std::optional<std::vector<Sim::Row>> rows;
        // A run that ended with 1 has still written its CSV. After a 2 the file is not read, as it
        // may be left from an earlier batch.
        if (codes[i] != 2 && Engine::ReadWholeFile(runs[i].csvFile, text)) {
            rows = Sim::ParseCsv(text);
        }
        if (!rows) {
            std::fprintf(stderr, "tovel-sim: %s: the run of seed %u failed\n",
                         series[c].label.c_str(), runs[i].seed);
            exitCode = 2;
            continue;
        }
        for (const Sim::Row& row : *rows) {
            if (row.kind == "soft_lock" || row.kind == "invariant") {
                std::printf("%s seed %u: %s at %.0f s %s %s\n", series[c].label.c_str(),
                            runs[i].seed,
                            row.kind == "soft_lock" ? "soft-lock" : "invariant broken", row.time,
                            row.name.c_str(), row.value.c_str());
                // max keeps a 2 set by an earlier failed run.
                exitCode = std::max(exitCode, 1);
            }
        }
        // Moves the rows away, so it must follow the loop that prints them.
        series[c].seeds.push_back({runs[i].seed, std::move(*rows)});
    }
    for (const fs::path& folder : folders) {
        std::error_code ec;
        fs::remove(folder / "data", ec);
    }
    const fs::path report = options->out / "report.html";
    if (const Engine::FileWriteResult written =
            Engine::WriteFileAtomically(report, Sim::BuildReport(series, options->hours));
        !written) {
        std::fprintf(stderr, "tovel-sim: cannot write %s: %s\n", report.c_str(),
                     written.error.c_str());
        return 2;
    }
    std::printf("%s written; %s\n", report.c_str(),
                exitCode == 0 ? "every run clean" : "some runs failed");
    return exitCode;
}
