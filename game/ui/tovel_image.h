#pragma once

#include "engine/canvas/ui_color_math.h"
#include "engine/canvas/ui_image.h"
#include "engine/math/color.h"

namespace Tovel::UI {

// An interface image that carries the interface shader's effects (outline, hue shift,
// saturation, value, grey-scale) in its vertices and can draw a two-colour gradient.
//
// Every path (simple, sliced, and the fallback for no sprite, tiled and filled images) uses the
// one vertex layout of the overlay shader, written by UiEffect::WriteTo after the geometry is
// built: position, colour (the image colour, or the gradient colour at gradient corners), uv the
// sprite's texture coordinate, uv1 (outline alpha, 0, 0, 0), uv2 the outline's red, green and
// blue, uv3 (grey-scale, hue shift, saturation, value).
//
// The effect fields are plain values: after changing them call UpdateVerteces() so the mesh is
// built again (the canvas caches it).
class TovelImage : public Engine::UiImage {
public:
    enum class GradientType { None = 0, Vertical = 1, Horizontal = 2 };

    Engine::Color outlineColor = Engine::Color::Black();
    float hueShift = 0.0f;
    float saturation = 1.0f;
    float value = 1.0f;
    float grayscale = 0.0f;
    GradientType gradientType = GradientType::None;
    Engine::Color gradientColor = Engine::Color::White();

    void UpdateVerteces() { SetVerticesDirty(); }
    // The effect fields as the shader reads them (the outline's alpha is its amount).
    Engine::UiEffect GetEffect() const;

    // The rectangle the sprite covers: padding taken off and, when asked, its proportions kept.
    Engine::Rect GetDrawingDimensions(bool shouldPreserveAspect) const;
    // Borders scaled down together when two opposite ones do not fit in the rectangle.
    static Engine::SpriteBorder GetAdjustedBorders(Engine::SpriteBorder border, Engine::Rect rect);

protected:
    void OnPopulateMesh(Engine::OverlayMesh& mesh) override;
    void ModifyMesh(Engine::OverlayMesh& mesh) override;

    // One quad bottom-left, top-left, top-right, bottom-right, coloured by the gradient.
    void GenerateSimpleSprite(Engine::OverlayMesh& vh, bool lPreserveAspect);
    // The nine quads of the slices, centre always filled, in the image colour; a sprite
    // without borders draws as simple (without preserved aspect).
    void GenerateSlicedSprite(Engine::OverlayMesh& toFill);
    // No sprite, or a tiled or filled image: the engine image's own geometry.
    virtual void GenerateDefaultSprite(Engine::OverlayMesh& vh);
};

} // namespace Tovel::UI
