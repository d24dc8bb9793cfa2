/*
 * Keeps meshes and sprites in two lists that only grow and hands out ids equal to list position
 * plus one, which leaves 0 free for "none". Incoming data is put in order once, on its way in, and
 * the lookups return it as stored. Changing an entry raises its version, so a reader holding an
 * older copy can tell.
 */
#include "engine/render/render_assets.h"

#include "engine/core/log.h"

#include <algorithm>
#include <string>

namespace Tovel::Engine {
namespace {

// The order of repairs matters: triangles first, since the normals are recalculated from them,
// then the per-vertex lists, then the bounds. The asset returned starts at the default version.
MeshAsset MendMesh(Mesh mesh) {
    const std::size_t n = mesh.vertices.size();
    const auto outOfRange = [n](std::int32_t i) {
        return i < 0 || static_cast<std::size_t>(i) >= n;
    };
    std::vector<std::int32_t> kept;
    kept.reserve(mesh.triangles.size());
    std::size_t dropped = 0;
    // Only whole triples are visited: with 7 indices, t takes 0 and 3, and the index left over
    // never reaches `kept`.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const auto* tri = &mesh.triangles[t];
        if (outOfRange(tri[0]) || outOfRange(tri[1]) || outOfRange(tri[2])) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), tri, tri + 3);
    }
    if (dropped > 0 || mesh.triangles.size() % 3 != 0) {
        Log::Warning("Mesh has triangles outside its vertices; " + std::to_string(dropped) +
                     " dropped");
    }
    mesh.triangles = std::move(kept);
    if (mesh.normals.size() != n) {
        if (!mesh.normals.empty()) {
            Log::Warning("Mesh normals do not match its vertices; recalculated");
        }
        mesh.RecalculateNormals();
    }
    if (mesh.uv.size() != n) {
        mesh.uv.assign(n, Vector2{});
    }
    if (mesh.colors.size() != n) {
        mesh.colors.assign(n, Color::White());
    }
    MeshAsset asset;
    // An empty mesh keeps the default bounds, as it has no front vertex to start them from.
    if (n > 0) {
        asset.boundsMin = asset.boundsMax = mesh.vertices.front();
        for (const Vector3& v : mesh.vertices) {
            asset.boundsMin = {std::min(asset.boundsMin.x, v.x), std::min(asset.boundsMin.y, v.y),
                               std::min(asset.boundsMin.z, v.z)};
            asset.boundsMax = {std::max(asset.boundsMax.x, v.x), std::max(asset.boundsMax.y, v.y),
                               std::max(asset.boundsMax.z, v.z)};
        }
    }
    asset.mesh = std::move(mesh);
    return asset;
}

} // namespace

MeshId RenderAssets::RegisterMesh(Mesh mesh) {
    m_meshes.push_back(MendMesh(std::move(mesh)));
    return MeshId{static_cast<std::uint32_t>(m_meshes.size())};
}

void RenderAssets::UpdateMesh(MeshId id, Mesh mesh) {
    if (!id.Valid() || id.value > m_meshes.size()) {
        Log::Error("UpdateMesh: unknown mesh id " + std::to_string(id.value));
        return;
    }
    MeshAsset& slot = m_meshes[id.value - 1];
    // MendMesh returns a new asset with version 1, so the old count is read before the slot is
    // overwritten: 3 becomes 4, not 1.
    const std::uint32_t version = slot.version + 1;
    slot = MendMesh(std::move(mesh));
    slot.version = version;
}

SpriteId RenderAssets::RegisterSprite(Image image, SpriteBorder border, float pixelsPerUnit) {
    if (!image.Valid()) {
        Log::Error("Sprite image is damaged (" + std::to_string(image.width) + "x" +
                   std::to_string(image.height) + "); using a white pixel");
        image = Image(1, 1, Color32{255, 255, 255, 255});
    }
    const auto w = static_cast<float>(image.width);
    const auto h = static_cast<float>(image.height);
    // The first side of each pair wins: with w = 10, left 7 and right 5, right becomes 3, so the
    // two never overlap.
    border.left = std::clamp(border.left, 0.0f, w);
    border.right = std::clamp(border.right, 0.0f, w - border.left);
    border.bottom = std::clamp(border.bottom, 0.0f, h);
    border.top = std::clamp(border.top, 0.0f, h - border.bottom);
    // Written as a negation so that NaN falls back to 100 as well as zero and negatives.
    if (!(pixelsPerUnit > 0.0f)) {
        pixelsPerUnit = 100.0f;
    }
    m_sprites.push_back(SpriteAsset{std::move(image), border, pixelsPerUnit, 1});
    return SpriteId{static_cast<std::uint32_t>(m_sprites.size())};
}

void RenderAssets::PaintSprite(SpriteId id, const Image& part, int x, int y) {
    if (!id.Valid() || id.value > m_sprites.size() || !part.Valid()) {
        return;
    }
    SpriteAsset& sprite = m_sprites[id.value - 1];
    if (sprite.renderTarget) {
        return;
    }
    Image& image = sprite.image;
    // Cuts the part to the picture. A part 4 wide at x = -1 in a picture 8 wide gives x0 = 0 and
    // x1 = 3, so each row copies 3 pixels starting at the part's column 1.
    const int x0 = std::max(x, 0), x1 = std::min(x + part.width, image.width);
    const int y0 = std::max(y, 0), y1 = std::min(y + part.height, image.height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    for (int row = y0; row < y1; ++row) {
        std::copy_n(&part.At(x0 - x, row - y), x1 - x0, &image.At(x0, row));
    }
    ++sprite.version;
}

SpriteId RenderAssets::RegisterRenderTarget(int width, int height) {
    constexpr int MaxSide = 4096;
    const SpriteId id = RegisterSprite(
        Image(std::clamp(width, 1, MaxSide), std::clamp(height, 1, MaxSide), Color32{0, 0, 0, 0}));
    // RegisterSprite has just appended, so the last entry is the one `id` names.
    m_sprites.back().renderTarget = true;
    return id;
}

const MeshAsset* RenderAssets::FindMesh(MeshId id) const {
    if (!id.Valid() || id.value > m_meshes.size()) {
        return nullptr;
    }
    return &m_meshes[id.value - 1];
}

const SpriteAsset* RenderAssets::FindSprite(SpriteId id) const {
    if (!id.Valid() || id.value > m_sprites.size()) {
        return nullptr;
    }
    return &m_sprites[id.value - 1];
}

} // namespace Tovel::Engine
