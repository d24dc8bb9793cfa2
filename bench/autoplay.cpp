// One frame of the game as `tovel --headless --autoplay` runs it: the same game object with its
// content, scenes, interface and bot, started afresh in an empty data folder and played for a
// fixed number of frames of world 0 after the start-up. Reports the median, the 99th percentile
// and the largest of the frames' CPU times (of the game's thread), and how many times faster
// than real time that plays.
#include "game/app/application_manager.h"
#include "game/app/game_app.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using namespace Tovel;
namespace fs = std::filesystem;

// The start-up scenes, the loading and the first panel are behind the game by then.
constexpr int WarmUpFrames = 600;
constexpr int MeasuredFrames = 20'000;

struct AutoplayRun {
    fs::path folder;
    std::unique_ptr<GameApp> app;

    AutoplayRun() {
        folder = fs::temp_directory_path() / ("tovel_bench_autoplay_" + std::to_string(getpid()));
        fs::remove_all(folder);
        CommandLineOptions options;
        options.headless = true;
        options.autoplay = true;
        options.dataDir = folder.string();
        app = std::make_unique<GameApp>(options);
        std::string error;
        if (!app->Prepare(error)) {
            app.reset();
            return;
        }
        app->RunHeadlessFrames(WarmUpFrames);
    }
    ~AutoplayRun() {
        app.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_AutoplayFrame(benchmark::State& state) {
    AutoplayRun run;
    if (!run.app) {
        state.SkipWithError("the game does not start");
        return;
    }
    for (auto _ : state) {
        run.app->RunHeadlessFrames(MeasuredFrames);
    }
    const std::vector<double>& all = run.app->FrameCpuMs();
    const std::vector<double> measured(
        all.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(all.size(), WarmUpFrames)),
        all.end());
    state.counters["median_us"] = Percentile(measured, 0.5) * 1e3;
    state.counters["p99_us"] = Percentile(measured, 0.99) * 1e3;
    state.counters["max_us"] = Percentile(measured, 1.0) * 1e3;
    state.counters["frames"] = static_cast<double>(measured.size());
    // Game time played per second of the thread's CPU time: how much faster than real time one
    // core simulates a player.
    double cpuMs = 0.0;
    for (const double frame : measured) {
        cpuMs += frame;
    }
    state.counters["times_real_time"] = cpuMs > 0.0
                                            ? static_cast<double>(measured.size()) *
                                                  run.app->GetEngine().GetFrameTime() * 1e3 / cpuMs
                                            : 0.0;
    state.counters["world"] = ApplicationManager::datas().currentWorldIndex();
}

// One run per process, as the game runs: its class-wide state is set up once. The one iteration
// is all the measured frames; the counters are per frame.
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
