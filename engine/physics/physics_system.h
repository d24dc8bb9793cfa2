#pragma once

#include "engine/core/engine_system.h"
#include "engine/physics/physics_world.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tovel::Engine {

class Collider;
class Engine;
class Rigidbody;

// A query hit resolved to its component. `collider` is null for a collider that was added to
// the world directly rather than by a component.
struct ColliderHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

// Puts the scene's colliders and rigid bodies into a PhysicsWorld and runs it at the fixed step:
//   OnFixedStepPhysics   pushes the poses and layers of objects that moved since the last push,
//                        hands pending MovePosition targets to the bodies, moves the bodies and
//                        writes their new positions back to their transforms;
//   OnFixedStepTriggers  finds overlaps and sends enter / stay / exit to the ITriggerListener
//                        components of each collider's object and of its body's object.
// A world collider's user id is its component's handle, so what a callback or a query finds
// resolves to a live component or to nothing.
class PhysicsSystem final : public IEngineSystem {
public:
    explicit PhysicsSystem(PhysicsSettings settings = {});
    ~PhysicsSystem() override;

    // The engine's physics system, added on first use.
    static PhysicsSystem& Of(Engine& engine);

    PhysicsWorld& GetWorld() { return m_world; }
    const PhysicsWorld& GetWorld() const { return m_world; }

    // Pushes moved objects' poses and layers into the world now; queries between fixed steps
    // see the world as of the last push otherwise.
    void SyncTransforms();

    // The live component behind a world collider, or null.
    Collider* FindCollider(ColliderId id) const;
    static Collider* ColliderFromUserId(std::uint64_t userId);

    std::optional<ColliderHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                       LayerMask mask, QueryTriggers triggers) const;
    // Components touching the sphere, in world slot order; `out` is cleared first.
    std::size_t OverlapSphere(Vector3 center, float radius, LayerMask mask, QueryTriggers triggers,
                              std::vector<Collider*>& out) const;
    CharacterMoveResult MoveCharacter(const CharacterCapsule& capsule, Vector3 desiredDelta,
                                      LayerMask mask, const Collider* ignore) const;

    void OnFixedStepPhysics(Engine& engine) override;
    void OnFixedStepTriggers(Engine& engine) override;

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void PushPose(Collider& collider);
    void WriteBackBodies();
    void DeliverTrigger(Collider& self, const TriggerEvent& event);

    PhysicsWorld m_world;
    // Registrations: a component is listed from its OnEnable to its OnDisable.
    std::vector<Collider*> m_colliders;
    std::vector<Rigidbody*> m_bodies;
    mutable std::vector<ColliderId> m_queryScratch;
};

// Static queries for game code, on the current engine's physics system.
class Physics {
public:
    static std::optional<ColliderHit>
    Raycast(Vector3 origin, Vector3 direction,
            float maxDistance = std::numeric_limits<float>::infinity(),
            LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Ignore);
    static std::size_t OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out,
                                     LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::Ignore);
    // Collide-and-slide against the solid colliders of the mask; `ignore` is the character's
    // own collider.
    static CharacterMoveResult MoveCharacter(const CharacterCapsule& capsule, Vector3 desiredDelta,
                                             LayerMask mask = LayerMask::All(),
                                             const Collider* ignore = nullptr);
    static void SyncTransforms();
};

} // namespace Tovel::Engine
