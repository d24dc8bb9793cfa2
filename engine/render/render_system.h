#pragma once

#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/render/image.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_frame.h"
#include "engine/render/shader_material.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tovel::Engine {

class Engine;
class CameraComponent;
class LightComponent;
class ContactShadow;
class MeshRenderer;

// Draws the scene: owns the meshes and sprites the game registers, and at the render step of
// each frame (only while the engine's rendering is on) fills one RenderFrame from the active
// cameras, lights and mesh renderers, lets the contributors add theirs (particles, ropes, world
// texts, the overlay), and hands it to the backend. Headless, or until a window installs its
// renderer, the backend is a NullRenderBackend that only counts.
//
// Renderers sharing mesh, material and shadow casting go into one InstancedBatch (one draw
// call however many plants a field has); a renderer alone in its group becomes a MeshDraw, and
// so does every transparent one (each is sorted on its own distance). Groups are rebuilt only
// when a renderer is enabled, disabled or changes mesh, material or shadow casting; a frame
// otherwise walks the cached groups and reuses the frame's storage.
class RenderSystem final : public IEngineSystem {
public:
    // The engine's render system, added on first use.
    static RenderSystem& Of(Engine& engine);

    RenderAssets& Assets() { return m_assets; }
    const RenderAssets& Assets() const { return m_assets; }
    // One mesh per key ("box 1 2 1"), built and registered on first use, so objects of the
    // same shape share a mesh and batch together.
    MeshId SharedMesh(const std::string& key, const std::function<Mesh()>& build);
    // The key of a shape and its numbers ("box 1 2 0.5"), the same text in every locale.
    static std::string SharedMeshKey(std::string_view shape, std::initializer_list<float> numbers);

    // Not owned: the caller keeps it alive while it is installed, and puts back the null
    // backend (nullptr) before destroying it.
    void SetBackend(IRenderBackend* backend);
    IRenderBackend& Backend() const { return *m_backend; }
    Vector2 ScreenSize() const { return m_backend->ScreenSize(); }

    // Shadow quality: the light casts shadows only when on (the game sets it from the saved
    // setting).
    void SetShadowsEnabled(bool enabled) { m_shadowsEnabled = enabled; }
    bool ShadowsEnabled() const { return m_shadowsEnabled; }

    // The scene's sky: its "_MainTex" drawn behind the world, tiled by the "_Tiling" vector's
    // x and y and moved by "_Offset" and "_PreOffset" (x and y). None (the default) shows the
    // camera's clear colour.
    void SetSkyMaterial(std::shared_ptr<ShaderMaterial> material) {
        m_skyMaterial = std::move(material);
    }
    const std::shared_ptr<ShaderMaterial>& SkyMaterial() const { return m_skyMaterial; }

    // Null when no camera drawing to the screen is active and enabled (the frame then uses a
    // default view). Cameras with a target texture draw their views into it before the frame.
    CameraComponent* MainCamera() const;

    // Raised while a frame is being filled, after the meshes, camera and light: contributors
    // append their particles, ropes, world texts and overlay elements (in connection order).
    Event<RenderFrame&> onBuildFrame;

    // The frame most recently submitted (tests, statistics).
    const RenderFrame& LastFrame() const { return m_frame; }
    // Reads the pixels of the next frame drawn, before it is presented.
    void RequestCapture() { m_captureRequested = true; }
    // The captured picture, once; empty when none was asked for or the backend has no pixels.
    std::optional<Image> TakeCapture();

    // Fills the frame and submits it; the engine calls it at the render step.
    void OnRender(Engine& engine) override;
    // Fills the frame without submitting it.
    void BuildFrame();

    // Called by the components as they are enabled, disabled or changed.
    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    void Register(CameraComponent& camera);
    void Unregister(CameraComponent& camera);
    void Register(LightComponent& light);
    void Unregister(LightComponent& light);
    void Register(ContactShadow& shadow);
    void Unregister(ContactShadow& shadow);
    void MarkDirty() { m_groupsDirty = true; }

    std::size_t RendererCount() const { return m_renderers.size(); }

private:
    struct GroupKey {
        MeshId mesh;
        Material material;
        bool castShadows = true;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupKeyHash {
        std::size_t operator()(const GroupKey& key) const;
    };
    struct Member {
        const MeshRenderer* renderer;
        Vector3 stretch;
        bool stretched;
    };
    struct Group {
        GroupKey key;
        std::vector<Member> members;
    };

    static bool Sees(std::uint32_t cullingMask, const MeshRenderer& renderer);
    // Groups the renderers on the layers the main camera sees.
    void Regroup(std::uint32_t cullingMask);
    void BuildOffscreenViews(RenderFrame& frame) const;
    static Matrix4 WorldMatrixOf(const Member& member);

    RenderAssets m_assets;
    std::unordered_map<std::string, MeshId> m_sharedMeshes;
    NullRenderBackend m_nullBackend;
    IRenderBackend* m_backend = &m_nullBackend;
    bool m_shadowsEnabled = true;
    std::shared_ptr<ShaderMaterial> m_skyMaterial;

    // Only active and enabled components are listed, so the lists never hold a dead one: each
    // component leaves its list in OnDisable, which runs before any destroy.
    std::vector<MeshRenderer*> m_renderers;
    std::vector<CameraComponent*> m_cameras;
    std::vector<LightComponent*> m_lights;
    std::vector<ContactShadow*> m_contactShadows;

    bool m_groupsDirty = false;
    // A layer change does not regroup by itself: whoever moves renderers between layers calls
    // MarkDirty.
    std::uint32_t m_groupedMask = 0xFFFFFFFFu;
    std::vector<Group> m_groups;
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> m_groupIndex;

    RenderFrame m_frame;
    bool m_captureRequested = false;
    std::optional<Image> m_capture;
};

} // namespace Tovel::Engine
