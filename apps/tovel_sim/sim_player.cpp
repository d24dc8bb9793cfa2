/*
 * Plays one seed from start to CSV inside the calling process. GameApp runs the frames in chunks
 * of a game minute, RunObserver measures after each full one, and the loop prints the progress
 * lines that the parent process reads.
 */
#include "sim_player.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "game/app/game_app.h"
#include "sim_observer.h"
#include "sim_rows.h"

#include <cmath>
#include <cstdio>

namespace Tovel::Sim {

int PlaySeed(const SeedRun& run) {
    // The run's own messages would drown the progress lines.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    std::error_code ec;
    // Left-over data from an earlier run could change how this one starts; a missing folder is no
    // error.
    std::filesystem::remove_all(run.dataFolder, ec);
    CommandLineOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = run.seed;
    options.seconds = run.hours * 3600.0;
    options.dataDir = run.dataFolder.string();
    options.contentDir = run.content.string();
    GameApp app(options);
    std::string error;
    if (!app.Prepare(error)) {
        std::fprintf(stderr, "seed %u: %s\n", run.seed, error.c_str());
        return 2;
    }
    RunObserver observer(app.GetEngine());
    const double frameTime = app.GetEngine().GetFrameTime();
    const auto minuteFrames = static_cast<long long>(std::llround(60.0 / frameTime));
    const auto totalFrames = static_cast<long long>(std::llround(*options.seconds / frameTime));
    for (long long done = 0; done < totalFrames;) {
        // The last chunk may be short and then gets no EndMinute. With 60 frames a second, 90
        // seconds are 5400 frames: one chunk of 3600 that is measured and one of 1800 that is not.
        const long long frames = std::min(minuteFrames, totalFrames - done);
        app.RunHeadlessFrames(frames);
        done += frames;
        if (frames == minuteFrames) {
            observer.EndMinute();
        }
        std::printf("progress %.4f\n",
                    static_cast<double>(done) / static_cast<double>(totalFrames));
        // Output to a pipe is fully buffered, so without this the parent would see progress late.
        std::fflush(stdout);
    }
    app.Finish();
    if (const Engine::FileWriteResult written =
            Engine::WriteFileAtomically(run.csvFile, FormatCsv(observer.Rows()));
        !written) {
        std::fprintf(stderr, "seed %u: cannot write %s: %s\n", run.seed, run.csvFile.c_str(),
                     written.error.c_str());
        return 2;
    }
    return observer.Failed() ? 1 : 0;
}

} // namespace Tovel::Sim
