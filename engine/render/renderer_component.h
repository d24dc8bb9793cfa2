#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/render_ids.h"
#include "engine/render/shader_material.h"

#include <vector>

namespace Tovel::Engine {

// Something drawn in the world with shader materials: a sprite or a mesh, its own material
// instances (one per sub-mesh) and a per-renderer property block laid over them. Components
// that tune the look of one object (a hue shift, a tint) write the block, so the materials
// stay shared in look and the object alone changes.
class RendererComponent final : public Component {
public:
    SpriteId sprite;
    MeshId mesh;
    Color color = Color::White();
    std::vector<ShaderMaterial> materials;

    // The first material, the one the look is authored with; null without materials.
    const ShaderMaterial* GetSharedMaterial() const {
        return materials.empty() ? nullptr : &materials.front();
    }
    // Null for an index out of range.
    ShaderMaterial* GetMaterial(int index);

    // Copies the block out; SetPropertyBlock replaces it.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    const MaterialPropertyBlock& PropertyBlock() const { return m_block; }

private:
    MaterialPropertyBlock m_block;
};

} // namespace Tovel::Engine
