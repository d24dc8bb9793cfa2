#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/vector.h"
#include "engine/render/render_ids.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tovel::Engine {

// Named inputs of a shader as a renderer or a material sets them ("_HueShift", "_Tint").
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { Set(name, value); }
    void SetColor(std::string_view name, Color value) { Set(name, value); }
    void SetVector(std::string_view name, Vector4 value) { Set(name, value); }
    void SetMatrix(std::string_view name, const Matrix4& value) { Set(name, value); }

    // Empty when the name is unset or holds another kind of value.
    std::optional<float> GetFloat(std::string_view name) const { return Get<float>(name); }
    std::optional<Color> GetColor(std::string_view name) const { return Get<Color>(name); }
    std::optional<Vector4> GetVector(std::string_view name) const { return Get<Vector4>(name); }
    std::optional<Matrix4> GetMatrix(std::string_view name) const { return Get<Matrix4>(name); }

    bool Has(std::string_view name) const { return m_values.find(name) != m_values.end(); }
    bool IsEmpty() const { return m_values.empty(); }
    void Clear() { m_values.clear(); }

private:
    using Value = std::variant<float, Color, Vector4, Matrix4>;

    void Set(std::string_view name, Value value) {
        m_values.insert_or_assign(std::string(name), std::move(value));
    }
    template <typename T>
    std::optional<T> Get(std::string_view name) const {
        const auto found = m_values.find(name);
        if (found == m_values.end() || !std::holds_alternative<T>(found->second)) {
            return std::nullopt;
        }
        return std::get<T>(found->second);
    }

    std::map<std::string, Value, std::less<>> m_values;
};

// A material of a shader known by name: the inputs that shader declares (what HasProperty
// answers, as authored with the shader) and the values set on this material.
class ShaderMaterial {
public:
    ShaderMaterial() = default;
    explicit ShaderMaterial(std::string shader, std::vector<std::string> properties = {})
        : m_shader(std::move(shader)), m_properties(std::move(properties)) {}

    const std::string& GetShader() const { return m_shader; }
    bool HasProperty(std::string_view name) const;

    MaterialPropertyBlock& GetValues() { return m_values; }
    const MaterialPropertyBlock& GetValues() const { return m_values; }

    // A texture input by name; none when unset.
    void SetTexture(std::string_view name, SpriteId texture);
    SpriteId GetTexture(std::string_view name) const;

    // The offset of a texture's coordinates (scrolling textures).
    void SetTextureOffset(std::string_view texture, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view texture) const;

private:
    std::string m_shader;
    std::vector<std::string> m_properties;
    MaterialPropertyBlock m_values;
    std::map<std::string, Vector2, std::less<>> m_textureOffsets;
    std::map<std::string, SpriteId, std::less<>> m_textures;
};

} // namespace Tovel::Engine
