/*
 * Keeps colliders and bodies in numbered slots, finds the trigger pairs that overlap after each
 * step, and answers ray, sphere and character queries. Colliders attached to a body are movers and
 * are binned afresh in FindPairs, while the rest is scenery that stays filed in hashed cells or,
 * if too big, in a list until something about it changes. Step moves the bodies and their
 * colliders, then compares the sorted overlap list with the previous one and sends Enter, Stay or
 * Leave to the callbacks. Callbacks may remove, disable or re-target colliders, so ids are looked
 * up again around each delivery and replaced callbacks are kept until the outermost delivery ends.
 * Changes to a collider's shape, pose, body or enabled state must go through RefreshBroadphase, or
 * the filing no longer matches the collider.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace Tovel::Engine {

namespace {

// Stands in for a body slot where a collider has none, so body comparisons need no separate flag.
constexpr std::uint32_t kNoBody = std::numeric_limits<std::uint32_t>::max();

// How many places ahead the passes that jump through the colliders ask for the memory of the
// one they will reach: with tens of thousands of colliders, each jump would otherwise wait on
// memory in turn.
constexpr std::size_t kPrefetchDistance = 8;

// Asks for every 64-byte stretch of the object, since one request would cover just its beginning;
// the 1 announces a write.
template <typename T>
void PrefetchForWrite(const T& object) {
    const auto* bytes = reinterpret_cast<const char*>(&object);
    for (std::size_t offset = 0; offset < sizeof(T); offset += 64) {
        __builtin_prefetch(bytes + offset, 1);
    }
}

// A pair reports when a trigger is involved and something moves: two pieces of scenery never
// report to each other, nor do parts of one body.
constexpr bool Reports(bool triggerA, std::uint32_t bodyA, bool triggerB, std::uint32_t bodyB) {
    // The last test needs only bodyA: if it is kNoBody, the test before it has already made sure
    // that bodyB is a real body. A trigger on body 3 reports against scenery and against body 4,
    // but not against another collider on body 3.
    return (triggerA || triggerB) && (bodyA != kNoBody || bodyB != kNoBody) &&
           (bodyA == kNoBody || bodyA != bodyB);
}

// The smaller slot goes in the high half, so both argument orders give the same key and sorting
// keys sorts by lower slot, then by higher. Slots 5 and 2 give (2 << 32) | 5 = 8589934597.
// Generations are not in the key, so a slot's pairs have to be erased before the slot can serve
// another collider.
constexpr std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}
constexpr std::uint32_t PairLow(std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32);
}
constexpr std::uint32_t PairHigh(std::uint64_t key) {
    return static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
}

// Cell coordinates stay in a range whose products cannot overflow, whatever the positions.
int CellCoord(float v, float cellSize) {
    // Floor, not truncation, so cells keep their size across zero: with a cell size of 2, -0.5
    // falls in cell -1 and 0.5 in cell 0.
    const double c = std::floor(static_cast<double>(v) / cellSize);
    // Written as a negation so that NaN, which fails every comparison, also lands on the lower
    // limit instead of reaching the cast.
    if (!(c > -1048576.0)) {
        return -1048576;
    }
    return static_cast<int>(std::min(c, 1048576.0));
}

std::uint32_t CellHash(int x, int y, int z) {
    // Unsigned arithmetic makes the wraparound well defined. Different cells may share a hash, so
    // FindPairs compares the coordinates again inside a bucket.
    return (static_cast<std::uint32_t>(x) * 73856093u) ^
           (static_cast<std::uint32_t>(y) * 19349663u) ^
           (static_cast<std::uint32_t>(z) * 83492791u);
}

// A scenery cell's key: each coordinate in 21 bits. Cells more than a million cells out share
// keys with others, which only adds candidates that the exact tests then reject.
std::uint64_t CellKey(int x, int y, int z) {
    // Shifts the lowest coordinate to 0 so negative cells fit an unsigned field: -1 becomes
    // 1048575 and 2 becomes 1048578. The mask is 64 bits wide, which widens each field before it
    // is shifted.
    constexpr std::uint32_t offset = 1u << 20;
    constexpr std::uint64_t mask = (1u << 21) - 1;
    return ((static_cast<std::uint32_t>(x) + offset) & mask) << 42 |
           ((static_cast<std::uint32_t>(y) + offset) & mask) << 21 |
           ((static_cast<std::uint32_t>(z) + offset) & mask);
}

// Touching faces count as inside, so a box contains itself.
bool Contains(const Aabb& outer, const Aabb& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

Aabb Inflated(const Aabb& box, float by) {
    const Vector3 d{by, by, by};
    return {box.min - d, box.max + d};
}

Aabb Union(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

// Bounds of everything the shape passes through on its way; a query uses them to pick candidates
// and to reject them cheaply.
Aabb SweptBounds(const WorldShape& moving, Vector3 direction, float maxDistance) {
    const Aabb start = moving.Bounds();
    // An infinite distance times a zero direction component would be NaN, so the box is stretched
    // to the largest float instead. A zero component stretches the upper side, which merely makes
    // the box larger than needed.
    if (!std::isfinite(maxDistance)) {
        const float big = std::numeric_limits<float>::max();
        Aabb b = start;
        (direction.x < 0 ? b.min.x : b.max.x) = direction.x < 0 ? -big : big;
        (direction.y < 0 ? b.min.y : b.max.y) = direction.y < 0 ? -big : big;
        (direction.z < 0 ? b.min.z : b.max.z) = direction.z < 0 ? -big : big;
        return b;
    }
    const Vector3 d = direction * maxDistance;
    // The path is straight, so the box around its first and last position covers all positions
    // between them.
    return Union(start, {start.min + d, start.max + d});
}

} // namespace

// The grid cells a box covers, corners included.
struct PhysicsWorld::CellRange {
    // The defaults describe an empty range: the upper end lies below the lower one, so Count gives
    // 0 and ForEach visits nothing.
    int x0 = 0;
    int y0 = 0;
    int z0 = 0;
    int x1 = -1;
    int y1 = -1;
    int z1 = -1;

    // As a double: the span of a box without bounds does not fit an integer product.
    double Count() const {
        // Both ends are included, hence the + 1: x 0..1, y 0..0, z 3..5 is 2 * 1 * 3 = 6 cells.
        return static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) *
               static_cast<double>(z1 - z0 + 1);
    }
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y) {
                for (int z = z0; z <= z1; ++z) {
                    visit(x, y, z);
                }
            }
        }
    }
    // Lets RefreshBroadphase leave scenery alone when it moved without changing cells.
    bool operator==(const CellRange&) const = default;
};

// One collider slot. Slots are reused, so `alive` and `generation` decide whether an id still
// refers to the collider in it.
struct PhysicsWorld::Collider {
    ColliderShape shape;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    bool alive = false;
    bool large = false; // a mover spanning too many cells this step; tested against everything
    std::uint64_t userId = 0;
    // Set only while the body is alive: UpdateBodyOffset clears a stale id and RemoveBody detaches
    // its colliders. MoveBodies indexes the bodies with it unchecked.
    BodyId body;
    // The pose relative to the body, from which MoveBodies and SetBodyPose rebuild the world pose.
    Vector3 bodyLocalPosition;
    Quaternion bodyLocalRotation;
    // Held by pointer so that the callback's address survives the move to the retired list while a
    // delivery still uses it.
    std::unique_ptr<TriggerCallback> callback;
    // Derived from shape and pose by UpdatePlacement, as are the bounds; both are out of date if a
    // field they come from is written without it.
    WorldShape placed;
    Aabb bounds;
    // Goes up on removal and is kept when the slot is reused, which makes ids of the former
    // collider fail in Find.
    std::uint32_t generation = 0;
};

// One body slot, reused like collider slots. A body does not list its colliders; they are found by
// searching the movers for its id.
struct PhysicsWorld::Body {
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
    // Meaningful only while hasMoveTarget is set.
    Vector3 moveTarget;
    bool hasMoveTarget = false;
    bool alive = false;
    std::uint64_t userId = 0;
    std::uint32_t generation = 0;
};

// One trigger event waiting for delivery, with `a` the lower slot. The ids and user ids are
// copies, so a Leave still names both sides after a callback has removed one of them.
struct PhysicsWorld::PendingEvent {
    TriggerPhase phase;
    ColliderId a;
    ColliderId b;
    std::uint64_t userA;
    std::uint64_t userB;
};

// What the grid needs of a collider, packed so rejecting a candidate pair stays in cache.
struct PhysicsWorld::CellEntry {
    // Kept beside the bucket because several cells can fall into one bucket.
    int x;
    int y;
    int z;
    std::uint32_t index;
    // Pushed as 0 and filled in once the number of buckets is known.
    std::uint32_t bucket;
    std::uint32_t body; // body slot, or none
    std::uint8_t layer;
    bool trigger;
};

// Where the broadphase keeps a collider, beside the colliders so that the passes over them do not
// carry it. The slot is its place in the movers or the large scenery; the layer and trigger flag
// are the scenery's as binned.
struct PhysicsWorld::Filing {
    // Nowhere is a removed collider or a disabled one without a body. Mover is anything attached
    // to a body, even when disabled; the other two hold enabled scenery.
    enum class Place : std::uint8_t { Nowhere, Mover, Cells, LargeScenery };
    Place place = Place::Nowhere;
    std::uint8_t layer = 0;
    bool trigger = false;
    std::uint32_t slot = 0;
    // Describes the filing only while the place is Cells; Unbin needs exactly the range that Bin
    // used.
    CellRange cells; // the scenery cells it is binned in
};

// What the pairing needs of a piece of scenery, kept in its cells so rejecting it stays in cache.
struct PhysicsWorld::SceneryEntry {
    // The layer and trigger flag below are copies, so a change to either has to go through
    // RefileScenery.
    std::uint32_t index;
    std::uint8_t layer;
    bool trigger;
};

// Marks a stretch of code that may run trigger callbacks; retired callbacks are freed only when
// the outermost one ends.
class PhysicsWorld::DeliveryScope {
public:
    // Scopes nest when a callback changes the world and that change delivers further events, hence
    // a depth and not a flag.
    explicit DeliveryScope(PhysicsWorld& world) : m_world(world) { ++m_world.m_deliveryDepth; }
    ~DeliveryScope() {
        if (--m_world.m_deliveryDepth == 0) {
            m_world.m_retiredCallbacks.clear();
        }
    }
    // A copy would lower the depth a second time and free callbacks that are still running.
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    PhysicsWorld& m_world;
};

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : m_settings(settings) {
    // Each cell coordinate is a division by this size.
    assert(m_settings.cellSize > 0.0f);
    // All bits set: every layer interacts with every other until SetLayerCollision says otherwise.
    std::fill(std::begin(m_layerMatrix), std::end(m_layerMatrix), 0xFFFFFFFFu);
}

// Defined here because the nested types are complete only in this file, and destroying their
// containers needs them complete.
PhysicsWorld::~PhysicsWorld() = default;

// Goes through the const version so that the rule for a valid id is written once.
PhysicsWorld::Collider* PhysicsWorld::Find(ColliderId id) {
    return const_cast<Collider*>(std::as_const(*this).Find(id));
}
// Null for an index out of range, a removed collider or a reused slot. If slot 4 was handed out
// with generation 0 and then removed, the id {4, 0} no longer matches its generation 1.
const PhysicsWorld::Collider* PhysicsWorld::Find(ColliderId id) const {
    if (id.index >= m_colliders.size()) {
        return nullptr;
    }
    const Collider& c = m_colliders[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}
PhysicsWorld::Body* PhysicsWorld::Find(BodyId id) {
    return const_cast<Body*>(std::as_const(*this).Find(id));
}
const PhysicsWorld::Body* PhysicsWorld::Find(BodyId id) const {
    if (id.index >= m_bodies.size()) {
        return nullptr;
    }
    const Body& b = m_bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return Find(id) != nullptr;
}
bool PhysicsWorld::IsValid(BodyId id) const {
    return Find(id) != nullptr;
}

// Does not touch the filing. Movers need nothing more, as FindPairs bins them from their bounds,
// but for scenery RefreshBroadphase must follow.
void PhysicsWorld::UpdatePlacement(Collider& c) {
    c.placed = WorldShape::Place(c.shape, c.position, c.rotation, c.scale);
    c.bounds = c.placed.Bounds();
}

// Records where the collider sits relative to its body, to be called whenever its own pose or its
// body changes.
void PhysicsWorld::UpdateBodyOffset(Collider& c) {
    if (const Body* body = Find(c.body)) {
        // Undoes the body's pose, so that body position + body rotation * offset gives the
        // collider's position back. With an unrotated body at (10, 0, 0), a collider at (12, 1, 0)
        // gets the offset (2, 1, 0).
        const Quaternion inverse = body->rotation.Inverse();
        c.bodyLocalPosition = inverse * (c.position - body->position);
        c.bodyLocalRotation = inverse * c.rotation;
    } else {
        // A body id that no longer resolves is dropped, so the collider is filed as scenery and a
        // set id can be relied on elsewhere.
        c.body = {};
    }
}

// Takes the most recently freed slot if there is one and fills in all that the previous collider
// left behind, except the generation.
ColliderId PhysicsWorld::AddCollider(ColliderDesc desc) {
    assert(desc.layer >= 0 && desc.layer < kLayerCount);
    std::uint32_t index;
    if (!m_freeColliders.empty()) {
        index = m_freeColliders.back();
        m_freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_colliders.size());
        m_colliders.emplace_back();
        // The filing shares the colliders' index, so the two arrays must grow together.
        m_filing.emplace_back();
    }
    Collider& c = m_colliders[index];
    c.shape = desc.shape;
    c.position = desc.position;
    c.rotation = desc.rotation;
    c.scale = desc.scale;
    c.layer = desc.layer;
    c.isTrigger = desc.isTrigger;
    c.enabled = desc.enabled;
    c.alive = true;
    c.large = false;
    c.userId = desc.userId;
    c.body = desc.body;
    // An empty function is stored as null, which Deliver skips.
    c.callback =
        desc.onTrigger ? std::make_unique<TriggerCallback>(std::move(desc.onTrigger)) : nullptr;
    UpdatePlacement(c);
    UpdateBodyOffset(c);
    // Last, because the choice of place reads the bounds and the body id that the two calls above
    // settle.
    RefreshBroadphase(index);
    ++m_colliderCount;
    return {index, c.generation};
}

// Takes the collider out of the world first and tells its partners afterwards, so that callbacks
// already see it gone. A stale id is ignored.
void PhysicsWorld::RemoveCollider(ColliderId id) {
    Collider* c = Find(id);
    if (!c) {
        return;
    }
    // Opened before the callback is retired: it keeps the callback alive for the Leave events
    // below, and for any outer delivery that is running it.
    DeliveryScope scope(*this);
    const TriggerCallback* callback = c->callback.get();
    if (c->callback) {
        m_retiredCallbacks.push_back(std::move(c->callback));
    }
    // Saved now because the slot is free before the events go out, and a callback that adds a
    // collider may take it.
    const std::uint64_t userId = c->userId;
    // RefreshBroadphase files a collider that is not alive nowhere, which takes it out of its
    // cells or list.
    c->alive = false;
    RefreshBroadphase(id.index);
    ++c->generation;
    m_freeColliders.push_back(id.index);
    --m_colliderCount;
    EndPairsOf(id, userId, callback);
}

// Ends the current pairs of one collider and sends Leave to both sides. The caller passes the user
// id and callback because the collider may already be gone, and holds a DeliveryScope so that the
// callback outlives the loop.
void PhysicsWorld::EndPairsOf(ColliderId self, std::uint64_t selfUserId,
                              const TriggerCallback* selfCallback) {
    // Partners come out in ascending slot order, as the keys are sorted.
    std::vector<ColliderId> partners;
    // All pairs are erased before the first callback runs: a callback may change the pair list
    // itself, and one that asks for the same pairs to end finds none, so no Leave is sent twice.
    std::erase_if(m_pairs, [&](std::uint64_t key) {
        const std::uint32_t low = PairLow(key);
        const std::uint32_t high = PairHigh(key);
        if (low != self.index && high != self.index) {
            return false;
        }
        const std::uint32_t other = low == self.index ? high : low;
        // The generation is noted now, so a partner removed by a callback during the loop below is
        // recognised as gone.
        partners.push_back({other, m_colliders[other].generation});
        return true;
    });
    for (const ColliderId partner : partners) {
        const Collider* p = Find(partner);
        // A partner that is already gone still produces a Leave for this collider, with 0 as the
        // partner's user id.
        const std::uint64_t partnerUserId = p ? p->userId : 0;
        const TriggerEvent toSelf{TriggerPhase::Leave, self, partner, selfUserId, partnerUserId};
        const TriggerEvent toPartner{TriggerPhase::Leave, partner, self, partnerUserId, selfUserId};
        // The lower slot hears first, the same order as in UpdateTriggers.
        if (partner.index < self.index) {
            if (p) {
                Deliver(p->callback.get(), toPartner);
            }
            Deliver(selfCallback, toSelf);
        } else {
            Deliver(selfCallback, toSelf);
            // Looked up again because the callback just run may have removed the partner.
            if (const Collider* q = Find(partner)) {
                Deliver(q->callback.get(), toPartner);
            }
        }
    }
}

// Runs one callback and logs what it throws, so that one failing listener neither stops the
// remaining events nor leaves m_stepping set.
void PhysicsWorld::Deliver(const TriggerCallback* callback, const TriggerEvent& event) {
    if (!callback || !*callback) {
        return;
    }
    // A callback may replace itself or remove its own collider; the scope keeps the function
    // object alive until it has returned.
    DeliveryScope scope(*this);
    try {
        (*callback)(event);
    } catch (const std::exception& e) {
        Log::Error(std::string("Trigger callback threw: ") + e.what());
    } catch (...) {
        Log::Error("Trigger callback threw an unknown exception");
    }
}

// For a collider on a body, the new pose also becomes its new place on the body.
void PhysicsWorld::SetColliderPose(ColliderId id, Vector3 position, Quaternion rotation,
                                   Vector3 scale) {
    if (Collider* c = Find(id)) {
        c->position = position;
        c->rotation = rotation;
        c->scale = scale;
        UpdatePlacement(*c);
        // Without this the next MoveBodies would rebuild the pose from the old offset and undo the
        // change.
        UpdateBodyOffset(*c);
        RefreshBroadphase(id.index);
    }
}

void PhysicsWorld::SetColliderShape(ColliderId id, const ColliderShape& shape) {
    if (Collider* c = Find(id)) {
        c->shape = shape;
        UpdatePlacement(*c);
        RefreshBroadphase(id.index);
    }
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    assert(layer >= 0 && layer < kLayerCount);
    if (Collider* c = Find(id)) {
        c->layer = layer;
        // Scenery cells carry a copy of the layer. Existing pairs are not touched here; the next
        // UpdateTriggers ends those that no longer qualify.
        RefileScenery(id.index);
    }
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
    if (Collider* c = Find(id)) {
        c->isTrigger = isTrigger;
        RefileScenery(id.index);
    }
}

// Disabling sends Leave for the current pairs at once, whereas enabling sends nothing until
// UpdateTriggers finds the overlaps.
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    Collider* c = Find(id);
    if (!c || c->enabled == enabled) {
        return;
    }
    c->enabled = enabled;
    // A collider on a body stays among the movers either way, and FindPairs and the queries skip
    // it there while it is disabled.
    RefreshBroadphase(id.index);
    if (!enabled) {
        // The callback pointer handed over must stay valid even if a callback removes this
        // collider midway.
        DeliveryScope scope(*this);
        EndPairsOf(id, c->userId, c->callback.get());
    }
}

void PhysicsWorld::SetTriggerCallback(ColliderId id, TriggerCallback callback) {
    Collider* c = Find(id);
    if (!c) {
        return;
    }
    // During a delivery the old callback may be the one running, so it is retired; outside one,
    // the assignment below frees it at once.
    if (c->callback && m_deliveryDepth > 0) {
        m_retiredCallbacks.push_back(std::move(c->callback));
    }
    c->callback = callback ? std::make_unique<TriggerCallback>(std::move(callback)) : nullptr;
}

// An unset or stale body turns the collider into scenery at its present pose; a live one makes it
// a mover.
void PhysicsWorld::SetColliderBody(ColliderId id, BodyId body) {
    if (Collider* c = Find(id)) {
        c->body = body;
        UpdateBodyOffset(*c);
        RefreshBroadphase(id.index);
    }
}

// Like the getters that follow, returns a default for a stale id. Layer and UserId give 0, which a
// live collider can have too, so IsValid is what tells the cases apart.
Vector3 PhysicsWorld::ColliderPosition(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->position : Vector3{};
}
Quaternion PhysicsWorld::ColliderRotation(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->rotation : Quaternion{};
}
const ColliderShape& PhysicsWorld::Shape(ColliderId id) const {
    // The function returns a reference, so the fallback has to outlive the call.
    static const ColliderShape none;
    const Collider* c = Find(id);
    return c ? c->shape : none;
}
WorldShape PhysicsWorld::PlacedShape(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->placed : WorldShape{};
}
int PhysicsWorld::Layer(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->layer : 0;
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Collider* c = Find(id);
    return c && c->isTrigger;
}
bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Collider* c = Find(id);
    return c && c->enabled;
}
std::uint64_t PhysicsWorld::UserId(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->userId : 0;
}
BodyId PhysicsWorld::AttachedBody(ColliderId id) const {
    const Collider* c = Find(id);
    return c ? c->body : BodyId{};
}

// A new body has no colliders; they are attached through ColliderDesc::body or SetColliderBody.
BodyId PhysicsWorld::AddBody(Vector3 position, Quaternion rotation, std::uint64_t userId) {
    std::uint32_t index;
    if (!m_freeBodies.empty()) {
        index = m_freeBodies.back();
        m_freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_bodies.size());
        m_bodies.emplace_back();
    }
    Body& b = m_bodies[index];
    b.position = position;
    b.rotation = rotation;
    // A reused slot still holds the former body's motion, which would carry the new one off on its
    // first step.
    b.velocity = {};
    b.hasMoveTarget = false;
    b.alive = true;
    b.userId = userId;
    return {index, b.generation};
}

// The body's colliders stay in the world as scenery where they are, and their pairs are sorted out
// by the next UpdateTriggers.
void PhysicsWorld::RemoveBody(BodyId id) {
    Body* b = Find(id);
    if (!b) {
        return;
    }
    b->alive = false;
    ++b->generation;
    m_freeBodies.push_back(id.index);
    // A copy: each detached collider leaves the movers.
    const std::vector<std::uint32_t> movers = m_movers;
    // Refreshing a detached collider reorders m_movers, which would make a loop over the list
    // itself skip entries.
    for (const std::uint32_t index : movers) {
        Collider& c = m_colliders[index];
        if (c.body == id) {
            c.body = {};
            RefreshBroadphase(index);
        }
    }
}

void PhysicsWorld::SetBodyVelocity(BodyId id, Vector3 velocity) {
    if (Body* b = Find(id)) {
        b->velocity = velocity;
    }
}
Vector3 PhysicsWorld::BodyVelocity(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->velocity : Vector3{};
}
// Takes effect in the next MoveBodies, where it replaces the velocity for that one step. A later
// call before then overwrites the target.
void PhysicsWorld::MovePosition(BodyId id, Vector3 target) {
    if (Body* b = Find(id)) {
        b->moveTarget = target;
        b->hasMoveTarget = true;
    }
}

// Places the body and its colliders at once, so queries see the new pose without waiting for a
// step. No refiling is needed, since movers are not filed by position.
void PhysicsWorld::SetBodyPose(BodyId id, Vector3 position, Quaternion rotation) {
    Body* b = Find(id);
    if (!b) {
        return;
    }
    b->position = position;
    b->rotation = rotation;
    // A target set earlier would otherwise pull the body away again on the next step.
    b->hasMoveTarget = false;
    for (const std::uint32_t index : m_movers) {
        Collider& c = m_colliders[index];
        if (c.body == id) {
            c.position = position + rotation * c.bodyLocalPosition;
            c.rotation = rotation * c.bodyLocalRotation;
            UpdatePlacement(c);
        }
    }
}

Vector3 PhysicsWorld::BodyPosition(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->position : Vector3{};
}
Quaternion PhysicsWorld::BodyRotation(BodyId id) const {
    const Body* b = Find(id);
    return b ? b->rotation : Quaternion{};
}

// Writes both rows, because GetLayerCollision reads just the first layer's. Separating layers 3
// and 5 clears bit 5 in row 3 and bit 3 in row 5.
void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool interact) {
    assert(layerA >= 0 && layerA < kLayerCount && layerB >= 0 && layerB < kLayerCount);
    if (interact) {
        m_layerMatrix[layerA] |= 1u << layerB;
        m_layerMatrix[layerB] |= 1u << layerA;
    } else {
        m_layerMatrix[layerA] &= ~(1u << layerB);
        m_layerMatrix[layerB] &= ~(1u << layerA);
    }
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    // Also keeps the shift below within the width of a row.
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        return false;
    }
    return (m_layerMatrix[layerA] & (1u << layerB)) != 0;
}

// The filter for the passes over large colliders, which have no cell entries to read layer and
// trigger flag from.
bool PhysicsWorld::CanPair(const Collider& a, const Collider& b) const {
    const std::uint32_t bodyA = a.body.IsSet() ? a.body.index : kNoBody;
    const std::uint32_t bodyB = b.body.IsSet() ? b.body.index : kNoBody;
    return Reports(a.isTrigger, bodyA, b.isTrigger, bodyB) && GetLayerCollision(a.layer, b.layer);
}

// Adds the pair if the shapes really overlap. Callers have already checked layers and trigger
// flags; `cell` is null when a pair can come up just once and needs no owner cell.
void PhysicsWorld::TryPair(std::uint32_t a, std::uint32_t b, const int* cell) {
    const Collider& ca = m_colliders[a];
    const Collider& cb = m_colliders[b];
    if (!ca.bounds.Overlaps(cb.bounds)) {
        return;
    }
    if (cell) {
        // A pair sharing several cells is tested only in the cell holding the low corner of
        // the overlap of their bounds.
        const float s = m_settings.cellSize;
        // With a cell size of 2 and an overlap starting at x = 3.5, only cell 1 on x goes on, even
        // if both colliders also share cell 2. That corner lies inside both bounds, so both are
        // binned in its cell and the pair is not lost. Without this check the pair would be listed
        // once per shared cell.
        if (CellCoord(std::max(ca.bounds.min.x, cb.bounds.min.x), s) != cell[0] ||
            CellCoord(std::max(ca.bounds.min.y, cb.bounds.min.y), s) != cell[1] ||
            CellCoord(std::max(ca.bounds.min.z, cb.bounds.min.z), s) != cell[2]) {
            return;
        }
    }
    if (PhysicsGeometry::Overlap(ca.placed, cb.placed)) {
        m_newPairs.push_back(PairKey(a, b));
    }
}

// With a cell size of 2, bounds from 1 to 4.5 on an axis cover cells 0 to 2.
PhysicsWorld::CellRange PhysicsWorld::CellsOf(const Aabb& bounds) const {
    const float s = m_settings.cellSize;
    return {CellCoord(bounds.min.x, s), CellCoord(bounds.min.y, s), CellCoord(bounds.min.z, s),
            CellCoord(bounds.max.x, s), CellCoord(bounds.max.y, s), CellCoord(bounds.max.z, s)};
}

// Moves a collider to the place its present state calls for and does nothing if it is there
// already, so it may be called after any change.
void PhysicsWorld::RefreshBroadphase(std::uint32_t index) {
    const Collider& c = m_colliders[index];
    Filing& f = m_filing[index];
    using Place = Filing::Place;
    Place wanted = Place::Nowhere;
    CellRange cells;
    // The body decides before the enabled flag does, so a disabled collider on a body still
    // follows it.
    if (c.alive && c.body.IsSet()) {
        wanted = Place::Mover;
    } else if (c.alive && c.enabled) {
        cells = CellsOf(c.bounds);
        wanted =
            cells.Count() > m_settings.maxCellsPerCollider ? Place::LargeScenery : Place::Cells;
    }
    // Movers and large scenery are listed without their position, so being in the right list is
    // enough; binned scenery must also cover the same cells.
    if (wanted == f.place && (wanted != Place::Cells || cells == f.cells)) {
        return;
    }
    // The old place goes first: Unbin walks f.cells, which the second switch overwrites.
    switch (f.place) {
    case Place::Mover:
        RemoveMover(index);
        break;
    case Place::Cells:
        Unbin(index);
        break;
    case Place::LargeScenery:
        Unlist(m_largeScenery, index);
        break;
    case Place::Nowhere:
        break;
    }
    f.place = wanted;
    // The flag belongs to movers. Left set on scenery, it would make FindPairs skip the collider
    // as a large mover that has had its turn.
    m_colliders[index].large = false;
    switch (wanted) {
    case Place::Mover:
        AddMover(index);
        break;
    case Place::Cells:
        f.cells = cells;
        Bin(index);
        break;
    case Place::LargeScenery:
        f.slot = static_cast<std::uint32_t>(m_largeScenery.size());
        m_largeScenery.push_back(index);
        break;
    case Place::Nowhere:
        break;
    }
}

// The cells stay the same and only the copies in them are renewed. Movers and large scenery are
// read straight from the collider, so they need nothing.
void PhysicsWorld::RefileScenery(std::uint32_t index) {
    if (m_filing[index].place == Filing::Place::Cells) {
        Unbin(index);
        Bin(index);
    }
}

// Expects f.cells to be set, and brings the filing's copies of layer and trigger flag up to date
// on the way.
void PhysicsWorld::Bin(std::uint32_t index) {
    const Collider& c = m_colliders[index];
    Filing& f = m_filing[index];
    f.layer = static_cast<std::uint8_t>(c.layer);
    f.trigger = c.isTrigger;
    const SceneryEntry entry{index, f.layer, f.trigger};
    f.cells.ForEach(
        [&](int x, int y, int z) { m_sceneryCells[CellKey(x, y, z)].push_back(entry); });
}

void PhysicsWorld::Unbin(std::uint32_t index) {
    m_filing[index].cells.ForEach([&](int x, int y, int z) {
        const auto cell = m_sceneryCells.find(CellKey(x, y, z));
        assert(cell != m_sceneryCells.end());
        std::vector<SceneryEntry>& list = cell->second;
        // The gap is filled with the last entry, so a cell keeps no order; pairs and candidates
        // are sorted later on.
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const SceneryEntry& e) { return e.index == index; });
        assert(found != list.end());
        *found = list.back();
        list.pop_back();
        if (list.empty()) {
            // Dropping empty cells keeps the map from growing along the path of scenery that gets
            // moved about.
            m_sceneryCells.erase(cell);
        }
    });
}

void PhysicsWorld::AddMover(std::uint32_t index) {
    m_filing[index].slot = static_cast<std::uint32_t>(m_movers.size());
    m_movers.push_back(index);
    m_moversInOrder = false;
}

// Constant-time removal: the last entry takes the freed place and its slot is corrected. Removing
// 4 from [4, 9, 7] leaves [7, 9], with 7 now in slot 0. The list must be the one that the
// collider's filing refers to.
void PhysicsWorld::Unlist(std::vector<std::uint32_t>& list, std::uint32_t index) {
    const std::uint32_t slot = m_filing[index].slot;
    const std::uint32_t last = list.back();
    list[slot] = last;
    m_filing[last].slot = slot;
    list.pop_back();
}

void PhysicsWorld::RemoveMover(std::uint32_t index) {
    Unlist(m_movers, index);
    // The swap in Unlist breaks the ascending order.
    m_moversInOrder = false;
}

// Ascending slots let the passes walk the colliders forward in memory.
void PhysicsWorld::OrderMovers() {
    if (m_moversInOrder) {
        return;
    }
    std::sort(m_movers.begin(), m_movers.end());
    for (std::uint32_t slot = 0; slot < m_movers.size(); ++slot) {
        // Unlist finds entries by slot, so each one must be renumbered after the sort.
        m_filing[m_movers[slot]].slot = slot;
    }
    m_moversInOrder = true;
}

// Fills m_newPairs with the sorted keys of all overlaps that report. Entries are filtered by
// trigger, body and layer first, and only the pairs left go to TryPair.
void PhysicsWorld::FindPairs() {
    OrderMovers();
    m_newPairs.clear();
    m_cells.clear();
    m_large.clear();
    // Only what moves is binned here; the scenery waits in its cells. Two pieces of scenery
    // never report, so every pair has a mover in it. When a good share of the colliders move,
    // though, sorting the scenery's cells in with theirs costs less than looking up each of
    // their cells in the scenery's.
    const bool withScenery = m_movers.size() * 4 >= m_colliderCount;
    // With 100 colliders, 25 movers are enough to take this route and 24 are not. Both routes lead
    // to the same pairs.
    if (withScenery) {
        for (std::uint32_t i = 0; i < m_filing.size(); ++i) {
            const Filing& f = m_filing[i];
            if (f.place == Filing::Place::Cells) {
                f.cells.ForEach([&](int x, int y, int z) {
                    m_cells.push_back({x, y, z, i, 0, kNoBody, f.layer, f.trigger});
                });
            }
        }
    }
    for (const std::uint32_t i : m_movers) {
        Collider& c = m_colliders[i];
        // Decided anew each step, since a mover's bounds change with its pose.
        c.large = false;
        if (!c.enabled) {
            continue;
        }
        const CellRange cells = CellsOf(c.bounds);
        if (cells.Count() > m_settings.maxCellsPerCollider) {
            c.large = true;
            m_large.push_back(i);
            continue;
        }
        const std::uint32_t body = c.body.index;
        const auto layer = static_cast<std::uint8_t>(c.layer);
        cells.ForEach([&](int x, int y, int z) {
            m_cells.push_back({x, y, z, i, 0, body, layer, c.isTrigger});
            if (withScenery) {
                // The scenery is already among the entries here; looking it up as well would list
                // its pairs twice.
                return;
            }
            const auto scenery = m_sceneryCells.find(CellKey(x, y, z));
            if (scenery == m_sceneryCells.end()) {
                return;
            }
            const int cell[3] = {x, y, z};
            for (const SceneryEntry& other : scenery->second) {
                if (Reports(c.isTrigger, body, other.trigger, kNoBody) &&
                    GetLayerCollision(layer, other.layer)) {
                    TryPair(std::min(i, other.index), std::max(i, other.index), cell);
                }
            }
        });
    }

    // Counting sort of the cell entries into hash buckets: linear in the number of entries.
    std::uint32_t bucketCount = 64;
    // At least twice as many buckets as entries keeps them short, and a power of two lets a mask
    // replace the modulo: 100 entries go from 64 over 128 to 256 buckets.
    while (bucketCount < m_cells.size() * 2) {
        bucketCount *= 2;
    }
    m_bucketStart.assign(bucketCount + 1, 0);
    for (CellEntry& e : m_cells) {
        e.bucket = CellHash(e.x, e.y, e.z) & (bucketCount - 1);
        // Counted one place higher, so that the running sum below yields where each bucket starts
        // and not where it ends.
        ++m_bucketStart[e.bucket + 1];
    }
    // Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: the third bucket starts
    // at 2.
    for (std::uint32_t b = 0; b < bucketCount; ++b) {
        m_bucketStart[b + 1] += m_bucketStart[b];
    }
    m_sortedCells.resize(m_cells.size());
    for (const CellEntry& e : m_cells) {
        m_sortedCells[m_bucketStart[e.bucket]++] = e;
    }
    // Each bucket's start was advanced to its end; walk the sorted entries by runs instead.
    std::size_t runStart = 0;
    while (runStart < m_sortedCells.size()) {
        std::size_t runEnd = runStart + 1;
        while (runEnd < m_sortedCells.size() &&
               m_sortedCells[runEnd].bucket == m_sortedCells[runStart].bucket) {
            ++runEnd;
        }
        for (std::size_t p = runStart; p < runEnd; ++p) {
            if (p + kPrefetchDistance < m_sortedCells.size()) {
                // The bounds are what TryPair reads first.
                __builtin_prefetch(&m_colliders[m_sortedCells[p + kPrefetchDistance].index].bounds);
            }
            const CellEntry& ep = m_sortedCells[p];
            const int cell[3] = {ep.x, ep.y, ep.z};
            // Starting after p meets every two entries of a bucket once.
            for (std::size_t q = p + 1; q < runEnd; ++q) {
                const CellEntry& eq = m_sortedCells[q];
                if (!Reports(ep.trigger, ep.body, eq.trigger, eq.body) ||
                    !GetLayerCollision(ep.layer, eq.layer)) {
                    continue;
                }
                // The bucket may mix cells, and one collider can be in it through two of its own
                // cells. Requiring equal coordinates also keeps a collider from being paired with
                // itself.
                if (eq.x == ep.x && eq.y == ep.y && eq.z == ep.z) {
                    TryPair(std::min(ep.index, eq.index), std::max(ep.index, eq.index), cell);
                }
            }
        }
        runStart = runEnd;
    }

    // A large mover against everything (another large mover only once)...
    for (const std::uint32_t l : m_large) {
        for (std::uint32_t j = 0; j < m_colliders.size(); ++j) {
            const Collider& c = m_colliders[j];
            // Removed colliders stay in the array, hence the alive test. Of two large movers, the
            // one with the lower slot has already tested the pair in its own turn.
            if (j == l || !c.alive || !c.enabled || (c.large && j < l) ||
                !CanPair(m_colliders[l], c)) {
                continue;
            }
            TryPair(std::min(l, j), std::max(l, j), nullptr);
        }
    }
    // ...and large scenery against the other movers.
    for (const std::uint32_t l : m_largeScenery) {
        for (const std::uint32_t j : m_movers) {
            const Collider& c = m_colliders[j];
            // Large movers have met the large scenery in the loop above.
            if (!c.enabled || c.large || !CanPair(m_colliders[l], c)) {
                continue;
            }
            TryPair(std::min(l, j), std::max(l, j), nullptr);
        }
    }
    // UpdateTriggers merges this list with the previous one, and PairActive searches it by
    // halving.
    std::sort(m_newPairs.begin(), m_newPairs.end());
}

// Collects the slots worth testing for a query, ascending and without repeats; dead ends are left
// to the caller's own tests. Returns false, with `out` empty, if going through all colliders is
// cheaper: with 1000 colliders, 31 cells are looked up (31 * 32 = 992) and 32 are not.
bool PhysicsWorld::Candidates(const Aabb& bounds, std::vector<std::uint32_t>& out) const {
    out.clear();
    const CellRange cells = CellsOf(bounds);
    // A cell costs a hash lookup and the candidates a sort: the cells pay only when they are
    // few against the colliders tested otherwise.
    if (!(cells.Count() * 32.0 <= static_cast<double>(m_colliders.size()))) {
        return false;
    }
    // New entries start at 0, which is not used as a query number, so they count as unseen.
    if (m_seenBy.size() < m_colliders.size()) {
        m_seenBy.resize(m_colliders.size(), 0);
    }
    // Raising the number makes all earlier marks stale without clearing them. When it wraps to 0
    // the marks are wiped, or old ones could match again.
    if (++m_queryNumber == 0) {
        std::fill(m_seenBy.begin(), m_seenBy.end(), 0);
        m_queryNumber = 1;
    }
    cells.ForEach([&](int x, int y, int z) {
        const auto scenery = m_sceneryCells.find(CellKey(x, y, z));
        if (scenery == m_sceneryCells.end()) {
            return;
        }
        for (const SceneryEntry& entry : scenery->second) {
            // Scenery that spans several of the cells is taken once.
            if (m_seenBy[entry.index] != m_queryNumber) {
                m_seenBy[entry.index] = m_queryNumber;
                out.push_back(entry.index);
            }
        }
    });
    // Movers and large scenery have no cells here, so all of them are candidates. A collider is
    // filed in one place, so nothing is added twice.
    out.insert(out.end(), m_movers.begin(), m_movers.end());
    out.insert(out.end(), m_largeScenery.begin(), m_largeScenery.end());
    // The same ascending order as a loop over all colliders, so results do not depend on which way
    // was taken.
    std::sort(out.begin(), out.end());
    return true;
}

// Visits slots in ascending order. The full loop includes removed and disabled colliders, so the
// visitor has to check with Accepts. `scratch` is overwritten, so a visitor must not start a query
// that uses the same one.
template <typename Visit>
void PhysicsWorld::ForEachCandidate(const Aabb& bounds, std::vector<std::uint32_t>& scratch,
                                    Visit&& visit) const {
    if (Candidates(bounds, scratch)) {
        for (const std::uint32_t i : scratch) {
            visit(i);
        }
        return;
    }
    for (std::uint32_t i = 0; i < m_colliders.size(); ++i) {
        visit(i);
    }
}

// Relies on m_pairs being sorted, which EndPairsOf preserves, as erasing keeps the order.
bool PhysicsWorld::PairActive(std::uint32_t a, std::uint32_t b) const {
    return std::binary_search(m_pairs.begin(), m_pairs.end(), PairKey(a, b));
}

// Moves first, so the overlaps are those of the new poses.
void PhysicsWorld::Step(float fixedDelta) {
    MoveBodies(fixedDelta);
    UpdateTriggers();
}

// Advances each body and then places its colliders, without sending any events. Not to be called
// from a trigger callback.
void PhysicsWorld::MoveBodies(float fixedDelta) {
    assert(!m_stepping && "bodies moved from a trigger callback");
    OrderMovers();
    for (Body& b : m_bodies) {
        if (!b.alive) {
            continue;
        }
        // A pending target is reached in one step whatever the distance. Otherwise a velocity of 3
        // along z with a step of 0.02 adds 0.06 to z.
        b.position = b.hasMoveTarget ? b.moveTarget : b.position + b.velocity * fixedDelta;
        b.hasMoveTarget = false;
    }
    for (std::size_t k = 0; k < m_movers.size(); ++k) {
        if (k + kPrefetchDistance < m_movers.size()) {
            PrefetchForWrite(m_colliders[m_movers[k + kPrefetchDistance]]);
        }
        Collider& c = m_colliders[m_movers[k]];
        // No validity test is needed: a mover's body id is cleared when the body is removed.
        const Body& b = m_bodies[c.body.index];
        // Rebuilt from the stored offset each step and not accumulated, so rounding does not make
        // colliders drift off their body.
        c.position = b.position + b.rotation * c.bodyLocalPosition;
        c.rotation = b.rotation * c.bodyLocalRotation;
        UpdatePlacement(c);
    }
}

void PhysicsWorld::UpdateTriggers() {
    assert(!m_stepping && "Step called from a trigger callback");
    // Lets the asserts catch a callback that tries to step the world, which would overwrite the
    // event list being walked.
    m_stepping = true;
    FindPairs();
    m_events.clear();
    // Ids and user ids are taken before any callback runs, while both slots still hold the
    // colliders that overlapped.
    auto add = [&](TriggerPhase phase, std::uint64_t key) {
        const Collider& a = m_colliders[PairLow(key)];
        const Collider& b = m_colliders[PairHigh(key)];
        m_events.push_back({phase,
                            {PairLow(key), a.generation},
                            {PairHigh(key), b.generation},
                            a.userId,
                            b.userId});
    };
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both sorted lists side by side. With old keys 10, 20 and new keys 20, 30 it yields
    // Leave for 10, Stay for 20 and Enter for 30.
    while (i < m_pairs.size() || j < m_newPairs.size()) {
        if (j == m_newPairs.size() || (i < m_pairs.size() && m_pairs[i] < m_newPairs[j])) {
            add(TriggerPhase::Leave, m_pairs[i++]);
        } else if (i == m_pairs.size() || m_newPairs[j] < m_pairs[i]) {
            add(TriggerPhase::Enter, m_newPairs[j++]);
        } else {
            add(TriggerPhase::Stay, m_newPairs[j++]);
            ++i;
        }
    }
    // Must precede the deliveries: callbacks that remove or disable a collider end pairs in
    // m_pairs, which therefore has to be the current list.
    m_pairs.swap(m_newPairs);

    DeliveryScope scope(*this);
    for (std::size_t e = 0; e < m_events.size(); ++e) {
        const PendingEvent ev = m_events[e];
        // A pair that is leaving is no longer in m_pairs, so testing it there would drop each
        // Leave.
        const bool needsPair = ev.phase != TriggerPhase::Leave;
        // An earlier callback may have ended this pair, and EndPairsOf has then sent its Leave; an
        // Enter or Stay after that would contradict it.
        if (needsPair && !PairActive(ev.a.index, ev.b.index)) {
            continue;
        }
        if (const Collider* a = Find(ev.a)) {
            Deliver(a->callback.get(), {ev.phase, ev.a, ev.b, ev.userA, ev.userB});
        }
        // The first side's callback may have ended the pair too.
        if (needsPair && !PairActive(ev.a.index, ev.b.index)) {
            continue;
        }
        if (const Collider* b = Find(ev.b)) {
            // Each side receives the event from its own point of view, with its own id first.
            Deliver(b->callback.get(), {ev.phase, ev.b, ev.a, ev.userB, ev.userA});
        }
    }
    m_stepping = false;
}

// The filter shared by all queries; triggers pass only on request.
bool PhysicsWorld::Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) const {
    return c.alive && c.enabled && mask.Contains(c.layer) &&
           (!c.isTrigger || triggers == QueryTriggers::Collide);
}

// Finds the nearest hit of a shape moved along a line. The const queries share m_queryCandidates,
// so they must not run at the same time on one world.
std::optional<RaycastHit> PhysicsWorld::Cast(const WorldShape& moving, Vector3 direction,
                                             float maxDistance, LayerMask mask,
                                             QueryTriggers triggers) const {
    const Vector3 dir = direction.Normalized();
    // Without a direction there is nothing to sweep. The negated comparison turns away a NaN
    // distance as well as a negative one.
    if (dir == Vector3{} || !(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    const Aabb swept = SweptBounds(moving, dir, maxDistance);
    std::optional<RaycastHit> best;
    ForEachCandidate(swept, m_queryCandidates, [&](std::uint32_t i) {
        const Collider& c = m_colliders[i];
        if (!Accepts(c, mask, triggers) || !swept.Overlaps(c.bounds)) {
            return;
        }
        // Each hit shortens the sweep for the colliders after it.
        const float limit = best ? best->distance : maxDistance;
        const PhysicsGeometry::SweepResult r = PhysicsGeometry::Sweep(moving, dir, limit, c.placed);
        // Strictly less, so of two equally distant colliders the one in the lower slot is kept.
        if (r.hit && (!best || r.distance < best->distance)) {
            best = RaycastHit{{i, c.generation}, c.userId, r.point, r.normal, r.distance};
        }
    });
    return best;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) const {
    // A ray is a sphere of radius 0: a segment with both ends at the origin.
    return Cast(WorldShape::Segment(origin, origin, 0.0f), direction, maxDistance, mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) const {
    // A negative radius counts as 0, which makes the cast a ray.
    return Cast(WorldShape::Segment(origin, origin, std::max(0.0f, radius)), direction, maxDistance,
                mask, triggers);
}

std::size_t PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     LayerMask mask, QueryTriggers triggers,
                                     std::vector<RaycastHit>& hits) const {
    hits.clear();
    const Vector3 dir = direction.Normalized();
    if (dir == Vector3{} || !(maxDistance >= 0.0f)) {
        return 0;
    }
    const WorldShape ray = WorldShape::Segment(origin, origin, 0.0f);
    const Aabb swept = SweptBounds(ray, dir, maxDistance);
    ForEachCandidate(swept, m_queryCandidates, [&](std::uint32_t i) {
        const Collider& c = m_colliders[i];
        if (!Accepts(c, mask, triggers) || !swept.Overlaps(c.bounds)) {
            return;
        }
        // Sweeps the full distance for each collider, since farther hits are wanted too.
        const PhysicsGeometry::SweepResult r =
            PhysicsGeometry::Sweep(ray, dir, maxDistance, c.placed);
        if (r.hit) {
            hits.push_back({{i, c.generation}, c.userId, r.point, r.normal, r.distance});
        }
    });
    // Stable, so hits at equal distance stay in slot order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits.size();
}

std::size_t PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                        QueryTriggers triggers,
                                        std::vector<ColliderId>& out) const {
    out.clear();
    const WorldShape sphere = WorldShape::Segment(center, center, std::max(0.0f, radius));
    const Aabb bounds = sphere.Bounds();
    ForEachCandidate(bounds, m_queryCandidates, [&](std::uint32_t i) {
        const Collider& c = m_colliders[i];
        if (Accepts(c, mask, triggers) && bounds.Overlaps(c.bounds) &&
            PhysicsGeometry::Overlap(sphere, c.placed)) {
            out.push_back({i, c.generation});
        }
    });
    return out.size();
}

// First pushes the capsule out of solids it starts in, then sweeps it along the wanted move and
// slides along what it hits. Returns the resulting position and changes nothing in the world.
CharacterMoveResult PhysicsWorld::MoveCharacter(const CharacterCapsule& capsule,
                                                Vector3 desiredDelta, LayerMask mask,
                                                ColliderId ignore) const {
    const float radius = std::max(0.0f, capsule.radius);
    // Half the length of the capsule's inner segment: height 2 and radius 0.5 give 0.5, so the
    // ends reach 1 above and below the centre. A height under two radii leaves a sphere.
    const float half = std::max(0.0f, capsule.height * 0.5f - radius);
    const float skin = m_settings.skinWidth;
    auto shapeAt = [&](Vector3 p) {
        return WorldShape::Segment(p - Vector3::Up() * half, p + Vector3::Up() * half, radius);
    };
    // The generation is compared too, so a stale `ignore` does not exempt whatever now uses that
    // slot.
    auto solid = [&](std::uint32_t i) {
        const Collider& c = m_colliders[i];
        return Accepts(c, mask, QueryTriggers::Ignore) &&
               !(ignore.index == i && ignore.generation == c.generation);
    };

    CharacterMoveResult result;
    Vector3 pos = capsule.position;

    // Out of anything the capsule starts inside, along the shortest way out. Slots in ascending
    // order, from the candidates around the capsule, looked up again whenever a push takes it
    // out of the area they were looked up for.
    const float margin = radius + skin;
    // A push out of one collider can lead into another, so it is tried up to three times.
    for (int pass = 0; pass < 3; ++pass) {
        bool pushed = false;
        Aabb area = Inflated(shapeAt(pos).Bounds(), margin);
        bool everyCollider = !Candidates(area, m_moveCandidates);
        std::size_t cursor = 0;
        std::uint32_t from = 0;
        while (true) {
            std::uint32_t i;
            if (everyCollider) {
                if (from >= m_colliders.size()) {
                    break;
                }
                i = from;
            } else {
                if (cursor >= m_moveCandidates.size()) {
                    break;
                }
                i = m_moveCandidates[cursor++];
            }
            // Remembers where to go on, in whichever of the two ways the next slot is found after
            // a push.
            from = i + 1;
            const Collider& c = m_colliders[i];
            // Built anew for each collider, because a push may just have moved the capsule.
            const WorldShape body = shapeAt(pos);
            if (!solid(i) || !body.Bounds().Overlaps(c.bounds)) {
                continue;
            }
            const PhysicsGeometry::Closest cl =
                PhysicsGeometry::SegmentToCore(body.p0, body.p1, c.placed);
            // Both shapes are cores with a radius around them: radii 0.5 and 1 with cores 1.2
            // apart overlap by 0.3.
            float depth = radius + c.placed.radius - cl.distance;
            if (depth <= 0.0f) {
                continue;
            }
            Vector3 n;
            // Points from the collider to the capsule. With the cores touching there is no such
            // direction, and the division would blow up, so the cases below choose one.
            if (cl.distance > 1e-6f) {
                n = (cl.onA - cl.onB) / cl.distance;
            } else if (c.placed.IsBox()) {
                // The core is inside the box: leave through the nearest face.
                const Vector3 local = c.placed.rotation.Inverse() * (cl.onA - c.placed.center);
                const float l[3] = {local.x, local.y, local.z};
                const float e[3] = {c.placed.halfExtents.x, c.placed.halfExtents.y,
                                    c.placed.halfExtents.z};
                int axis = 0;
                for (int k = 1; k < 3; ++k) {
                    // Looks for the smallest gap to a face: with half extents (1, 2, 3) and a
                    // local point (0.8, 0, 0) the gaps are 0.2, 2 and 3, so it leaves along +x by
                    // 0.2 plus the radius.
                    if (e[k] - std::fabs(l[k]) < e[axis] - std::fabs(l[axis])) {
                        axis = k;
                    }
                }
                Vector3 dir;
                (axis == 0 ? dir.x : axis == 1 ? dir.y : dir.z) = l[axis] >= 0.0f ? 1.0f : -1.0f;
                n = c.placed.rotation * dir;
                depth = e[axis] - std::fabs(l[axis]) + radius;
            } else {
                const Vector3 away = pos - (c.placed.p0 + c.placed.p1) * 0.5f;
                // For round shapes the way out is sideways from their middle, with no vertical
                // part; straight above or below it there is no sideways direction, so a fixed one
                // is used.
                n = Vector3{away.x, 0.0f, away.z}.Normalized();
                if (n == Vector3{}) {
                    n = Vector3::Forward();
                }
            }
            // The extra skin leaves a small gap, so that the next test does not find the same
            // contact again.
            pos += n * (depth + skin);
            pushed = true;
            result.collided = true;
            result.lastNormal = n;
            if (!everyCollider && !Contains(area, shapeAt(pos).Bounds())) {
                area = Inflated(shapeAt(pos).Bounds(), margin);
                everyCollider = !Candidates(area, m_moveCandidates);
                // Goes on with the first new candidate after the slot just handled, so earlier
                // ones are not repeated until the next pass. If the lookup declined, `from` serves
                // the same purpose.
                cursor = static_cast<std::size_t>(
                    std::lower_bound(m_moveCandidates.begin(), m_moveCandidates.end(), from) -
                    m_moveCandidates.begin());
            }
        }
        if (!pushed) {
            break;
        }
    }

    Vector3 remaining = desiredDelta;
    Vector3 previousNormal;
    // Up to three stretches of sweep, stop and slide; movement still left after the third is
    // dropped.
    for (int iteration = 0; iteration < 3; ++iteration) {
        const float distance = remaining.Magnitude();
        // Too short to divide by.
        if (distance < 1e-6f) {
            break;
        }
        const Vector3 dir = remaining / distance;
        const WorldShape body = shapeAt(pos);
        const Aabb swept = SweptBounds(body, dir, distance);
        float bestDistance = distance;
        Vector3 bestNormal;
        bool hit = false;
        ForEachCandidate(swept, m_moveCandidates, [&](std::uint32_t i) {
            const Collider& c = m_colliders[i];
            if (!solid(i) || !swept.Overlaps(c.bounds)) {
                return;
            }
            const PhysicsGeometry::SweepResult r =
                PhysicsGeometry::Sweep(body, dir, bestDistance, c.placed);
            // Touching a wall already: stopped at once if moving into it, free to leave it.
            if (r.startOverlap && r.normal != Vector3{} && Vector3::Dot(dir, r.normal) < 0.0f) {
                bestDistance = 0.0f;
                bestNormal = r.normal;
                hit = true;
            } else if (r.hit && r.distance <= bestDistance) {
                // On equal distances the later slot takes over, as the comparison allows equality.
                bestDistance = r.distance;
                bestNormal = r.normal;
                hit = true;
            }
        });
        if (!hit) {
            pos += remaining;
            break;
        }
        // Stops at the contact and steps back from the surface by the skin, so the next sweep does
        // not begin in touch with it.
        pos += dir * bestDistance + bestNormal * skin;
        result.collided = true;
        result.lastNormal = bestNormal;
        const Vector3 leftover = dir * (distance - bestDistance);
        // Takes away the part going into the surface. A move of 5 along (0.6, 0, 0.8) stopped at 3
        // by a wall with normal (-1, 0, 0) leaves (1.2, 0, 1.6), of which (0, 0, 1.6) remains.
        remaining = Vector3::ProjectOnPlane(leftover, bestNormal);
        if (iteration > 0 && Vector3::Dot(remaining, previousNormal) < 0.0f) {
            // Sliding off one wall into the previous one: follow the crease between them.
            const Vector3 crease = Vector3::Cross(previousNormal, bestNormal).Normalized();
            // Projects the leftover before sliding, not the slid remainder, onto the line that
            // runs along both walls.
            remaining = crease * Vector3::Dot(leftover, crease);
        }
        previousNormal = bestNormal;
    }
    result.position = pos;
    return result;
}

} // namespace Tovel::Engine
