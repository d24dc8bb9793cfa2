#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Tovel::Sim {

struct SeedRun {
    std::uint32_t seed = 1;
    double hours = 1.0;
    std::filesystem::path content;
    // Where the seed's CSV goes, and its data folder (made afresh).
    std::filesystem::path csvFile;
    std::filesystem::path dataFolder;
};

// Plays one bot player headless for the run's game time, printing "progress F" lines (F from 0
// to 1) on stdout as it goes, and writes its CSV. Exit code: 0 clean, 1 when the run soft-locked
// or broke an invariant, 2 when it could not run.
int PlaySeed(const SeedRun& run);

} // namespace Tovel::Sim
