#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_frame.h"

#include <cstdint>
#include <vector>

namespace Tovel::Engine {

struct OverlayMesh {
    std::vector<OverlayVertex> vertices;
    std::vector<std::uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// Adds a quad's triangles in its draw mode. Without a sprite the quad covers texture
// coordinates 0..1 (plain colour on a white texture) and slicing falls back to simple.
void AppendOverlayQuad(const OverlayQuad& quad, const SpriteAsset* sprite, OverlayMesh& out);

// One textured rectangle; the building block of text glyphs and simple sprites.
void AppendRect(OverlayMesh& out, ScreenRect rect, Vector2 uvMin, Vector2 uvMax, Color32 color);

} // namespace Tovel::Engine
