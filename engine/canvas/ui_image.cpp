/*
 * Builds the mesh of a sprite or plain coloured rectangle in one of several image types. Setters
 * store a field and mark the vertices dirty; those that affect the preferred size mark the layout
 * dirty too. OnPopulateMesh then picks the geometry from the current fields.
 */
#include "engine/canvas/ui_image.h"

#include "engine/canvas/canvas.h"
#include "engine/core/game_object.h"

#include <cmath>

namespace Tovel::Engine {

void UiImage::SetSprite(const Sprite& sprite) {
    m_sprite = sprite;
    SetVerticesDirty();
    SetLayoutDirty();
}

void UiImage::SetType(ImageType type) {
    m_type = type;
    SetVerticesDirty();
}

void UiImage::SetFillMethod(ImageFillMethod method) {
    m_fill.method = method;
    SetVerticesDirty();
}

void UiImage::SetFillOrigin(int origin) {
    m_fill.origin = origin;
    SetVerticesDirty();
}

void UiImage::SetFillClockwise(bool clockwise) {
    m_fill.clockwise = clockwise;
    SetVerticesDirty();
}

void UiImage::SetFillAmount(float amount) {
    // NaN becomes 0, as it would otherwise differ from itself and mark the vertices dirty on each
    // call.
    amount = std::isnan(amount) ? 0.0f : Maths::Clamp01(amount);
    if (amount != m_fill.amount) {
        m_fill.amount = amount;
        SetVerticesDirty();
    }
}

void UiImage::SetFillCenter(bool fill) {
    m_fillCenter = fill;
    SetVerticesDirty();
}

void UiImage::SetPreserveAspect(bool preserve) {
    m_preserveAspect = preserve;
    SetVerticesDirty();
}

void UiImage::SetPixelsPerUnitMultiplier(float multiplier) {
    // Keeps the multiplier positive and finite, since the preferred size is divided by a product
    // containing it.
    m_pixelsPerUnitMultiplier =
        std::isfinite(multiplier) && multiplier > 0.01f ? multiplier : 0.01f;
    SetVerticesDirty();
    SetLayoutDirty();
}

float UiImage::GetPixelsPerUnit() const {
    const Canvas* canvas = GetGameObject().FindInParents<Canvas>(true);
    const float reference = canvas != nullptr ? canvas->GetReferencePixelsPerUnit() : 100.0f;
    const float ppu = m_sprite.pixelsPerUnit > 0.0f ? m_sprite.pixelsPerUnit : 100.0f;
    // A sprite at 100 with a reference of 100 and a multiplier of 2 gives 2, so 64 pixels prefer a
    // width of 32.
    return ppu / reference * m_pixelsPerUnitMultiplier;
}

float UiImage::GetPreferredWidth() const {
    return m_sprite.IsValid() ? m_sprite.size.x / GetPixelsPerUnit() : 0.0f;
}

float UiImage::GetPreferredHeight() const {
    return m_sprite.IsValid() ? m_sprite.size.y / GetPixelsPerUnit() : 0.0f;
}

void UiImage::OnPopulateMesh(OverlayMesh& mesh) {
    const RectTransform& rt = GetRectTransform();
    // Crossed anchors (the span of a range on an inverted gauge) still cover their area.
    const Rect rect = rt.GetRect().Abs();
    // The negated tests also reject NaN sizes.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) {
        return;
    }
    const Color32 color = GetColor().ToColor32();
    // Without a sprite there are no borders or tiles to use, so types other than Filled become a
    // plain quad.
    if (!m_sprite.IsValid()) {
        if (m_type == ImageType::Filled) {
            ImageGeometry::AppendFilled(mesh, rect, {0, 0, 1, 1}, m_fill, color);
        } else {
            ImageGeometry::AppendQuad(mesh, rect, {0, 0, 1, 1}, color);
        }
        return;
    }
    switch (m_type) {
    case ImageType::Simple:
        ImageGeometry::AppendQuad(
            mesh, ImageGeometry::DrawingDimensions(m_sprite, rect, rt.GetPivot(), m_preserveAspect),
            m_sprite.outerUv, color);
        return;
    // Sliced and tiled images cover the whole rectangle; preserving the aspect affects only the
    // simple and filled types.
    case ImageType::Sliced:
        ImageGeometry::AppendSliced(mesh, m_sprite, rect, GetPixelsPerUnit(), m_fillCenter, color);
        return;
    case ImageType::Tiled:
        ImageGeometry::AppendTiled(mesh, m_sprite, rect, GetPixelsPerUnit(), m_fillCenter, color);
        return;
    case ImageType::Filled:
        ImageGeometry::AppendFilled(
            mesh, ImageGeometry::DrawingDimensions(m_sprite, rect, rt.GetPivot(), m_preserveAspect),
            m_sprite.outerUv, m_fill, color);
        return;
    }
}

} // namespace Tovel::Engine
