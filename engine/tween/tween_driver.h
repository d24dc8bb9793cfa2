#pragma once

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Tovel::Engine::Detail {

// How each tweenable type blends between two values. `progress` is the eased progress of the
// current loop; `shift` the number of whole changes already made (incremental loops).
template <typename T>
struct TweenTraits;

// Values with +, - and scaling by a float: float, Vector2, Vector3.
template <typename T>
struct LinearTweenTraits {
    static T Interpolate(const T& start, const T& end, float progress, double shift) {
        if (shift == 0.0) {
            // Exact ends, so a finished tween lands on its end value to the bit.
            return progress == 1.0f ? end : start + (end - start) * progress;
        }
        return start + (end - start) * static_cast<float>(progress + shift);
    }
    static T Offset(const T& value, const T& offset) { return value + offset; }
};

template <>
struct TweenTraits<float> : LinearTweenTraits<float> {};
template <>
struct TweenTraits<Vector2> : LinearTweenTraits<Vector2> {};
template <>
struct TweenTraits<Vector3> : LinearTweenTraits<Vector3> {};

template <>
struct TweenTraits<Color> {
    static Color Interpolate(const Color& start, const Color& end, float progress, double shift) {
        if (shift == 0.0 && progress == 1.0f) {
            return end;
        }
        const float f = static_cast<float>(progress + shift);
        return {start.r + (end.r - start.r) * f, start.g + (end.g - start.g) * f,
                start.b + (end.b - start.b) * f, start.a + (end.a - start.a) * f};
    }
    static Color Offset(const Color& value, const Color& offset) {
        return {value.r + offset.r, value.g + offset.g, value.b + offset.b, value.a + offset.a};
    }
};

// Rotations take the short way and do not overshoot (an easing that swings past the end stops
// at it); a relative end turns about the start's own axes; incremental loops act as restarts.
template <>
struct TweenTraits<Quaternion> {
    static Quaternion Interpolate(const Quaternion& start, const Quaternion& end, float progress,
                                  double /*shift*/) {
        return progress == 1.0f ? end : Quaternion::Slerp(start, end, progress);
    }
    static Quaternion Offset(const Quaternion& value, const Quaternion& offset) {
        return (value * offset).Normalized();
    }
};

// Integers (counters, money): computed in long double, which holds every 64-bit integer
// exactly, rounded to the nearest and saturated to the type's range, so an easing that
// overshoots never wraps.
template <typename T>
requires(std::integral<T> && !std::same_as<T, bool>) struct TweenTraits<T> {
    static T Interpolate(T start, T end, float progress, double shift) {
        const long double from = static_cast<long double>(start);
        const long double change = static_cast<long double>(end) - from;
        return Saturate(from + change * (static_cast<long double>(progress) + shift));
    }
    static T Offset(T value, T offset) {
        return Saturate(static_cast<long double>(value) + static_cast<long double>(offset));
    }
    static T Saturate(long double v) {
        if (std::isnan(v)) {
            return 0;
        }
        v = std::round(v);
        if (v <= static_cast<long double>(std::numeric_limits<T>::min())) {
            return std::numeric_limits<T>::min();
        }
        if (v >= static_cast<long double>(std::numeric_limits<T>::max())) {
            return std::numeric_limits<T>::max();
        }
        return static_cast<T>(v);
    }
};

template <typename T>
concept Tweenable = requires(const T& a, float p, double s) {
    { TweenTraits<T>::Interpolate(a, a, p, s) } -> std::same_as<T>;
    { TweenTraits<T>::Offset(a, a) } -> std::same_as<T>;
};

// Types a punch can shake: a start plus a scaled offset.
template <typename T>
concept Punchable = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3>;

template <typename Getter>
using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

// The value-specific half of a tween: reads the start value when the tween starts and writes
// the value for a point of the loop. The timing half (delay, loops, callbacks) is shared.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // At the start (after the delay): read the property and fix the two ends.
    virtual void Begin(bool relative, bool from) = 0;
    // `linear` is the uneased progress of the loop (0..1), `eased` the eased one.
    virtual void Apply(float linear, float eased, double shift) = 0;
};

// Getter/setter tween between the value read at the start and an end value.
template <typename T, typename Getter, typename Setter>
class PropertyDriver final : public TweenDriver {
public:
    PropertyDriver(Getter getter, Setter setter, T end)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end), m_start(end),
          m_target(end) {}

    void Begin(bool relative, bool from) override {
        const T current = m_getter();
        const T other = relative ? TweenTraits<T>::Offset(current, m_end) : m_end;
        m_start = from ? other : current;
        m_target = from ? current : other;
    }
    void Apply(float /*linear*/, float eased, double shift) override {
        m_setter(TweenTraits<T>::Interpolate(m_start, m_target, eased, shift));
    }

