#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "engine/render/render_ids.h"

#include <optional>

namespace Tovel::Engine {

// Which mesh an object shows: an id from the RenderSystem's assets, or a mesh of its own that
// is registered there when the component wakes. A MeshRenderer on the same object draws it.
class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshId mesh) : m_mesh(mesh) {}
    explicit MeshFilter(Mesh mesh) : m_pending(std::move(mesh)) {}

    MeshId GetMesh() const { return m_mesh; }
    void SetMesh(MeshId mesh);
    // Registers the mesh at once when awake, else when the component wakes.
    void SetMesh(Mesh mesh);

    // The mesh is stretched along its own axes before the object's transform applies, so one
    // unit mesh serves a shape at every size and draws in one batch. Children are not stretched.
    Vector3 GetStretch() const { return m_stretch; }
    void SetStretch(Vector3 stretch);

    void Awake() override;
    void OnDestroy() override;

private:
    void RegisterPending();
    void Changed();

    MeshId m_mesh;
    Vector3 m_stretch = Vector3::One();
    std::optional<Mesh> m_pending;
    bool m_awake = false;
};

} // namespace Tovel::Engine
