#pragma once

#include <cstdint>

namespace Tovel::Engine {

// Seedable random numbers owned by the engine, so a headless run is the same for the same seed.
// The generator (xoshiro128**) and the mappings are our own, not the standard library's
// distributions, so the sequence is the same on every platform.
class Random {
public:
    explicit Random(std::uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(std::uint32_t seed);
    std::uint32_t GetSeed() const { return m_seed; }

    // An integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // A float in [min, max], both ends included; the order of the ends does not matter.
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float Value();
    std::uint32_t NextUInt();

private:
    std::uint32_t m_seed = 0;
    std::uint32_t m_state[4] = {};
};

} // namespace Tovel::Engine
