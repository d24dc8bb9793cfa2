/*
 * Builds each graphic's mesh in its own space, caches it, and emits it in screen pixels to the
 * frame's overlay. A draw fetches the mesh, which is rebuilt if it is dirty or the rectangle
 * changed, and passes it to the builder with the transform, texture, clip and tint. The builder
 * extends the frame's last element when it can, and otherwise adds a new one.
 */
#include "engine/canvas/graphic.h"

#include "engine/canvas/layout_pass.h"
#include "engine/core/game_object.h"

namespace Tovel::Engine {

void OverlayBuilder::AddMesh(const OverlayMesh& mesh, const Transform& transform, SpriteId texture,
                             const OverlayClip& clip, Color tint) {
    if (mesh.indices.empty()) {
        return;
    }
    // Only the last element may grow: joining an earlier one would draw this mesh beneath what
    // came between.
    OverlayVertices* target = nullptr;
    if (m_open && !m_frame.overlay.empty()) {
        auto* last = std::get_if<OverlayVertices>(&m_frame.overlay.back());
        if (last != nullptr && last->sprite == texture && last->clip == clip) {
            target = last;
        }
    }
    if (target == nullptr) {
        m_frame.AddOverlay(OverlayVertices{texture, {}, {}, clip});
        target = &std::get<OverlayVertices>(m_frame.overlay.back());
        m_open = true;
    }
    // Indices restart at 0 in each mesh; after 4 vertices already there, 0, 1, 2 become 4, 5, 6.
    const auto base = static_cast<std::uint32_t>(target->vertices.size());
    for (OverlayVertex v : mesh.vertices) {
        const Vector3 p = transform.TransformPoint({v.position.x, v.position.y, 0.0f});
        v.position = {p.x, p.y};
        v.color = (v.color.ToColor() * tint).ToColor32();
        target->vertices.push_back(v);
    }
    for (const std::uint32_t i : mesh.indices) {
        target->indices.push_back(base + i);
    }
}

void OverlayBuilder::AddText(OverlayText text) {
    m_frame.AddOverlay(std::move(text));
    m_open = false;
}

void Graphic::SetColor(Color color) {
    if (color == m_color) {
        return;
    }
    m_color = color;
    m_meshDirty = true;
}

RectTransform& Graphic::GetRectTransform() const {
    return EnsureRectTransform(GetGameObject());
}

const OverlayMesh& Graphic::GetMesh() {
    const Rect rect = GetRectTransform().GetRect();
    if (m_meshDirty || !(rect == m_meshRect)) {
        m_mesh.Clear();
        m_meshRect = rect;
        // Cleared before the build, so a SetVerticesDirty call made during it still counts for the
        // next GetMesh.
        m_meshDirty = false;
        OnPopulateMesh(m_mesh);
        ModifyMesh(m_mesh);
    }
    return m_mesh;
}

void Graphic::Draw(OverlayBuilder& out, const GraphicDrawState& state) {
    // State tint and group alpha enter here, not in the cached mesh, so a fade rebuilds nothing.
    const Color tint = m_stateTint * Color{1.0f, 1.0f, 1.0f, state.alpha};
    out.AddMesh(GetMesh(), GetGameObject().GetTransform(), GetTexture(), state.clip, tint);
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    return GetRectTransform().ContainsScreenPoint(screenPoint);
}

void Graphic::OnPopulateMesh(OverlayMesh& mesh) {
    const Rect r = GetRectTransform().GetRect();
    AppendRect(mesh, {r.x, r.y, r.width, r.height}, {0.0f, 0.0f}, {1.0f, 1.0f},
               m_color.ToColor32());
}

void Graphic::SetLayoutDirty() {
    LayoutPass::MarkLayoutDirty(GetGameObject());
}

void Graphic::Awake() {
    EnsureRectTransform(GetGameObject());
}

void Graphic::OnEnable() {
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

} // namespace Tovel::Engine
