#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_material.h"

#include <memory>

namespace Tovel {

// Sits on a scene's camera: keeps the tiled sky in step with where the camera looks (turning
// scrolls it sideways, pitching up and down), can let the sky fall like a waterfall, sets the
// camera's depth texture and applies the player's shadow setting. Needs a CameraComponent on
// its object; set the fields before it is added (it starts at creation).
class TovelCamera final : public Engine::Component {
public:
    bool m_renderDepth = true;
    bool m_offsetSkyboxTexture = true;
    bool m_waterfall = false;
    // Texture heights per second the sky falls by with m_waterfall.
    float m_waterfallSpeed = 0.0f;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void InitTovelCamera();
    void SetCameraDepth();
    void SetCameraOffset();
    void SetShadows();

    float XOffset() const { return m_xOffset; }
    void XOffset(float value);
    float YOffset() const { return m_yOffset; }
    void YOffset(float value);

    // This camera's copy of the scene's sky material (none before it starts, or when the
    // scene has no sky or the sky does not scroll).
    const std::shared_ptr<Engine::ShaderMaterial>& SkyboxMaterial() const {
        return m_skyboxMaterial;
    }
    Engine::Vector2 SkyboxTextureTiling() const { return m_skyboxTextureTiling; }

    // The horizontal field of view, in degrees, of a vertical one on a screen of this aspect
    // (width / height).
    static float HorizontalFieldOfView(float verticalDegrees, float aspect);
    // The sky's x offset for a yaw (0 to 360 degrees) and its y offset for a pitch (-180 to 180),
    // so that turning by a field of view moves the sky by one tiling's worth of tiles.
    static float SkyXOffset(float yawDegrees, float tilingX, float horizontalFieldOfView);
    static float SkyYOffset(float pitchDegrees, float tilingY, float verticalFieldOfView);

private:
    std::shared_ptr<Engine::ShaderMaterial> m_skyboxMaterial;
    std::shared_ptr<Engine::ShaderMaterial> m_originalSkyboxMaterial;
    Engine::Handle<Engine::CameraComponent> m_camera;
    Engine::Vector2 m_skyboxTextureTiling{1.0f, 1.0f};
    float m_xOffset = 0.0f;
    float m_yOffset = 0.0f;
    Engine::Connection m_shadowConnection;
};

// The scene's sky: a soft-cloud texture made here on the given sky colour, seamless both ways,
// in a material whose tiling repeats it `tiling` times across the screen. Installed as the
// render system's sky material; made once, later calls keep the sky already installed.
std::shared_ptr<Engine::ShaderMaterial>
CreateCloudSky(Engine::RenderSystem& render, Engine::Color skyColor, Engine::Vector2 tiling);

} // namespace Tovel
