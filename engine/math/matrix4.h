#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <array>

namespace Tovel::Engine {

// 4x4 float matrix, column-major (element (row, col) at m[col * 4 + row]) so it uploads to the
// GPU as it is. Points are column vectors: world = model * local.
//
// Space conventions: x right, y up, z forward. A camera looks along its +z; the view matrix maps
// world to a space where the camera sits at the origin looking along +z, and the projections
// map view-space depth near..far to clip depth -1..1.
struct Matrix4 {
    std::array<float, 16> m{};

    static Matrix4 Identity();
    static Matrix4 Translate(Vector3 t);
    static Matrix4 Scale(Vector3 s);
    static Matrix4 Rotate(Quaternion q);
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    // Vertical field of view in degrees.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                                float farClip);
    // View matrix of an eye at `eye` looking at `target`.
    static Matrix4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

    float operator()(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float& At(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    const float* Data() const { return m.data(); }

    Matrix4 operator*(const Matrix4& o) const;
    Vector4 operator*(Vector4 v) const;
    // Full transform with the perspective divide (w of 0 leaves the point undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: ignores the bottom row, faster for model matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Rotation and scale only: for directions.
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 GetTranslation() const { return {m[12], m[13], m[14]}; }

    Matrix4 Transposed() const;
    // The inverse; a singular matrix has none and gives the all-zero matrix.
    Matrix4 Inverse() const;
    float Determinant() const;

    bool operator==(const Matrix4&) const = default;
};

} // namespace Tovel::Engine
