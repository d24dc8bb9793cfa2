#pragma once

#include "engine/math/vector.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/render_ids.h"

#include <cstdint>
#include <vector>

namespace Tovel::Engine {

struct MeshAsset {
    Mesh mesh;
    // Bumped by every update, so a backend knows when to upload again.
    std::uint32_t version = 1;
    Vector3 boundsMin;
    Vector3 boundsMax;
};

struct SpriteAsset {
    Image image;
    SpriteBorder border;
    float pixelsPerUnit = 100.0f;
    std::uint32_t version = 1;
    // Drawn by a camera each frame rather than uploaded from `image`, which only gives its
    // size (and stays blank where nothing draws, as headless).
    bool renderTarget = false;
};

// The meshes and sprites a game draws with, kept as plain data so headless runs register and
// use them the same way; a backend uploads each one the first time a frame names it.
class RenderAssets {
public:
    // Bad data is mended, logged, and never rejected: triangles pointing past the vertices are
    // dropped, attribute lists of the wrong length are rebuilt (normals recalculated, uv zero,
    // colours white).
    MeshId RegisterMesh(Mesh mesh);
    void UpdateMesh(MeshId id, Mesh mesh);
    // A damaged image (size not matching its pixels) becomes one white pixel; borders are
    // clamped into the image.
    SpriteId RegisterSprite(Image image, SpriteBorder border = {}, float pixelsPerUnit = 100.0f);
    // Copies `part` into the sprite's picture with its top-left corner at (x, y) from the
    // picture's top-left (what falls outside is cut), so the backend uploads it again. Does
    // nothing for an unknown sprite or a render target.
    void PaintSprite(SpriteId id, const Image& part, int x, int y);
    // A picture a camera draws into (CameraComponent::targetTexture), shown like any sprite.
    // Sides are kept within 1..4096 pixels.
    SpriteId RegisterRenderTarget(int width, int height);

    // Null for an unknown id. The pointer is for immediate use: registering may move assets.
    const MeshAsset* FindMesh(MeshId id) const;
    const SpriteAsset* FindSprite(SpriteId id) const;
    std::size_t MeshCount() const { return m_meshes.size(); }
    std::size_t SpriteCount() const { return m_sprites.size(); }

private:
    std::vector<MeshAsset> m_meshes;
    std::vector<SpriteAsset> m_sprites;
};

} // namespace Tovel::Engine
