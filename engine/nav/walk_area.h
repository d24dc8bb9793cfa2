#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/nav/walk_mesh.h"
#include "engine/physics/layer_mask.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovel::Engine {

class Engine;
class GameObject;
class WalkArea;

// Which walk mesh the engine's walkers use: the one of the most recently enabled walk area
// still enabled. Its version changes whenever that mesh changes, so walkers know to find
// their place on it again.
class WalkMeshSystem final : public IEngineSystem {
public:
    // The engine's walk mesh system, added on first use.
    static WalkMeshSystem& Of(Engine& engine);

    const WalkMesh* Current() const;
    std::uint64_t Version() const { return m_version; }

private:
    friend class WalkArea;
    void Add(WalkArea& area);
    void Remove(WalkArea& area);

    std::vector<Handle<WalkArea>> m_areas;
    std::uint64_t m_version = 0;
};

// Builds a walk mesh from the solid colliders of its object's tree when it wakes (or on
// Build): colliders of the walkable layers are walked on by their top faces, colliders of the
// obstacle layers block (a collider in both blocks). Boxes keep their rotation; spheres and
// capsules block as their bounding boxes. Triggers are left out.
class WalkArea : public Component {
public:
    LayerMask walkableLayers = LayerMask::All();
    LayerMask obstacleLayers = LayerMask::None();
    WalkMeshSettings settings;

    // Rebuilds from the tree as it is now; false (the old mesh dropped) when nothing is built.
    bool Build();
    const WalkMesh* GetMesh() const { return m_mesh.get(); }
    static WalkMeshSource CollectSource(const GameObject& root, LayerMask walkable,
                                        LayerMask obstacles);

    void Awake() override { Build(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<WalkMesh> m_mesh;
};

} // namespace Tovel::Engine
