/*
 * Expands a 32-bit seed into four words of state and steps them to make random numbers. Integers
 * and floats are both mapped from NextUInt, so results depend on the seed and on the order of
 * calls. An integer range can use no draw, one or several.
 */
#include "engine/core/random.h"

#include <cstdint>

namespace Tovel::Engine {

namespace {

std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

void Random::SetSeed(std::uint32_t seed) {
    m_seed = seed;
    // The two outputs come from different states of a one-to-one mix, so they cannot both be zero.
    // An all-zero state would make the generator return zero for ever, even for seed 0.
    std::uint64_t state = seed;
    const std::uint64_t a = SplitMix64(state);
    const std::uint64_t b = SplitMix64(state);
    m_state[0] = static_cast<std::uint32_t>(a);
    m_state[1] = static_cast<std::uint32_t>(a >> 32);
    m_state[2] = static_cast<std::uint32_t>(b);
    m_state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = RotateLeft(m_state[1] * 5u, 7) * 9u;
    const std::uint32_t t = m_state[1] << 9;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = RotateLeft(m_state[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Unbiased: multiply-shift with rejection of the few values that would favour low results.
    const std::uint32_t span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // This is 2^32 modulo span: for span 6 it is 4, so low values 0 to 3 are redrawn. It is
        // below span, so the outer test usually saves the division.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
    // Keeps the top 24 bits, which a float holds exactly; the largest, 16777215, maps to 1.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

} // namespace Tovel::Engine
