#pragma once

#include "engine/render/draw_batcher.h"
#include "engine/render/overlay_geometry.h"
#include "engine/render/render_backend.h"
#include "frontend/font_atlas.h"
#include "frontend/overlay_atlas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tovel::Frontend {

class Window;

struct RendererSettings {
    // Missing or unreadable: a clear message once, and text is skipped.
    std::string fontPath = DefaultFontPath;
};

// The OpenGL ES 3.0 backend. Meshes and sprites are uploaded the first time a frame names them
// (again when their version changes). One Submit draws the whole frame into the window:
// opaque batches instanced (shadow casters before the ground they stand on), the sky where
// nothing covers it, the shadows on the ground and the soft contact patches (when the light
// asks for shadows),
// transparent batches farthest first, particles, ropes, then world texts and the overlay
// batched per texture (the glyphs and every interface sprite that fits share one).
// Draws into the window it was made with, which must outlive it.
class GlesRenderer final : public Engine::IRenderBackend {
public:
    // Null with the reason in `error` when the shaders do not build on this driver.
    static std::unique_ptr<GlesRenderer> Create(Window& window, const RendererSettings& settings,
                                                std::string& error);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void BeginFrame() override;
    void Submit(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets) override;
    void EndFrame() override;
    Engine::RenderStats Stats() const override { return m_last; }
    Engine::Vector2 ScreenSize() const override { return m_screen; }
    // Reads the frame drawn so far: call after Submit and before EndFrame.
    bool ReadPixels(Engine::Image& out) override;

