/*
 * Sets up a scene camera's depth texture and shadows, and scrolls a textured sky to match where
 * the camera looks. Awake swaps the scene's sky material for a private copy, LateUpdate turns yaw,
 * pitch and field of view into that copy's offsets, and OnDestroy puts the original back.
 * CreateCloudSky paints a tiling cloud picture and installs it as the sky when there is none; it
 * has to run before a camera's Awake for that camera to scroll it.
 */
#include "game/camera/tovel_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/render/image.h"
#include "game/app/application_manager.h"
#include "game/data/game_datas.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Tovel {

namespace {

// Degrees brought into [0, 360).
float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 here and the next line turns it into 330.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Gives the signed angle nearest to zero: 350 becomes -10, while 180 itself stays 180.
float Wrap180(float degrees) {
    const float wrapped = Wrap360(degrees);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

Engine::Vector4 XY(Engine::Vector2 v) {
    return {v.x, v.y, 0.0f, 0.0f};
}

// Smooth noise on a lattice of `cells` cells that wraps around, so the picture tiles.
class TilingNoise {
public:
    // The count of cells must lie between 1 and MaxCells: zero would divide by zero in Value, and
    // more would index past the table. The same seed gives the same picture each time.
    explicit TilingNoise(int cells, std::uint32_t seed) : m_cells(cells) {
        for (float& v : m_values) {
            seed = seed * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a float holds exactly, so the values lie in
            // [0, 1) and never round up to 1.
            v = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        }
    }
    // u and v in [0, 1).
    float At(float u, float v) const {
        const float x = u * static_cast<float>(m_cells);
        const float y = v * static_cast<float>(m_cells);
        // The cast truncates, which equals rounding down only because u and v are not negative.
        const int x0 = static_cast<int>(x);
        const int y0 = static_cast<int>(y);
        const float fx = Smooth(x - static_cast<float>(x0));
        const float fy = Smooth(y - static_cast<float>(y0));
        const float top = Engine::Maths::Lerp(Value(x0, y0), Value(x0 + 1, y0), fx);
        const float bottom = Engine::Maths::Lerp(Value(x0, y0 + 1), Value(x0 + 1, y0 + 1), fx);
        return Engine::Maths::Lerp(top, bottom, fy);
    }

private:
    // The slope is zero at 0 and 1, so neighbouring cells join without a visible crease.
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    float Value(int x, int y) const {
        // The remainder makes the lattice wrap: with 4 cells, column 4 reads column 0, so the
        // right edge meets the left. Rows are MaxCells apart in the table however many cells are
        // in use.
        return m_values[static_cast<std::size_t>((y % m_cells) * MaxCells + (x % m_cells))];
    }

    static constexpr int MaxCells = 16;
    int m_cells;
    std::array<float, MaxCells * MaxCells> m_values{};
};

} // namespace

void TovelCamera::Awake() {
    InitTovelCamera();
    m_shadowConnection = GameDatas::onShadowSettingUpdated.Connect([this] { SetShadows(); });
    // The saved setting may not be readable yet; apply it once it is. The handle, not this: the
    // callback may run after the camera is gone.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<TovelCamera>(this)] {
        if (TovelCamera* camera = self.Get()) {
            camera->SetShadows();
        }
    });
}

void TovelCamera::OnDestroy() {
    m_shadowConnection.Disconnect();
    // The scene's own sky comes back, without this camera's scroll.
    Engine::RenderSystem& render = Engine::RenderSystem::Of(GetEngine());
    // Restores only while this camera's copy is still the sky in use; a sky set by something else
    // in the meantime is left alone.
    if (m_skyboxMaterial != nullptr && render.SkyMaterial() == m_skyboxMaterial) {
        render.SetSkyMaterial(m_originalSkyboxMaterial);
    }
}

void TovelCamera::InitTovelCamera() {
    m_camera = GetGameObject().GetComponent<Engine::CameraComponent>();
    SetCameraDepth();
    SetShadows();
    // Without the scroll no copy is made, and LateUpdate and SetCameraOffset do nothing while the
    // copy is null.
    if (!m_offsetSkyboxTexture) {
        return;
    }
    Engine::RenderSystem& render = Engine::RenderSystem::Of(GetEngine());
    if (render.SkyMaterial() == nullptr) {
        return;
    }
    // A copy, so the scroll of this scene's camera never shows in the shared original.
    m_originalSkyboxMaterial = render.SkyMaterial();
    m_skyboxMaterial = std::make_shared<Engine::ShaderMaterial>(*render.SkyMaterial());
    if (m_skyboxMaterial->HasProperty("_Tiling")) {
        if (const auto tiling = m_skyboxMaterial->GetValues().GetVector("_Tiling")) {
            m_skyboxTextureTiling = {tiling->x, tiling->y};
        }
    }
    render.SetSkyMaterial(m_skyboxMaterial);
}

void TovelCamera::SetCameraDepth() {
    if (Engine::CameraComponent* camera = m_camera.Get()) {
        if (m_renderDepth) {
            camera->depthTextureMode |= Engine::DepthTextureFlags::Depth;
        } else {
            // Clears just this flag, so other depth texture modes on the camera survive.
            camera->depthTextureMode &= ~Engine::DepthTextureFlags::Depth;
        }
    }
}

void TovelCamera::SetShadows() {
    // Also called from the initialised callbacks, which run before the data read as ready.
    if (ApplicationManager::isInitialized()) {
        Engine::RenderSystem::Of(GetEngine())
            .SetShadowsEnabled(ApplicationManager::datas().enableShadow());
    }
}

void TovelCamera::SetCameraOffset() {
    if (m_skyboxMaterial != nullptr) {
        m_skyboxMaterial->GetValues().SetVector("_Offset", {m_xOffset, m_yOffset, 0.0f, 0.0f});
    }
}

