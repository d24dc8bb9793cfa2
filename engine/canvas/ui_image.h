#pragma once

#include "engine/canvas/graphic.h"
#include "engine/canvas/image_geometry.h"
#include "engine/canvas/layout_element.h"

namespace Tovel::Engine {

// An image of the interface: a sprite (or a plain colour without one) drawn in the element's
// rectangle: simple, nine-slice sliced, tiled or filled. Its preferred layout size is the sprite's
// size in canvas units.
class UiImage : public Graphic, public ILayoutElement {
public:
    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(const Sprite& sprite);
    ImageType GetType() const { return m_type; }
    void SetType(ImageType type);
    ImageFillMethod GetFillMethod() const { return m_fill.method; }
    void SetFillMethod(ImageFillMethod method);
    int GetFillOrigin() const { return m_fill.origin; }
    void SetFillOrigin(int origin);
    bool GetFillClockwise() const { return m_fill.clockwise; }
    void SetFillClockwise(bool clockwise);
    float GetFillAmount() const { return m_fill.amount; }
    // Clamped to 0..1 (NaN reads 0).
    void SetFillAmount(float amount);
    bool GetFillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill);
    bool GetPreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve);
    float GetPixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);
    // Sprite pixels per canvas unit: the sprite's density over the canvas's reference density,
    // times the multiplier.
    float GetPixelsPerUnit() const;

    SpriteId GetTexture() const override { return m_sprite.id; }

    float GetMinWidth() const override { return 0.0f; }
    float GetPreferredWidth() const override;
    float GetMinHeight() const override { return 0.0f; }
    float GetPreferredHeight() const override;

protected:
    void OnPopulateMesh(OverlayMesh& mesh) override;

private:
    Sprite m_sprite;
    ImageType m_type = ImageType::Simple;
    FillSettings m_fill;
    bool m_fillCenter = true;
    bool m_preserveAspect = false;
    float m_pixelsPerUnitMultiplier = 1.0f;
};

} // namespace Tovel::Engine