    // Null when the font could not be loaded.
    const FontAtlas* Font() const { return m_font.get(); }
    // GL_RENDERER of the context, for reports.
    std::string DeviceName() const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint32_t version = 0;
        // Normal and colour come from each triangle's last corner.
        bool flat = false;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint32_t version = 0;
    };
    // A render target's picture and depth, by its sprite.
    struct GpuTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct Program {
        unsigned id = 0;
        // Uniform locations by the names used in the shader sources.
        int Uniform(const char* name) const;
    };
    struct OverlayRun {
        unsigned texture = 0;
        Engine::OverlayClip clip;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        // Some element uses an interface effect: drawn with the full overlay program.
        bool effects = false;
    };

    explicit GlesRenderer(Window& window) : m_window(window) {}
    bool Init(const RendererSettings& settings, std::string& error);
    const GpuMesh* Upload(Engine::MeshId id, const Engine::RenderAssets& assets);
    unsigned Texture(Engine::SpriteId id, const Engine::RenderAssets& assets);
    unsigned MakeTexture(const Engine::Image& image, bool smooth);
    void BindInstances(std::size_t firstInstance);
    void DrawBatches(const std::vector<Engine::MeshBatch>& batches, std::size_t& instanceCursor,
                     bool shadowPass, const Engine::RenderAssets& assets);
    void DrawShadows(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets);
    // Uploads the quads in m_scratch (position and size, colour) and readies the quad program,
    // their sides along `right` and `up`.
    void UseQuadProgram(Engine::Vector3 right, Engine::Vector3 up);
    void DrawContactShadows(const Engine::RenderFrame& frame);
    void DrawMeshes(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets);
    // The mesh program for the material (texture or not) and the mesh (flat facets or not).
    const Program& MeshProgram(const Engine::Material& material, bool flat) const;
    void DrawParticles(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets);
    void DrawRopes(const Engine::RenderFrame& frame);
    void DrawOverlay(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets);
    // The world's texts into the overlay's mesh, under the interface.
    void AppendWorldTexts(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets);
    void AddToRun(unsigned texture, const Engine::OverlayClip& clip, std::size_t indicesBefore);
    // The texture of the overlay's vertices from `firstVertex` on. A sprite with a place in the
    // shared atlas draws from it, its vertices' texture coordinates moved there; plain colour
    // ones (no sprite) sample the glyphs' white block instead of a white texture of their own:
    // so they join the texts' runs.
    unsigned OverlayTexture(Engine::SpriteId sprite, const Engine::RenderAssets& assets,
                            std::size_t firstVertex);
    // The same for glyphs just laid out.
    unsigned TextTexture(std::size_t firstVertex);
    // The sprite's place in the shared atlas, given (and its pixels uploaded) the first time it
    // is asked for and uploaded again when the sprite changes; null when it has none (a render
    // target, or no room left).
    const OverlayAtlas::Slot* AtlasSlot(Engine::SpriteId id, const Engine::RenderAssets& assets);
    void UploadToAtlas(const OverlayAtlas::Slot& slot, const Engine::Image& picture);
    void MoveIntoAtlas(std::size_t firstVertex, const OverlayAtlas::Slot& slot);
    // The program of a post effect's shader, null for one this renderer does not know.
    const Program* PostProgram(const std::string& shader) const;
    // The world's picture and depth, and two pictures for passes in between, at the screen's
    // size; false when the driver cannot make them (the frame is then drawn without effects).
    bool EnsurePostTargets();
    void DeletePostTargets();
    void DrawPostEffects(const Engine::RenderFrame& frame);
    void DrawSky(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets);
    // The frame's meshes into batches and their instances into the instance buffer.
    void UploadWorld(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets);
    // Null when the driver cannot make it (the view is then not drawn).
    const GpuTarget* EnsureTarget(Engine::SpriteId id, int width, int height);
    static void DeleteTarget(const GpuTarget& target);
    void DrawOffscreenViews(const Engine::RenderFrame& frame, const Engine::RenderAssets& assets);

    Window& m_window;
    std::unique_ptr<FontAtlas> m_font;
    // Mesh program variants: plain, with the bits TexturedVariant and FlatVariant.
    static constexpr std::size_t TexturedVariant = 1;
    static constexpr std::size_t FlatVariant = 2;
    std::array<Program, 4> m_meshPrograms;
    // Overlay program variants: plain, and EffectsVariant.
    static constexpr std::size_t EffectsVariant = 1;
    std::array<Program, 2> m_overlayPrograms;
    Program m_shadowProgram, m_particleProgram, m_ropeProgram, m_skyProgram;
    // The post effects' shaders by the names the effects give.
    struct NamedProgram {
        const char* shader = nullptr;
        Program program;
    };
    std::array<NamedProgram, 3> m_postPrograms;
    unsigned m_postVao = 0;
    unsigned m_sceneFbo = 0, m_sceneColor = 0, m_sceneDepth = 0;
    std::array<unsigned, 2> m_passFbos{}, m_passColors{};
    Engine::Vector2 m_postSize;
    std::vector<GpuMesh> m_meshes;     // by mesh id - 1
    std::vector<GpuTexture> m_sprites; // by sprite id - 1
    std::vector<GpuTarget> m_targets;  // by sprite id - 1
    // A render target not drawn yet shows as this transparent pixel.
    unsigned m_clear = 0;
    Engine::RenderFrame m_viewFrame;
    unsigned m_white = 0, m_softDot = 0;
    // The texture the glyphs and the interface's sprites share, and their places in it.
    struct AtlasEntry {
        bool asked = false;
        std::optional<OverlayAtlas::Slot> slot;
        std::uint32_t version = 0;
    };
    unsigned m_atlasTexture = 0;
    std::optional<OverlayAtlas> m_atlas;
    std::optional<OverlayAtlas::Slot> m_fontSlot;
    std::vector<AtlasEntry> m_atlasEntries; // by sprite id - 1
    unsigned m_instanceVbo = 0;
    unsigned m_particleVao = 0, m_particleQuad = 0, m_particleVbo = 0;
    unsigned m_ropeVao = 0, m_ropeVbo = 0;
    unsigned m_overlayVao = 0, m_overlayVbo = 0, m_overlayIbo = 0;
    // The frame's camera (every world pass draws through it), sun (colour times intensity),
    // ambient light from above and below, and rim strength.
    Engine::Matrix4 m_viewProj = Engine::Matrix4::Identity();
    Engine::Vector3 m_sunColor;
    Engine::Color m_ambient, m_groundAmbient;
    float m_rim = 0.0f;

    Engine::Vector2 m_screen;
    Engine::RenderStats m_current, m_last;
    Engine::MeshBatchList m_batches;
    std::vector<float> m_instanceData;
    std::vector<float> m_scratch;
    Engine::OverlayMesh m_overlay;
    std::vector<OverlayRun> m_runs;
};

} // namespace Tovel::Frontend
