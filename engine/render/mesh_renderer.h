#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

#include <cstdint>

namespace Tovel::Engine {

class RenderSystem;

// Draws the mesh of the object's MeshFilter with a material, each frame it is active and
// enabled. Renderers sharing mesh, material and shadow casting are drawn as one instanced
// batch, so keep materials few and vary looks through the per-renderer colour and hue shift.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Material material, bool castShadows = true)
        : m_material(material), m_castShadows(castShadows) {}
    ~MeshRenderer() override;

    const Material& GetMaterial() const { return m_material; }
    void SetMaterial(const Material& material);
    bool GetCastShadows() const { return m_castShadows; }
    void SetCastShadows(bool castShadows);

    // Per-renderer look, read every frame (no regrouping).
    const RendererProperties& GetProperties() const { return m_properties; }
    void SetProperties(const RendererProperties& properties) { m_properties = properties; }
    void SetColor(Color tint) { m_properties.tint = tint; }
    void SetHueShift(float turns) { m_properties.hueShift = turns; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;

    void Changed();

    Material m_material;
    RendererProperties m_properties;
    bool m_castShadows = true;
    // Where the system keeps it while registered (active and enabled).
    RenderSystem* m_system = nullptr;
    std::uint32_t m_slot = 0;
};

} // namespace Tovel::Engine
