#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <optional>

namespace Tovel::Engine {

enum class CameraProjection { Perspective, Orthographic };

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The part of the screen a camera draws into, in fractions of the screen from the bottom-left
// corner: the whole screen by default, a pillar or letter box when a resizer crops.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool operator==(const ViewportRect&) const = default;
};

// Extra buffers a camera keeps for the effects that read them, as bit flags.
namespace DepthTextureFlags {
inline constexpr unsigned Depth = 1u;
inline constexpr unsigned Normals = 2u;
} // namespace DepthTextureFlags

// The camera a frame is seen through. Screen points are in pixels with the origin at the
// bottom-left corner and y up.
struct Camera {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    CameraProjection projection = CameraProjection::Perspective;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color clearColor{0.45f, 0.68f, 0.86f, 1.0f};
    ViewportRect viewport;
    unsigned depthTextureMode = 0; // DepthTextureFlags

    Vector3 Forward() const { return rotation * Vector3::Forward(); }
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ViewProjection(Vector2 screenSize) const;
    // Screen pixels plus the distance in front of the camera as z (negative: behind).
    Vector3 WorldToScreen(Vector3 world, Vector2 screenSize) const;
    Ray RayThroughScreen(Vector2 screen, Vector2 screenSize) const;
};

// Where a ray meets the horizontal plane at the given height, if ahead of it.
std::optional<Vector3> IntersectHorizontalPlane(const Ray& ray, float height);

// The one sun of a scene.
struct DirectionalLight {
    // Direction the light travels (from the sun towards the ground).
    Vector3 direction = Vector3{-0.4f, -1.0f, 0.3f}.Normalized();
    Color color = Color::White();
    float intensity = 1.0f;
    // Ambient light from the sky, on faces looking up; faces looking down get groundAmbient
    // (light bounced off the ground), faces between a blend of the two.
    Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
    Color groundAmbient{0.34f, 0.32f, 0.28f, 1.0f};
    // Strength of the sky light along the edges of what is seen (0: none).
    float rim = 0.3f;
    // From the quality setting: the backend draws shadows only when this is on.
    bool shadows = true;
    // Height of the horizontal ground the shadows fall on: whatever is drawn up to it is
    // darkened where a caster hides the sun.
    float shadowHeight = 0.0f;
};

} // namespace Tovel::Engine
