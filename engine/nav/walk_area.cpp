/*
 * Turns the colliders of an object tree into a walk mesh and decides which area's mesh the walkers
 * use. WalkArea::Build gathers boxes through CollectSource, builds the mesh and registers the area
 * with the engine's WalkMeshSystem. Registration order is the priority, and the system's version
 * tells walkers to look up their place again.
 */
#include "engine/nav/walk_area.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"

#include <algorithm>

namespace Tovel::Engine {

// ---- System ----

WalkMeshSystem& WalkMeshSystem::Of(Engine& engine) {
    if (auto* system = engine.GetSystem<WalkMeshSystem>()) {
        return *system;
    }
    return engine.AddSystem<WalkMeshSystem>();
}

const WalkMesh* WalkMeshSystem::Current() const {
    // Searched from the newest entry back. Areas that are gone or whose build failed are passed
    // over, so an older area can serve in their place.
    for (auto it = m_areas.rbegin(); it != m_areas.rend(); ++it) {
        if (const WalkArea* area = it->Get(); area != nullptr && area->GetMesh() != nullptr) {
            return area->GetMesh();
        }
    }
    return nullptr;
}

void WalkMeshSystem::Add(WalkArea& area) {
    // Taking the area out first avoids duplicates and moves it to the end, so a rebuilt area
    // becomes the preferred one.
    Remove(area);
    m_areas.emplace_back(&area);
    ++m_version;
}

void WalkMeshSystem::Remove(WalkArea& area) {
    // Entries whose area no longer exists are swept out on the same pass.
    std::erase_if(
        m_areas, [&area](const Handle<WalkArea>& entry) { return !entry || entry.Get() == &area; });
    // Raised even when nothing was removed; walkers compare for a difference, so an extra step
    // just costs them a lookup.
    ++m_version;
}

// ---- Area ----

namespace {

// Layers are tested object by object, so a parent outside both masks does not hide its children.
void Collect(const GameObject& object, LayerMask walkable, LayerMask obstacles,
             WalkMeshSource& source) {
    const int layer = object.GetLayer();
    const bool blocks = obstacles.Contains(layer);
    if (blocks || walkable.Contains(layer)) {
        const Transform& transform = object.GetTransform();
        for (const Collider* collider : object.GetComponents<Collider>()) {
            if (collider->IsTrigger() || !collider->IsEnabled()) {
                continue;
            }
            const WorldShape placed =
                WorldShape::Place(collider->GetShape(), transform.GetPosition(),
                                  transform.GetRotation(), transform.GetLossyScale());
            if (placed.IsBox()) {
                const Vector3 size = placed.halfExtents * 2.0f;
                if (blocks) {
                    source.AddObstacleBox(placed.center, size, placed.rotation);
                } else {
                    source.AddWalkableBox(placed.center, size, placed.rotation);
                }
            } else if (blocks) {
                // Shapes other than boxes have no flat top to walk on, so they are dropped unless
                // they block.
                const Aabb bounds = placed.Bounds();
                source.AddObstacleBox((bounds.min + bounds.max) * 0.5f, bounds.max - bounds.min);
            }
        }
    }
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        Collect(object.GetChild(i), walkable, obstacles, source);
    }
}

} // namespace

WalkMeshSource WalkArea::CollectSource(const GameObject& root, LayerMask walkable,
                                       LayerMask obstacles) {
    WalkMeshSource source;
    Collect(root, walkable, obstacles, source);
    return source;
}

bool WalkArea::Build() {
    // The old mesh is freed here, before Add raises the version, so pointers taken from GetMesh()
    // do not outlive a rebuild.
    m_mesh =
        WalkMesh::Build(CollectSource(GetGameObject(), walkableLayers, obstacleLayers), settings);
    if (!m_mesh) {
        Log::Error(Describe() + ": no walk mesh; walkers stand still here");
    }
    // Registers after a failed build as well: walkers must notice that the old mesh is gone.
    if (IsActiveAndEnabled()) {
        WalkMeshSystem::Of(GetEngine()).Add(*this);
    }
    return m_mesh != nullptr;
}

void WalkArea::OnEnable() {
    // Does not rebuild, so colliders changed while the area was disabled count after the next
    // Build().
    WalkMeshSystem::Of(GetEngine()).Add(*this);
}

void WalkArea::OnDisable() {
    WalkMeshSystem::Of(GetEngine()).Remove(*this);
}

} // namespace Tovel::Engine
