#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/layer_mask.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Tovel::Engine {

// Generation-checked handles: a removed collider's or body's id never matches a later one.
struct ColliderId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    bool IsSet() const { return index != std::numeric_limits<std::uint32_t>::max(); }
    bool operator==(const ColliderId&) const = default;
};
struct BodyId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    bool IsSet() const { return index != std::numeric_limits<std::uint32_t>::max(); }
    bool operator==(const BodyId&) const = default;
};

enum class TriggerPhase { Enter, Stay, Leave };

// Delivered to `self`'s callback about its partner `other`. On a leave caused by removal, the
// removed side's id no longer resolves; its user id is still given.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId self;
    ColliderId other;
    std::uint64_t selfUserId = 0;
    std::uint64_t otherUserId = 0;
};
using TriggerCallback = std::function<void(const TriggerEvent&)>;

struct ColliderDesc {
    ColliderShape shape;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    std::uint64_t userId = 0; // the owner's handle; the world never interprets it
    BodyId body;              // unset: a static collider (scenery)
    TriggerCallback onTrigger;
};

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    ColliderId collider;
    std::uint64_t userId = 0;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

// An upright capsule (axis y) centred on `position`, as a character controller uses.
struct CharacterCapsule {
    Vector3 position;
    float radius = 0.5f;
    float height = 2.0f;
};

struct CharacterMoveResult {
    Vector3 position;      // where the capsule's centre ends
    bool collided = false; // some wall shortened or deflected the move
    Vector3 lastNormal;    // of the last wall touched
};

struct PhysicsSettings {
    float cellSize = 4.0f;        // broadphase grid cell edge, about a large collider's size
    int maxCellsPerCollider = 64; // larger colliders (the ground) are tested against everything
    float skinWidth = 0.01f;      // gap a moving character keeps from walls
};

// The physics world: colliders, kinematic bodies, trigger events and queries.
//
// Step(dt), run at the fixed step: first every body moves by its velocity (or to the position
// given to MovePosition, for that step only), carrying its colliders; then overlaps are found
// and trigger events delivered, in ascending order of collider slot pairs, to the lower slot
// first. A pair reports when at least one side is a trigger, at least one side is on a body, the
// two are not on the same body and their layers interact. A pair gets Enter on the first step it
// overlaps, Stay on each following step while it overlaps (not on the step of Enter), and Leave
// on the first step it no longer does. Disabling or removing a collider delivers Leave at once
// to it and to each partner. Callbacks may add, remove, enable, disable and move colliders; an
// event whose pair ended earlier in the same delivery is skipped (so a side whose Enter came
// after such a removal hears only the Leave).
//
// Broadphase: scenery (colliders on no body) is binned into a grid of cells when it is added,
// moved, reshaped, enabled or disabled, and stays binned otherwise; each step bins only the
// colliders on bodies and pairs them with each other and with the scenery of their cells. Queries
// whose bounds cover few cells look in those cells too (plus the colliders on bodies and the
// scenery too large for cells); longer ones test every collider. Either way the answer, and the
// order of hits, is the same as testing every collider.
class PhysicsWorld {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    ColliderId AddCollider(ColliderDesc desc);
    void RemoveCollider(ColliderId id);
    bool IsValid(ColliderId id) const;
    std::size_t ColliderCount() const { return m_colliderCount; }

    // World pose; for a collider on a body, its pose relative to the body is taken from this.
    void SetColliderPose(ColliderId id, Vector3 position, Quaternion rotation,
                         Vector3 scale = Vector3::One());
    void SetColliderShape(ColliderId id, const ColliderShape& shape);
    void SetColliderLayer(ColliderId id, int layer);
    void SetColliderTrigger(ColliderId id, bool isTrigger);
    void SetColliderEnabled(ColliderId id, bool enabled);
    void SetTriggerCallback(ColliderId id, TriggerCallback callback);
    // Attaches to a body (or detaches with an unset id); the collider keeps its world pose.
    void SetColliderBody(ColliderId id, BodyId body);

    Vector3 ColliderPosition(ColliderId id) const;
    Quaternion ColliderRotation(ColliderId id) const;
    const ColliderShape& Shape(ColliderId id) const;
    WorldShape PlacedShape(ColliderId id) const;
    int Layer(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    bool IsEnabled(ColliderId id) const;
    std::uint64_t UserId(ColliderId id) const;
    BodyId AttachedBody(ColliderId id) const;

    BodyId AddBody(Vector3 position, Quaternion rotation = {}, std::uint64_t userId = 0);
    // Detaches the body's colliders, which stay where they are as scenery.
    void RemoveBody(BodyId id);
    bool IsValid(BodyId id) const;
    void SetBodyVelocity(BodyId id, Vector3 velocity);
    Vector3 BodyVelocity(BodyId id) const;
    // Moves the body to the target during the next step, whatever its velocity.
    void MovePosition(BodyId id, Vector3 target);
    // Teleports the body and its colliders at once.
    void SetBodyPose(BodyId id, Vector3 position, Quaternion rotation);
    Vector3 BodyPosition(BodyId id) const;
    Quaternion BodyRotation(BodyId id) const;

    // Layer collision matrix (symmetric, every pair interacts by default). Applies to trigger
    // pairs; queries filter by their own masks.
    void SetLayerCollision(int layerA, int layerB, bool interact);
    bool GetLayerCollision(int layerA, int layerB) const;

    void Step(float fixedDelta);
    // The two halves of Step, for callers that act between them (the scene writes the moved
    // bodies back to their objects before trigger handlers read them).
    void MoveBodies(float fixedDelta);
    void UpdateTriggers();

    // Queries ignore disabled colliders, colliders outside the mask and, unless asked, triggers.
    // Casts ignore colliders that already contain or touch the start. Directions need not be
    // unit length; a zero direction hits nothing.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = LayerMask::All(),
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every hit, nearest first; `hits` is cleared first and returned as the count.
    std::size_t RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                           QueryTriggers triggers, std::vector<RaycastHit>& hits) const;
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                         float maxDistance = std::numeric_limits<float>::infinity(),
                                         LayerMask mask = LayerMask::All(),
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Colliders touching the sphere, in slot order; `out` is cleared first.
    std::size_t OverlapSphere(Vector3 center, float radius, LayerMask mask, QueryTriggers triggers,
                              std::vector<ColliderId>& out) const;
    // Collide-and-slide: moves the capsule by the desired delta against the solid colliders of
    // the mask, sliding along what it hits (at most three deflections), first pushing it out of
    // anything it starts inside. `ignore` is the character's own collider.
    CharacterMoveResult MoveCharacter(const CharacterCapsule& capsule, Vector3 desiredDelta,
                                      LayerMask mask, ColliderId ignore = {}) const;

private:
    struct Collider;
    struct Body;
    struct PendingEvent;
    struct CellEntry;
    struct CellRange;
    struct SceneryEntry;
    struct Filing;
    class DeliveryScope;

