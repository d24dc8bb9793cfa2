/*
 * Builds a camera's view and projection matrices and uses them to go from world to screen pixels
 * and back. WorldToScreen and RayThroughScreen share ViewProjection, so they agree when given the
 * same screen size.
 */
#include "engine/render/camera.h"

#include <cmath>

namespace Tovel::Engine {

Matrix4 Camera::ViewMatrix() const {
    // Scale is fixed at one, so the object's scale never distorts the view.
    return Matrix4::TRS(position, rotation, Vector3::One()).Inverse();
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // Written as a negation so that NaN is caught too.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        aspect = 1.0f;
    }
    if (projection == CameraProjection::Orthographic) {
        const float h = orthographicSize;
        return Matrix4::Orthographic(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    return Matrix4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Matrix4 Camera::ViewProjection(Vector2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    return ProjectionMatrix(aspect) * ViewMatrix();
}

Vector3 Camera::WorldToScreen(Vector3 world, Vector2 screenSize) const {
    // Depth comes from view space, because the projected z is not a distance.
    const Vector3 viewPos = ViewMatrix().MultiplyPoint3x4(world);
    const Vector3 ndc = ViewProjection(screenSize).MultiplyPoint(world);
    // Maps -1..1 to pixels: 0.5 on an 800 pixel wide screen gives 600.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, viewPos.z};
}

Ray Camera::RayThroughScreen(Vector2 screen, Vector2 screenSize) const {
    const Matrix4 inverse = ViewProjection(screenSize).Inverse();
    const float nx = screenSize.x > 0.0f ? screen.x / screenSize.x * 2.0f - 1.0f : 0.0f;
    const float ny = screenSize.y > 0.0f ? screen.y / screenSize.y * 2.0f - 1.0f : 0.0f;
    const Vector3 nearPoint = inverse.MultiplyPoint({nx, ny, -1.0f});
    const Vector3 farPoint = inverse.MultiplyPoint({nx, ny, 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

std::optional<Vector3> IntersectHorizontalPlane(const Ray& ray, float height) {
    // A nearly level ray would divide by almost zero.
    if (std::fabs(ray.direction.y) < 1e-6f) {
        return std::nullopt;
    }
    const float t = (height - ray.origin.y) / ray.direction.y;
    if (t < 0.0f) {
        return std::nullopt;
    }
    return ray.GetPoint(t);
}

} // namespace Tovel::Engine
