/*
 * Draws a texture as one tinted quad over the element's rectangle; the setters only mark the
 * vertices dirty, and OnPopulateMesh reads the new values.
 */
#include "engine/canvas/raw_image.h"

#include "engine/canvas/image_geometry.h"

namespace Tovel::Engine {

void RawImage::SetTexture(SpriteId texture) {
    m_texture = texture;
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uvRect) {
    m_uvRect = uvRect;
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(OverlayMesh& mesh) {
    const Rect rect = GetRectTransform().GetRect();
    // Negated comparisons also turn away a NaN size.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) {
        return;
    }
    const Vector2 min = m_uvRect.Min();
    const Vector2 max = m_uvRect.Max();
    ImageGeometry::AppendQuad(mesh, rect, {min.x, min.y, max.x, max.y}, GetColor().ToColor32());
}

} // namespace Tovel::Engine
