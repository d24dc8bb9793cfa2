#pragma once

#include "engine/canvas/graphic.h"

namespace Tovel::Engine {

// A whole texture (a sprite's picture, borders ignored) with the part shown chosen by `uvRect`
// (0..1 of the texture).
class RawImage : public Graphic {
public:
    SpriteId GetTextureId() const { return m_texture; }
    void SetTexture(SpriteId texture);
    Rect GetUvRect() const { return m_uvRect; }
    void SetUvRect(Rect uvRect);

    SpriteId GetTexture() const override { return m_texture; }

protected:
    void OnPopulateMesh(OverlayMesh& mesh) override;

private:
    SpriteId m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Tovel::Engine
