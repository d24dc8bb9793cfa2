/*
 * Answers a material's declared names, textures and texture offsets from separate containers, so
 * setting a texture neither declares a property nor changes its offset.
 */
#include "engine/render/shader_material.h"

#include <algorithm>

namespace Tovel::Engine {

bool ShaderMaterial::HasProperty(std::string_view name) const {
    return std::find(m_properties.begin(), m_properties.end(), name) != m_properties.end();
}

void ShaderMaterial::SetTexture(std::string_view name, SpriteId texture) {
    m_textures.insert_or_assign(std::string(name), texture);
}

SpriteId ShaderMaterial::GetTexture(std::string_view name) const {
    // The map's comparator is transparent, so the view is searched without building a string.
    const auto found = m_textures.find(name);
    return found != m_textures.end() ? found->second : SpriteId{};
}

void ShaderMaterial::SetTextureOffset(std::string_view texture, Vector2 offset) {
    m_textureOffsets.insert_or_assign(std::string(texture), offset);
}

Vector2 ShaderMaterial::GetTextureOffset(std::string_view texture) const {
    const auto found = m_textureOffsets.find(texture);
    return found != m_textureOffsets.end() ? found->second : Vector2{};
}

} // namespace Tovel::Engine
