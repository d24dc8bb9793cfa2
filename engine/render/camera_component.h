#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/render_ids.h"

#include <cstdint>

namespace Tovel::Engine {

// A camera in the scene: its object's world position and rotation give the view (looking along
// the object's forward). The RenderSystem draws through the main camera: the active and enabled
// camera with the highest priority, the one enabled first on a tie.
class CameraComponent final : public Component {
public:
    CameraProjection projection = CameraProjection::Perspective;
    float fieldOfView = 60.0f; // vertical, degrees
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color clearColor = Camera{}.clearColor;
    int priority = 0;
    ViewportRect viewport;
    unsigned depthTextureMode = 0; // DepthTextureFlags
    // The layers it draws (bit n: layer n).
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // A render target (RenderAssets::RegisterRenderTarget) to draw into instead of the screen;
    // such a camera is never the main camera.
    SpriteId targetTexture;

    // The view as the renderer takes it, from the object's current world pose.
    Camera ToCamera() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Tovel::Engine
