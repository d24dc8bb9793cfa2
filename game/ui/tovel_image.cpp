/*
 * Builds an image's mesh and stores its effect values in the vertices. OnPopulateMesh picks the
 * geometry by sprite and image type, and ModifyMesh stamps one effect on every vertex, whichever
 * path built it. Sliced images without borders take the simple path, while tiled, filled and
 * spriteless ones go to the base class. The gradient exists only on the simple path, as vertex
 * colours at two corners.
 */
#include "game/ui/tovel_image.h"

#include "engine/canvas/image_geometry.h"

#include <array>

namespace Tovel::UI {

using Engine::Color;
using Engine::Color32;
using Engine::OverlayMesh;

Engine::UiEffect TovelImage::GetEffect() const {
    Engine::UiEffect effect;
    // The outline's alpha travels separately as the amount: alpha 0.4 gives an opaque colour with
    // amount 0.4, and 1.5 is clamped to 1.
    effect.outlineColor = outlineColor.WithAlpha(1.0f);
    effect.outlineAmount = Engine::Maths::Clamp01(outlineColor.a);
    effect.grayscale = grayscale;
    effect.hueShift = hueShift;
    effect.saturation = saturation;
    effect.value = value;
    return effect;
}

Engine::Rect TovelImage::GetDrawingDimensions(bool shouldPreserveAspect) const {
    const Engine::RectTransform& rt = GetRectTransform();
    return Engine::ImageGeometry::DrawingDimensions(GetSprite(), rt.GetRect(), rt.GetPivot(),
                                                    shouldPreserveAspect);
}

Engine::SpriteBorder TovelImage::GetAdjustedBorders(Engine::SpriteBorder border,
                                                    Engine::Rect rect) {
    return Engine::ImageGeometry::AdjustedBorders(border, rect);
}

void TovelImage::OnPopulateMesh(OverlayMesh& mesh) {
    const Engine::Rect rect = GetRectTransform().GetRect();
    // The negated comparisons also reject a NaN size, along with zero and negative ones; no
    // geometry is added then.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) {
        return;
    }
    if (!GetSprite().IsValid()) {
        GenerateDefaultSprite(mesh);
        return;
    }
    switch (GetType()) {
    case Engine::ImageType::Simple:
        GenerateSimpleSprite(mesh, GetPreserveAspect());
        return;
    case Engine::ImageType::Sliced:
        GenerateSlicedSprite(mesh);
        return;
    case Engine::ImageType::Tiled:
    case Engine::ImageType::Filled:
        GenerateDefaultSprite(mesh);
        return;
    }
}

void TovelImage::ModifyMesh(OverlayMesh& mesh) {
    const Engine::UiEffect effect = GetEffect();
    for (Engine::OverlayVertex& vertex : mesh.vertices) {
        effect.WriteTo(vertex);
    }
}

void TovelImage::GenerateSimpleSprite(OverlayMesh& vh, bool lPreserveAspect) {
    // Taken before the quad is appended, so the corner indexes below still fit a mesh that already
    // has vertices: with 4 present, corner 3 is vertex 7.
    const auto first = vh.vertices.size();
    Engine::ImageGeometry::AppendQuad(vh, GetDrawingDimensions(lPreserveAspect),
                                      GetSprite().outerUv, GetColor().ToColor32());
    if (gradientType == GradientType::None) {
        return;
    }
    // The gradient colour takes the image's alpha: only its red, green and blue are used.
    const Color32 far = gradientColor.WithAlpha(GetColor().a).ToColor32();
    // Quad corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    const std::array<std::size_t, 2> corners = gradientType == GradientType::Vertical
                                                   ? std::array<std::size_t, 2>{0, 3}
                                                   : std::array<std::size_t, 2>{2, 3};
    // Vertical recolours the bottom corners and Horizontal the right ones; the other two keep the
    // image colour.
    for (const std::size_t corner : corners) {
        vh.vertices[first + corner].color = far;
    }
}

void TovelImage::GenerateSlicedSprite(OverlayMesh& toFill) {
    if (!GetSprite().border.Any()) {
        GenerateSimpleSprite(toFill, false);
        return;
    }
    Engine::ImageGeometry::AppendSliced(toFill, GetSprite(), GetRectTransform().GetRect(),
                                        GetPixelsPerUnit(), true, GetColor().ToColor32());
}

void TovelImage::GenerateDefaultSprite(OverlayMesh& vh) {
    // The qualified call bypasses this class's override; an unqualified one would come back here
    // and recurse without end.
    UiImage::OnPopulateMesh(vh);
}

} // namespace Tovel::UI