    Collider* Find(ColliderId id);
    const Collider* Find(ColliderId id) const;
    Body* Find(BodyId id);
    const Body* Find(BodyId id) const;
    void UpdatePlacement(Collider& c);
    void UpdateBodyOffset(Collider& c);
    CellRange CellsOf(const Aabb& bounds) const;
    // Files the collider where the broadphase looks for it after any change of its state, place,
    // shape or body: in the mover list, in the scenery cells, or nowhere.
    void RefreshBroadphase(std::uint32_t index);
    // Writes a binned collider's layer and trigger flag anew into its cells.
    void RefileScenery(std::uint32_t index);
    void Bin(std::uint32_t index);
    void Unbin(std::uint32_t index);
    void AddMover(std::uint32_t index);
    void RemoveMover(std::uint32_t index);
    // Takes a collider out of a list that it files by its slot, moving the last one into its place.
    void Unlist(std::vector<std::uint32_t>& list, std::uint32_t index);
    // Sorts the movers by slot after adds and removes, so the passes over them walk the
    // colliders in memory order.
    void OrderMovers();
    // Slots of the colliders that may touch the bounds, ascending; false (and nothing) when the
    // bounds cover so many cells that testing every collider is cheaper.
    bool Candidates(const Aabb& bounds, std::vector<std::uint32_t>& out) const;
    // Calls visit(slot) in ascending slot order for every collider that may touch the bounds.
    template <typename Visit>
    void ForEachCandidate(const Aabb& bounds, std::vector<std::uint32_t>& scratch,
                          Visit&& visit) const;
    bool CanPair(const Collider& a, const Collider& b) const;
    // Records the pair when it overlaps; the caller has checked that it may report.
    void TryPair(std::uint32_t a, std::uint32_t b, const int* cell);
    void FindPairs();
    // Delivers Leave for every pair of the collider, which is already removed or disabled.
    void EndPairsOf(ColliderId self, std::uint64_t selfUserId, const TriggerCallback* selfCallback);
    bool PairActive(std::uint32_t a, std::uint32_t b) const;
    void Deliver(const TriggerCallback* callback, const TriggerEvent& event);
    bool Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) const;
    std::optional<RaycastHit> Cast(const WorldShape& moving, Vector3 direction, float maxDistance,
                                   LayerMask mask, QueryTriggers triggers) const;

    PhysicsSettings m_settings;
    std::vector<Collider> m_colliders;
    std::vector<std::uint32_t> m_freeColliders;
    std::size_t m_colliderCount = 0;
    std::vector<Body> m_bodies;
    std::vector<std::uint32_t> m_freeBodies;
    std::uint32_t m_layerMatrix[kLayerCount];

    // Trigger pairs overlapping at the last step, as sorted (low slot << 32 | high slot) keys.
    std::vector<std::uint64_t> m_pairs;
    // Scratch kept between steps so a step allocates nothing once warmed up.
    std::vector<std::uint64_t> m_newPairs;
    std::vector<PendingEvent> m_events;
    std::vector<CellEntry> m_cells;
    std::vector<CellEntry> m_sortedCells;
    std::vector<std::uint32_t> m_bucketStart;
    // Movers too large for cells this step.
    std::vector<std::uint32_t> m_large;

    // By collider slot.
    std::vector<Filing> m_filing;
    // Colliders on bodies (enabled or not).
    std::vector<std::uint32_t> m_movers;
    bool m_moversInOrder = true;
    // Enabled scenery by cell, and the scenery too large for cells.
    std::unordered_map<std::uint64_t, std::vector<SceneryEntry>> m_sceneryCells;
    std::vector<std::uint32_t> m_largeScenery;
    // Queries: which slots the current one has seen (by query number), and the candidates.
    mutable std::vector<std::uint32_t> m_seenBy;
    mutable std::uint32_t m_queryNumber = 0;
    mutable std::vector<std::uint32_t> m_queryCandidates;
    mutable std::vector<std::uint32_t> m_moveCandidates;

    // Callbacks of removed colliders wait here until no delivery is running, so a callback that
    // removes its own collider finishes safely.
    std::vector<std::unique_ptr<TriggerCallback>> m_retiredCallbacks;
    int m_deliveryDepth = 0;
    bool m_stepping = false;
};

} // namespace Tovel::Engine
