/*
 * Turns the registered renderers, cameras, lights and contact shadows into one RenderFrame per
 * render and passes it to the backend. Renderers sharing mesh, material and shadow flag are
 * grouped, and the grouping is kept between frames: it is redone only when m_groupsDirty is set or
 * the main camera's culling mask changes, while matrices and properties are read afresh each
 * frame. Registered objects are held as raw pointers, so each must unregister before it is
 * destroyed.
 */
#include "engine/render/render_system.h"

#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "engine/render/camera_component.h"
#include "engine/render/contact_shadow_component.h"
#include "engine/render/light_component.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>

namespace Tovel::Engine {
namespace {

void Mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

// Erases in place rather than swapping with the last, because order carries meaning: the first
// light lights the frame, and the earliest camera wins a tie. An item not in the list is ignored.
template <typename T>
void EraseOne(std::vector<T*>& list, T* item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

std::size_t RenderSystem::GroupKeyHash::operator()(const GroupKey& key) const {
    std::size_t seed = key.mesh.value;
    const Material& m = key.material;
    for (const float channel : {m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a}) {
        Mix(seed, std::bit_cast<std::uint32_t>(channel));
    }
    Mix(seed, m.texture.value);
    // Gives each flag a bit of its own: lit, opaque and casting shadows makes 1 | 0 | 4 = 5.
    Mix(seed, (m.lit ? 1u : 0u) | (m.transparent ? 2u : 0u) | (key.castShadows ? 4u : 0u));
    return seed;
}

RenderSystem& RenderSystem::Of(Engine& engine) {
    if (RenderSystem* system = engine.GetSystem<RenderSystem>()) {
        return *system;
    }
    return engine.AddSystem<RenderSystem>();
}

// `build` runs only when the key is new; later calls return the stored id. The key must therefore
// name everything that shapes the mesh, or different meshes would share one id.
MeshId RenderSystem::SharedMesh(const std::string& key, const std::function<Mesh()>& build) {
    const auto found = m_sharedMeshes.find(key);
    if (found != m_sharedMeshes.end()) {
        return found->second;
    }
    const MeshId id = m_assets.RegisterMesh(build());
    m_sharedMeshes.emplace(key, id);
    return id;
}

// to_chars writes the shortest text that reads back as the same float, so different numbers give
// different text: "box" with {1.0f, 0.5f} becomes "box 1 0.5".
std::string RenderSystem::SharedMeshKey(std::string_view shape,
                                        std::initializer_list<float> numbers) {
    std::string key(shape);
    for (const float v : numbers) {
        std::array<char, 32> buffer{};
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v).ptr;
        key += ' ';
        key.append(buffer.data(), end);
    }
    return key;
}

void RenderSystem::SetBackend(IRenderBackend* backend) {
    m_backend = backend != nullptr ? backend : &m_nullBackend;
}

CameraComponent* RenderSystem::MainCamera() const {
    CameraComponent* best = nullptr;
    for (CameraComponent* camera : m_cameras) {
        if (camera->targetTexture.Valid()) {
            continue;
        }
        // Strictly greater, so among equal priorities the camera registered first stays.
        if (best == nullptr || camera->priority > best->priority) {
            best = camera;
        }
    }
    return best;
}

std::optional<Image> RenderSystem::TakeCapture() {
    std::optional<Image> taken = std::move(m_capture);
    // A moved-from optional still holds a value, so it is emptied here; otherwise a second call
    // would return a hollow image.
    m_capture.reset();
    return taken;
}

void RenderSystem::Register(MeshRenderer& renderer) {
    if (renderer.m_system != nullptr) {
        return;
    }
    // The renderer stores its own index so that Unregister needs no search; m_slot must match its
    // place in m_renderers at all times.
    renderer.m_system = this;
    renderer.m_slot = static_cast<std::uint32_t>(m_renderers.size());
    m_renderers.push_back(&renderer);
    m_groupsDirty = true;
}

void RenderSystem::Unregister(MeshRenderer& renderer) {
    if (renderer.m_system != this) {
        return;
    }
    // Swap with the last so leaving costs the same however many renderers there are.
    const std::uint32_t slot = renderer.m_slot;
    assert(slot < m_renderers.size() && m_renderers[slot] == &renderer);
    m_renderers[slot] = m_renderers.back();
    m_renderers[slot]->m_slot = slot;
    m_renderers.pop_back();
    renderer.m_system = nullptr;
    // The groups still point at the renderer that left. Regroup clears them without following
    // those pointers, before BuildFrame reads them again.
    m_groupsDirty = true;
}

void RenderSystem::Register(CameraComponent& camera) {
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end()) {
        m_cameras.push_back(&camera);
    }
}

void RenderSystem::Unregister(CameraComponent& camera) {
    EraseOne(m_cameras, &camera);
}

void RenderSystem::Register(LightComponent& light) {
    if (std::find(m_lights.begin(), m_lights.end(), &light) == m_lights.end()) {
        m_lights.push_back(&light);
    }
}

void RenderSystem::Unregister(LightComponent& light) {
    EraseOne(m_lights, &light);
}

void RenderSystem::Register(ContactShadow& shadow) {
    if (std::find(m_contactShadows.begin(), m_contactShadows.end(), &shadow) ==
        m_contactShadows.end()) {
        m_contactShadows.push_back(&shadow);
    }
}

void RenderSystem::Unregister(ContactShadow& shadow) {
    EraseOne(m_contactShadows, &shadow);
}

bool RenderSystem::Sees(std::uint32_t cullingMask, const MeshRenderer& renderer) {
    const int layer = renderer.GetGameObject().GetLayer();
    // The range check comes first because shifting by 32 or more is undefined. Layer 3 against
    // mask 8 gives 8 >> 3 & 1 = 1, so it is seen.
    return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0;
}

// Sorts the visible renderers into groups, with m_groupIndex giving each key its place in
// m_groups. For the main view, mesh, material, stretch and layer are read only here, so a change
// to one shows once m_groupsDirty is set.
void RenderSystem::Regroup(std::uint32_t cullingMask) {
    m_groupsDirty = false;
    m_groupedMask = cullingMask;
    for (Group& group : m_groups) {
        group.members.clear();
    }
    m_groupIndex.clear();
    std::size_t used = 0;
    for (const MeshRenderer* renderer : m_renderers) {
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        if (filter == nullptr || !filter->GetMesh().Valid() || !Sees(cullingMask, *renderer)) {
            continue;
        }
        const GroupKey key{filter->GetMesh(), renderer->GetMaterial(), renderer->GetCastShadows()};
        // For keys A, B, A: A takes group 0, B takes group 1, and the third finds A present,
        // leaves `used` at 2 and joins group 0.
        const auto [at, added] = m_groupIndex.try_emplace(key, used);
        if (added) {
            if (used == m_groups.size()) {
                m_groups.emplace_back();
            }
            m_groups[used++].key = key;
        }
        const Vector3 stretch = filter->GetStretch();
        m_groups[at->second].members.push_back({renderer, stretch, !(stretch == Vector3::One())});
    }
    m_groups.resize(used);
}

Matrix4 RenderSystem::WorldMatrixOf(const Member& member) {
    Matrix4 world = member.renderer->GetTransform().GetLocalToWorldMatrix();
    if (member.stretched) {
        // The stretch applies first: it scales the matrix's first three columns.
        const float stretch[3] = {member.stretch.x, member.stretch.y, member.stretch.z};
        // The fourth column, the position, is left alone: a stretch of (2, 1, 1) doubles only m[0]
        // to m[2].
        for (std::size_t column = 0; column < 3; ++column) {
            for (std::size_t row = 0; row < 3; ++row) {
                world.m[column * 4 + row] *= stretch[column];
            }
        }
    }
    return world;
}

void RenderSystem::BuildOffscreenViews(RenderFrame& frame) const {
    for (const CameraComponent* camera : m_cameras) {
        // FindSprite returns null for an unset id, so this also passes over cameras that draw to
        // the screen.
        const SpriteAsset* target = m_assets.FindSprite(camera->targetTexture);
        if (target == nullptr || !target->renderTarget) {
            continue;
        }
        OffscreenView& view = frame.offscreenViews.emplace_back();
        view.target = camera->targetTexture;
        view.width = target->image.width;
        view.height = target->image.height;
        view.camera = camera->ToCamera();
        // A second view sees a handful of objects: no batching needed.
        for (const MeshRenderer* renderer : m_renderers) {
            const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
            if (filter == nullptr || !filter->GetMesh().Valid() ||
                !Sees(camera->cullingMask, *renderer)) {
                continue;
            }
            const Vector3 stretch = filter->GetStretch();
            const Member member{renderer, stretch, !(stretch == Vector3::One())};
            view.meshes.push_back({filter->GetMesh(), renderer->GetMaterial(),
                                   WorldMatrixOf(member), renderer->GetProperties(), false});
        }
    }
}

void RenderSystem::BuildFrame() {
    const CameraComponent* mainCamera = MainCamera();
    const std::uint32_t mainMask = mainCamera != nullptr ? mainCamera->cullingMask : 0xFFFFFFFFu;
    if (m_groupsDirty || mainMask != m_groupedMask) {
        Regroup(mainMask);
    }
    RenderFrame& frame = m_frame;
    // The lists are cleared one by one because RenderFrame::Clear would also empty `batches` and
    // lose the transform lists held inside them.
    frame.offscreenViews.clear();
    frame.meshes.clear();
    frame.particles.clear();
    frame.ropes.clear();
    frame.contactShadows.clear();
    frame.worldTexts.clear();
    frame.overlay.clear();
    frame.postEffects.clear();
    frame.sky.reset();
    frame.worldCovered = false;
    if (m_skyMaterial != nullptr && m_skyMaterial->GetTexture("_MainTex").Valid()) {
        const MaterialPropertyBlock& values = m_skyMaterial->GetValues();
        const auto xy = [&values](std::string_view name, Vector2 fallback) {
            const std::optional<Vector4> v = values.GetVector(name);
            return v ? Vector2{v->x, v->y} : fallback;
        };
        frame.sky = SkyDraw{m_skyMaterial->GetTexture("_MainTex"), xy("_Tiling", {1.0f, 1.0f}),
                            xy("_Offset", {}), xy("_PreOffset", {})};
    }

    if (mainCamera != nullptr) {
        frame.camera = mainCamera->ToCamera();
    } else {
        frame.camera = Camera{};
    }
    if (m_lights.empty()) {
        frame.light = DirectionalLight{};
        frame.light.shadows = m_shadowsEnabled;
    } else {
        frame.light = m_lights.front()->ToLight(m_shadowsEnabled);
    }

    // Each patch fades as its object rises; one at or above its fade height is left out.
    const float ground = frame.light.shadowHeight;
    for (const ContactShadow* shadow : m_contactShadows) {
        const Vector3 at = shadow->GetTransform().GetPosition();
        // With ground 0, fadeHeight 2 and the object at y = 0.5, fade is 1 - 0.25 = 0.75, so a
        // strength of 0.45 is drawn as 0.3375. Below the ground the clamp holds fade at 1, and a
        // fadeHeight of zero or less turns fading off.
        const float fade = shadow->fadeHeight > 0.0f
                               ? 1.0f - Maths::Clamp01((at.y - ground) / shadow->fadeHeight)
                               : 1.0f;
        if (fade > 0.0f && shadow->radius > 0.0f && shadow->strength > 0.0f) {
            frame.contactShadows.push_back(
                {{at.x, ground, at.z}, shadow->radius, Maths::Clamp01(shadow->strength) * fade});
        }
    }

    // Batches keep their transform lists from frame to frame, so a steady scene allocates
    // nothing here.
    std::size_t batchCount = 0;
    for (const Group& group : m_groups) {
        const GroupKey& key = group.key;
        // A lone renderer gains nothing from a batch, and transparent ones each keep a draw of
        // their own however many share the key.
        if (group.members.size() == 1 || key.material.transparent) {
            for (const Member& member : group.members) {
                frame.meshes.push_back({key.mesh, key.material, WorldMatrixOf(member),
                                        member.renderer->GetProperties(), key.castShadows});
            }
            continue;
        }
        if (batchCount == frame.batches.size()) {
            frame.batches.emplace_back();
        }
        InstancedBatch& batch = frame.batches[batchCount++];
        batch.mesh = key.mesh;
        batch.material = key.material;
        batch.castShadows = key.castShadows;
        batch.transforms.clear();
        batch.properties.clear();
        for (const Member& member : group.members) {
            batch.transforms.push_back(WorldMatrixOf(member));
            batch.properties.push_back(member.renderer->GetProperties());
        }
    }
    // Cuts off batches left from a fuller frame, along with any a listener added last time that
    // were not reused.
    frame.batches.resize(batchCount);
    BuildOffscreenViews(frame);

    // Raised last, so listeners get the complete frame; anything they added sooner would be
    // cleared above.
    onBuildFrame.Raise(frame);
}

void RenderSystem::OnRender(Engine& /*engine*/) {
    BuildFrame();
    m_backend->BeginFrame();
    m_backend->Submit(m_frame, m_assets);
    if (m_captureRequested) {
        // The request is spent even when ReadPixels fails; an earlier capture not yet taken then
        // stays.
        m_captureRequested = false;
        Image pixels;
        if (m_backend->ReadPixels(pixels)) {
            m_capture = std::move(pixels);
        }
    }
    m_backend->EndFrame();
}

} // namespace Tovel::Engine
