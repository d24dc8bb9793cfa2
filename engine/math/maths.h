#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tovel::Engine::Maths {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where v lies between a and b, clamped to 0..1; 0 when a equals b.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}

// Float to unsigned 64-bit that never wraps: NaN and negatives give 0, values too large give the
// maximum. Money goes through this whenever a float rate touches it.
inline std::uint64_t SaturatingToU64(double v) {
    if (!(v > 0.0)) {
        return 0;
    }
    if (v >= 18446744073709551615.0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(v);
}
inline std::int64_t SaturatingToI64(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 9223372036854775807.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (v <= -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(v);
}
inline std::int32_t SaturatingToI32(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}
inline std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t sum = a + b;
    return sum < a ? std::numeric_limits<std::uint64_t>::max() : sum;
}
inline std::uint64_t SaturatingSub(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : 0;
}
inline std::uint64_t SaturatingMul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return a * b;
}
// One more, staying at the type's largest value: saved counters never wrap.
template <typename T>
constexpr T SaturatingIncrement(T v) {
    return v == std::numeric_limits<T>::max() ? v : static_cast<T>(v + 1);
}

} // namespace Tovel::Engine::Maths