private:
    Getter m_getter;
    Setter m_setter;
    T m_end;
    T m_start;
    T m_target;
};

// Offset multiplier of a punch at progress t: `swings` half-oscillations of equal length whose
// size falls linearly to 0; the first goes the full way towards the punch, the ones swinging
// back reach `elasticity` of their size. Exactly 0 at t = 0 and t = 1.
float PunchShape(float t, int swings, float elasticity);
// Height of `count` equal hops at progress t (0 at each landing, 1 at the top of each hop).
float HopShape(float t, int count);

template <typename T, typename Getter, typename Setter>
class PunchDriver final : public TweenDriver {
public:
    PunchDriver(Getter getter, Setter setter, T punch, int swings, float elasticity)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_punch(punch), m_start(punch),
          m_swings(swings), m_elasticity(elasticity) {}

    void Begin(bool /*relative*/, bool /*from*/) override { m_start = m_getter(); }
    void Apply(float /*linear*/, float eased, double /*shift*/) override {
        m_setter(m_start + m_punch * PunchShape(eased, m_swings, m_elasticity));
    }

private:
    Getter m_getter;
    Setter m_setter;
    T m_punch;
    T m_start;
    int m_swings;
    float m_elasticity;
};

// A move along which the value hops `count` times up to `power` above the straight line. The
// move follows the ease; the hops follow time, so they keep their rhythm.
template <typename Getter, typename Setter>
class JumpDriver final : public TweenDriver {
public:
    JumpDriver(Getter getter, Setter setter, Vector3 end, float power, int count)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end), m_start(end),
          m_target(end), m_power(power), m_count(count) {}

    void Begin(bool relative, bool from) override {
        const Vector3 current = m_getter();
        const Vector3 other = relative ? current + m_end : m_end;
        m_start = from ? other : current;
        m_target = from ? current : other;
    }
    void Apply(float linear, float eased, double shift) override {
        const Vector3 line = TweenTraits<Vector3>::Interpolate(m_start, m_target, eased, shift);
        m_setter(line + Vector3::Up() * (m_power * HopShape(linear, m_count)));
    }

private:
    Getter m_getter;
    Setter m_setter;
    Vector3 m_end;
    Vector3 m_start;
    Vector3 m_target;
    float m_power;
    int m_count;
};

// Turns by Euler angles about the start rotation's own axes; angles are interpolated, so a
// turn of 360 degrees goes all the way round.
template <typename Getter, typename Setter>
class RotateByDriver final : public TweenDriver {
public:
    RotateByDriver(Getter getter, Setter setter, Vector3 degrees)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_degrees(degrees) {}

    void Begin(bool /*relative*/, bool /*from*/) override { m_start = m_getter(); }
    void Apply(float /*linear*/, float eased, double shift) override {
        const float turns = static_cast<float>(eased + shift);
        m_setter((m_start * Quaternion::Euler(m_degrees * turns)).Normalized());
    }

private:
    Getter m_getter;
    Setter m_setter;
    Vector3 m_degrees;
    Quaternion m_start;
};

// Holds a tween's driver inside the tween's record, so making a tween reuses the record's
// memory; only drivers with unusually large getters or setters go to the heap.
class DriverStorage {
public:
    static constexpr std::size_t InlineSize = 160;

    DriverStorage() = default;
    DriverStorage(const DriverStorage&) = delete;
    DriverStorage& operator=(const DriverStorage&) = delete;
    ~DriverStorage() { Reset(); }

    template <typename D, typename... Args>
    D& Emplace(Args&&... args) {
        Reset();
        if constexpr (sizeof(D) <= InlineSize && alignof(D) <= alignof(std::max_align_t)) {
            D* driver = ::new (static_cast<void*>(m_buffer)) D(std::forward<Args>(args)...);
            m_driver = driver;
            return *driver;
        } else {
            auto driver = std::make_unique<D>(std::forward<Args>(args)...);
            D& placed = *driver;
            m_heap = std::move(driver);
            m_driver = &placed;
            return placed;
        }
    }
    TweenDriver* Get() const { return m_driver; }
    void Reset() {
        if (m_heap) {
            m_heap.reset();
        } else if (m_driver != nullptr) {
            m_driver->~TweenDriver();
        }
        m_driver = nullptr;
    }

private:
    alignas(std::max_align_t) std::byte m_buffer[InlineSize];
    TweenDriver* m_driver = nullptr;
    std::unique_ptr<TweenDriver> m_heap;
};

} // namespace Tovel::Engine::Detail
