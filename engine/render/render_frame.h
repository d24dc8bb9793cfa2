#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_ids.h"
#include "engine/render/shader_material.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Tovel::Engine {

// One mesh drawn once. Draws sharing mesh and material are merged into one instanced draw.
struct MeshDraw {
    MeshId mesh;
    Material material;
    Matrix4 world = Matrix4::Identity();
    RendererProperties properties;
    bool castShadows = true;
};

// Many copies of one mesh (plants of a field, pieces of a carried stack), built by the caller
// as one list. `properties` is either empty (all default) or one entry per transform.
struct InstancedBatch {
    MeshId mesh;
    Material material;
    std::vector<Matrix4> transforms;
    std::vector<RendererProperties> properties;
    bool castShadows = true;
};

struct ParticleQuad {
    Vector3 position;
    float size = 0.1f; // world units, the quad's side
    Color color = Color::White();
};

// Camera-facing quads sharing one sprite (none: soft round dots).
struct ParticleBatch {
    SpriteId sprite;
    bool additive = false;
    std::vector<ParticleQuad> particles;
};

// A polyline drawn as a camera-facing ribbon (the hose).
struct RopeDraw {
    std::vector<Vector3> points;
    float width = 0.1f;
    Color color = Color::White();
};

// A soft dark patch lying on the shadows' ground, darkest at its middle (`strength`, 0..1) and
// gone at `radius`; drawn with the shadows.
struct ContactShadowDraw {
    Vector3 position; // on the ground
    float radius = 0.5f;
    float strength = 0.45f;
};

// Text at a world point, drawn on top of the world at a constant size on screen.
struct WorldText {
    Vector3 position;
    std::string text; // UTF-8
    Color color = Color::White();
    float size = 32.0f; // pixel height of a line
    SpriteId icon;      // drawn left of the text when valid
    // The icon's part of its texture: (u min, v min, u max, v max).
    Vector4 iconUv{0.0f, 0.0f, 1.0f, 1.0f};
};

// Screen rectangle in pixels, origin at the bottom-left corner, y up.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const ScreenRect&) const = default;
};

// A rectangle the element is cut to (the masks of the interface canvas); disabled draws
// everywhere.
struct OverlayClip {
    bool enabled = false;
    ScreenRect rect;
    bool operator==(const OverlayClip&) const = default;
};

// Screen-space vertex: pixels (bottom-left origin), texture coordinates with v up from the
// picture's bottom, colour, and three channels of interface effects read by the overlay shader:
//   uv1 = (outline amount 0..1, 0, 0, 0)
//   uv2 = (outline red, green, blue, 0)
//   uv3 = (grey-scale 0..1, hue shift in turns, saturation factor, value factor)
// The defaults leave the colour as it is (see UiColorMath in engine/canvas).
struct OverlayVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
    Vector4 uv1{};
    Vector4 uv2{};
    Vector4 uv3{0.0f, 0.0f, 1.0f, 1.0f};
};

enum class SpriteDrawMode { Simple, Sliced, Filled };
// Horizontal fills from the left, vertical from the bottom, radial clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct OverlayQuad {
    ScreenRect rect;
    SpriteId sprite; // none: a plain colour rectangle
    Color color = Color::White();
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f; // 0..1, for Filled
    // Screen pixels per border pixel of the sprite, for Sliced (borders still shrink to fit).
    float borderScale = 1.0f;
    OverlayClip clip{};
};

enum class TextAlignment { Left, Center, Right };

struct OverlayText {
    Vector2 position; // baseline anchor in pixels, bottom-left origin
    float size = 32.0f;
    Color color = Color::White();
    std::string text; // UTF-8; '\n' starts a new line below
    TextAlignment alignment = TextAlignment::Left;
    bool bold = false;
    OverlayClip clip{};
    // A rim this many pixels wide round every glyph, under the text, so it reads on any ground;
    // a clear colour or no width draws none.
    Color outlineColor = Color::Clear();
    float outlineWidth = 0.0f;
};

// Ready-made triangles over one sprite's texture (none: white), as the interface canvas builds
// them: any shape, per-vertex colours and effect channels.
struct OverlayVertices {
    SpriteId sprite;
    std::vector<OverlayVertex> vertices;
    std::vector<std::uint32_t> indices;
    OverlayClip clip{};
};

using OverlayElement = std::variant<OverlayQuad, OverlayText, OverlayVertices>;

// A full-screen pass over the drawn world, under the overlay: the picture (and its depth) go
// through the named shader with these values. Passes run in list order, each over the last.
struct PostEffect {
    std::string shader;
    MaterialPropertyBlock values;
};

// The tiled picture behind the world, filling the screen: screen fractions (0..1 from the
// bottom-left) times tiling, plus offset and pre-offset, give the texture coordinates; the
// texture repeats.
struct SkyDraw {
    SpriteId texture;
    Vector2 tiling{1.0f, 1.0f};
    Vector2 offset;
    Vector2 preOffset;
};

// A camera's view drawn into a render target before the frame: the meshes of the layers it
// sees, lit by the frame's light without shadows. The overlay shows it through `target`.
struct OffscreenView {
    SpriteId target;
    int width = 0;
    int height = 0;
    Camera camera;
    std::vector<MeshDraw> meshes;
};

// Everything one frame shows, filled by the game each frame and handed to the backend. The
// overlay draws in list order over the world (later elements on top).
struct RenderFrame {
    Camera camera;
    DirectionalLight light;
    std::vector<MeshDraw> meshes;
    std::vector<InstancedBatch> batches;
    std::vector<ParticleBatch> particles;
    std::vector<RopeDraw> ropes;
    std::vector<ContactShadowDraw> contactShadows;
    std::vector<WorldText> worldTexts;
    std::vector<OverlayElement> overlay;
    std::vector<PostEffect> postEffects;
    std::optional<SkyDraw> sky;
    std::vector<OffscreenView> offscreenViews;
    // The overlay hides the whole screen under opaque pixels (a full-screen panel): the world,
    // its texts and effects are not drawn; the camera views into textures still are.
    bool worldCovered = false;

    void AddOverlay(OverlayQuad quad) { overlay.emplace_back(std::move(quad)); }
    void AddOverlay(OverlayText text) { overlay.emplace_back(std::move(text)); }
    void AddOverlay(OverlayVertices mesh) { overlay.emplace_back(std::move(mesh)); }
    // Empties the lists but keeps their storage, so refilling each frame does not allocate.
    void Clear();
};

inline void RenderFrame::Clear() {
    meshes.clear();
    batches.clear();
    particles.clear();
    ropes.clear();
    contactShadows.clear();
    worldTexts.clear();
    overlay.clear();
    postEffects.clear();
    sky.reset();
    offscreenViews.clear();
    worldCovered = false;
}

} // namespace Tovel::Engine
