/*
 * Small float vectors passed by value, on which the quaternion and walking code is built. The
 * arithmetic is plain per-component work without checks, while the helpers that divide by a length
 * test it first and return a defined result for tiny input. Directions follow one convention: x is
 * right, y is up and z is forward, and Cross(Up, Forward) gives Right.
 */
#pragma once

#include "engine/math/maths.h"

#include <cmath>

namespace Tovel::Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // Lengths up to 1e-5 give the zero vector rather than a division that blows up, so callers
        // can test the result for zero.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        return Vector2{a.x - b.x, a.y - b.y}.Magnitude();
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Clamped, so the result stays on the segment between a and b.
        t = Maths::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Unguarded: dividing by zero gives infinities or NaN, so the caller has to test s.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison without a tolerance; values that went through different arithmetic may
    // differ in the last bit.
    constexpr bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

// x, y and z have to stay the sole members and in this order: walk_mesh.cpp hands &x to the
// navigation library as three packed floats. Its static_assert would catch an added member but not
// a reordering.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        const float m = Magnitude();
        // The cut-off at 1e-5 is what Quaternion::AngleAxis and LookRotation rely on when they
        // compare the squared length with exactly zero.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        // The order matters: swapping a and b negates the result, which would mirror the axes that
        // LookRotation builds.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Maths::Clamp01(t));
    }
    // t outside 0 to 1 runs past the ends: from 0 to 10 with t = 1.5 gives 15.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 d = target - current;
        const float m = d.Magnitude();
        // Returning the target itself ends the motion exactly and never overshoots; the second
        // test keeps the division below from a zero length when maxDelta is negative.
        if (m <= maxDelta || m < 1e-7f) {
            return target;
        }
        // From the origin to (10, 0, 0) with maxDelta 3 this gives (3, 0, 0).
        return current + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float sq = v.SqrMagnitude();
        // Comparing squares saves the square root for vectors that are already short enough.
        if (sq > maxLength * maxLength) {
            return v.Normalized() * maxLength;
        }
        return v;
    }
    // Removes the component along the (unit) normal.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
        const float sq = normal.SqrMagnitude();
        // A zero normal names no plane, so the vector comes back unchanged.
        if (sq < 1e-12f) {
            return v;
        }
        // Dividing by the squared length lets the normal have any length: (1, 1, 0) against (0, 2,
        // 0) has dot 2 and sq 4, so (0, 1, 0) is taken off and (1, 0, 0) is left.
        return v - normal * (Dot(v, normal) / sq);
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr bool operator==(const Vector4&) const = default;
};

} // namespace Tovel::Engine