void TovelCamera::XOffset(float value) {
    if (value != m_xOffset) {
        m_xOffset = value;
        SetCameraOffset();
    }
}

void TovelCamera::YOffset(float value) {
    if (value != m_yOffset) {
        m_yOffset = value;
        SetCameraOffset();
    }
}

// Works on the half angle, because the tangent, not the angle, grows with the aspect: 60 degrees
// at 16:9 gives about 91.5, not 106.7.
float TovelCamera::HorizontalFieldOfView(float verticalDegrees, float aspect) {
    return 2.0f * std::atan(std::tan(verticalDegrees * 0.5f * Engine::Maths::Deg2Rad) * aspect) *
           Engine::Maths::Rad2Deg;
}

// Turning by one whole field of view moves the sky by tilingX: a yaw of 45 with a field of 90 and
// a tiling of 1 gives 0.5. A field of zero gives no offset instead of a division by zero.
float TovelCamera::SkyXOffset(float yawDegrees, float tilingX, float horizontalFieldOfView) {
    return horizontalFieldOfView > 0.0f ? Wrap360(yawDegrees) * tilingX / horizontalFieldOfView
                                        : 0.0f;
}

// Pitch is made signed first, so looking slightly past level gives a small step rather than nearly
// a full turn: 350 reads as -10, and with a field of 50 and a tiling of 1 the result is 0.2.
float TovelCamera::SkyYOffset(float pitchDegrees, float tilingY, float verticalFieldOfView) {
    return verticalFieldOfView > 0.0f ? -(Wrap180(pitchDegrees) * tilingY) / verticalFieldOfView
                                      : 0.0f;
}

void TovelCamera::LateUpdate() {
    const Engine::CameraComponent* camera = m_camera.Get();
    if (!m_offsetSkyboxTexture || m_skyboxMaterial == nullptr || camera == nullptr) {
        return;
    }
    const Engine::RenderSystem& render = Engine::RenderSystem::Of(GetEngine());
    const Engine::Vector2 screen = render.ScreenSize();
    // The viewport is a fraction of the screen, so a cropped camera gets the aspect of the area it
    // really draws.
    const float width = screen.x * camera->viewport.width;
    const float height = screen.y * camera->viewport.height;
    const float aspect = height > 0.0f ? width / height : 1.0f;
    const float vertical = camera->fieldOfView;
    const float horizontal = HorizontalFieldOfView(vertical, aspect);
    const Engine::Transform& transform = GetTransform();
    XOffset(SkyXOffset(transform.GetEulerAngles().y, m_skyboxTextureTiling.x, horizontal));
    YOffset(SkyYOffset(transform.GetLocalEulerAngles().x, m_skyboxTextureTiling.y, vertical));
    if (m_waterfall) {
        Engine::MaterialPropertyBlock& values = m_skyboxMaterial->GetValues();
        // Only y flows with time; x is read back and written again so that a value set on the
        // material is kept. The y value comes from the total time, not from a sum of frame steps.
        const float x = values.GetVector("_PreOffset").value_or(Engine::Vector4{}).x;
        values.SetVector(
            "_PreOffset",
            {x, static_cast<float>(GetTime().GetTime()) * m_waterfallSpeed, 0.0f, 0.0f});
    }
}

std::shared_ptr<Engine::ShaderMaterial>
CreateCloudSky(Engine::RenderSystem& render, Engine::Color skyColor, Engine::Vector2 tiling) {
    // An existing sky wins, and the colour and tiling passed in are then ignored.
    if (render.SkyMaterial() != nullptr) {
        return render.SkyMaterial();
    }
    constexpr int Size = 128;
    // Each layer doubles the cells of the one before, from broad shapes to fine detail, and has
    // its own seed so the patterns differ. The last one uses the full MaxCells.
    const TilingNoise coarse(4, 17u);
    const TilingNoise fine(8, 29u);
    const TilingNoise detail(16, 43u);
    const Engine::Color cloud{0.97f, 0.98f, 1.0f, 1.0f};
    Engine::Image image(Size, Size);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Dividing by Size, not Size - 1, keeps u below 1 and leaves the last column one step
            // short of the wrap, so no column is doubled where tiles meet.
            const float u = static_cast<float>(x) / Size;
            const float v = static_cast<float>(y) / Size;
            // The weights add up to 1, so n stays in the range of a single layer.
            const float n =
                coarse.At(u, v) * 0.55f + fine.At(u, v) * 0.3f + detail.At(u, v) * 0.15f;
            // Only the denser part becomes cloud, with a soft edge; the rest is clear sky.
            const float amount = Engine::Maths::Clamp01((n - 0.5f) / 0.25f) * 0.8f;
            // Noise up to 0.5 stays plain sky, 0.625 gives an amount of 0.4, and from 0.75 on it
            // stops at 0.8, so the sky colour still tints the thickest cloud.
            image.At(x, y) = Engine::Color::Lerp(skyColor, cloud, amount).ToColor32();
        }
    }
    auto material = std::make_shared<Engine::ShaderMaterial>(
        "Tovel/TiledSky", std::vector<std::string>{"_MainTex", "_Tiling", "_Offset", "_PreOffset"});
    material->SetTexture("_MainTex", render.Assets().RegisterSprite(std::move(image)));
    // InitTovelCamera reads this value back to scale its scroll to the size of the tiles.
    material->GetValues().SetVector("_Tiling", XY(tiling));
    material->GetValues().SetVector("_Offset", XY({}));
    material->GetValues().SetVector("_PreOffset", XY({}));
    render.SetSkyMaterial(material);
    return material;
}

} // namespace Tovel
