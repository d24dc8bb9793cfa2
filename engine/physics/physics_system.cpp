/*
 * Connects Collider and Rigidbody components to the physics world. Add and Remove register them
 * and keep each one's slot in a dense list. OnFixedStepPhysics pushes changed transforms into the
 * world, moves the bodies and writes their positions back, while OnFixedStepTriggers has the world
 * update its triggers. Trigger events arrive through the callback set in Add, and user ids lead
 * from world results back to components. The m_synced fields record what the world and the
 * transforms last agreed on, so a sync pushes only differences.
 */
#include "engine/physics/physics_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_listener.h"

#include <bit>
#include <exception>
#include <string>
#include <type_traits>

namespace Tovel::Engine {

namespace Detail {

// A world user id is the component's handle, bit for bit: it round-trips exactly and reads null
// once the component is gone.
template <typename T>
std::uint64_t PackHandle(Handle<T> handle) {
    // bit_cast needs equal sizes and trivially copyable types, so a handle that outgrew 64 bits
    // could no longer serve as a user id.
    static_assert(sizeof(Handle<T>) == sizeof(std::uint64_t));
    static_assert(std::is_trivially_copyable_v<Handle<T>>);
    return std::bit_cast<std::uint64_t>(handle);
}

// The id does not carry its type, so T must be the type it was packed with: Collider for collider
// ids, Rigidbody for body ids.
template <typename T>
Handle<T> UnpackHandle(std::uint64_t userId) {
    return std::bit_cast<Handle<T>>(userId);
}

} // namespace Detail

namespace {

// Stops a listener's exception here and logs it with the hook and the component, so the remaining
// listeners still get the message and nothing is thrown through the world's own code.
template <typename Call>
void CallListener(Component& component, const char* hook, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + hook + " of " + component.Describe() + ": " +
                   e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + hook + " of " + component.Describe() +
                   ": unknown exception");
    }
}

// Sends one message to every active and enabled listener of the object. Indexed, since a
// listener may add components while it runs.
void SendToListeners(GameObject& object, TriggerPhase phase, Collider* other) {
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        // Tested just before each call, because a listener earlier in the loop may have destroyed
        // or disabled this component.
        if (component.IsDestroyed() || !component.IsActiveAndEnabled()) {
            continue;
        }
        auto* listener = component.As<ITriggerListener>();
        if (listener == nullptr) {
            continue;
        }
        switch (phase) {
        case TriggerPhase::Enter:
            CallListener(component, "OnVolumeEnter", [&] { listener->OnVolumeEnter(*other); });
            break;
        case TriggerPhase::Stay:
            CallListener(component, "OnVolumeStay", [&] { listener->OnVolumeStay(*other); });
            break;
        case TriggerPhase::Leave:
            // The exit passes a pointer where the other hooks pass a reference: the other collider
            // may be gone by then, and DeliverTrigger lets a null through in this phase only.
            CallListener(component, "OnVolumeLeave", [&] { listener->OnVolumeLeave(other); });
            break;
        }
    }
}

} // namespace

PhysicsSystem::PhysicsSystem(PhysicsSettings settings) : m_world(settings) {}

PhysicsSystem::~PhysicsSystem() {
    // Objects die before systems, and each takes itself out when disabled.
    assert(m_colliders.empty() && m_bodies.empty());
}

// Creates the system on first use, so a static query made before any collider exists still has a
// world to ask.
PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    if (auto* system = engine.GetSystem<PhysicsSystem>()) {
        return *system;
    }
    return engine.AddSystem<PhysicsSystem>();
}

Collider* PhysicsSystem::ColliderFromUserId(std::uint64_t userId) {
    return Detail::UnpackHandle<Collider>(userId).Get();
}

// Null both for an id that is no longer in the world and for one whose user id leads to no live
// collider.
Collider* PhysicsSystem::FindCollider(ColliderId id) const {
    return m_world.IsValid(id) ? ColliderFromUserId(m_world.UserId(id)) : nullptr;
}

// ---- Registration ----

void PhysicsSystem::Add(Collider& collider) {
    assert(collider.m_system == nullptr);
    Transform& transform = collider.GetTransform();
    collider.m_system = this;
    // The index that push_back fills below; Remove uses it to take the collider out without a
    // search.
    collider.m_slot = static_cast<std::uint32_t>(m_colliders.size());
    collider.m_syncedPosition = transform.GetPosition();
    collider.m_syncedRotation = transform.GetRotation();
    collider.m_syncedScale = transform.GetLossyScale();
    collider.m_syncedVersion = transform.GetWorldVersion();
    collider.m_syncedLayer = collider.GetGameObject().GetLayer();
    m_colliders.push_back(&collider);

    ColliderDesc desc;
    desc.shape = collider.m_shape;
    desc.position = collider.m_syncedPosition;
    desc.rotation = collider.m_syncedRotation;
    desc.scale = collider.m_syncedScale;
    desc.layer = collider.m_syncedLayer;
    desc.isTrigger = collider.m_isTrigger;
    desc.userId = Detail::PackHandle(Handle<Collider>(collider));
    // The world drops this callback when the collider leaves it, which happens in the
    // collider's OnDisable, before it can be freed.
    desc.onTrigger = [this, &collider](const TriggerEvent& event) {
        DeliverTrigger(collider, event);
    };
    collider.m_id = m_world.AddCollider(std::move(desc));
    // This tells the world which body carries the collider, so it has to wait until the collider
    // has its id.
    collider.RefreshAttachment();
}

void PhysicsSystem::Remove(Collider& collider) {
    assert(collider.m_system == this);
    const ColliderId id = collider.m_id;
    // Swap with the last entry and pop. Removing A from A, B, C leaves C, B with C's slot set to
    // 0; when the collider is itself the last, the swap changes nothing. The list therefore keeps
    // no particular order.
    Collider* last = m_colliders.back();
    m_colliders[collider.m_slot] = last;
    last->m_slot = collider.m_slot;
    // The list is complete again before the world sends the exits, so a listener that adds or
    // removes other colliders finds the slots consistent.
    m_colliders.pop_back();
    // The exits go out while the collider still knows its body, whose object hears them too.
    m_world.RemoveCollider(id);
    collider.m_system = nullptr;
    collider.m_id = {};
    collider.m_attachedRigidbody = nullptr;
}

void PhysicsSystem::Add(Rigidbody& body) {
    assert(body.m_system == nullptr);
    Transform& transform = body.GetTransform();
    body.m_system = this;
    body.m_slot = static_cast<std::uint32_t>(m_bodies.size());
    body.m_syncedPosition = transform.GetPosition();
    body.m_syncedRotation = transform.GetRotation();
    m_bodies.push_back(&body);
    body.m_body = m_world.AddBody(body.m_syncedPosition, body.m_syncedRotation,
                                  Detail::PackHandle(Handle<Rigidbody>(body)));
    m_world.SetBodyVelocity(body.m_body, body.EffectiveVelocity());
    // Colliders below it that were carried by nothing or by a body higher up now ride on it.
    for (Collider* collider : body.GetGameObject().FindAllInChildren<Collider>()) {
        // A collider that is not in the world has no id to update; it finds its body when it is
        // added.
        if (collider->m_system == this) {
            collider->RefreshAttachment();
        }
    }
}

void PhysicsSystem::Remove(Rigidbody& body) {
    assert(body.m_system == this);
    Rigidbody* last = m_bodies.back();
    m_bodies[body.m_slot] = last;
    last->m_slot = body.m_slot;
    m_bodies.pop_back();
    m_world.RemoveBody(body.m_body);
    body.m_system = nullptr;
    body.m_body = {};
    // Runs once the body is out of the list and has lost its id, so its colliders look for another
    // carrier, or none, with the removal already complete.
    for (Collider* collider : m_colliders) {
        if (collider->m_attachedRigidbody == &body) {
            collider->RefreshAttachment();
        }
    }
}

// ---- Fixed step ----

void PhysicsSystem::PushPose(Collider& collider) {
    const Transform& transform = collider.GetTransform();
    const int layer = collider.GetGameObject().GetLayer();
    // Checked ahead of the version test, whose early return would otherwise hide a layer change on
    // an object that has not moved.
    if (layer != collider.m_syncedLayer) {
        collider.m_syncedLayer = layer;
        m_world.SetColliderLayer(collider.m_id, layer);
    }
    // An unchanged version spares an unmoved collider from having its world pose read.
    if (transform.GetWorldVersion() == collider.m_syncedVersion) {
        return;
    }
    collider.m_syncedVersion = transform.GetWorldVersion();
    const Vector3 position = transform.GetPosition();
    const Quaternion rotation = transform.GetRotation();
    const Vector3 scale = transform.GetLossyScale();
    // The version can differ while the pose is the same, for example after a move and a move back,
    // so the values decide whether the world is told. The new version is already stored, so the
    // comparison is not repeated at the next sync.
    if (position == collider.m_syncedPosition && rotation == collider.m_syncedRotation &&
        scale == collider.m_syncedScale) {
        return;
    }
    collider.m_syncedPosition = position;
    collider.m_syncedRotation = rotation;
    collider.m_syncedScale = scale;
    m_world.SetColliderPose(collider.m_id, position, rotation, scale);
}

void PhysicsSystem::SyncTransforms() {
    // Bodies first: teleporting a body moves its colliders, which then get their exact poses.
    for (Rigidbody* body : m_bodies) {
        const Transform& transform = body->GetTransform();
        const Vector3 position = transform.GetPosition();
        const Quaternion rotation = transform.GetRotation();
        // An exact comparison, which works because WriteBackBodies stores the position as the
        // transform returns it; a rounded copy would look like a teleport at the next sync.
        if (position != body->m_syncedPosition || rotation != body->m_syncedRotation) {
            body->m_syncedPosition = position;
            body->m_syncedRotation = rotation;
            m_world.SetBodyPose(body->m_body, position, rotation);
        }
    }
    for (Collider* collider : m_colliders) {
        PushPose(*collider);
    }
}

void PhysicsSystem::WriteBackBodies() {
    bool anyMoved = false;
    for (Rigidbody* body : m_bodies) {
        // Only the position is taken from the world; a body's rotation is left as its transform
        // has it.
        const Vector3 position = m_world.BodyPosition(body->m_body);
        // Set afresh for each body in every write-back, since the collider loop below relies on it
        // to tell whose colliders were carried along.
        body->m_movedThisStep = position != body->m_syncedPosition;
        if (!body->m_movedThisStep) {
            continue;
        }
        anyMoved = true;
        Transform& transform = body->GetTransform();
        transform.SetPosition(position);
        // As the transform reads it back, so the next push sees no change.
        body->m_syncedPosition = transform.GetPosition();
    }
    if (!anyMoved) {
        return;
    }
    // The world moved these colliders with their bodies; their transforms followed through the
    // hierarchy. Record that as pushed.
    for (Collider* collider : m_colliders) {
        const Rigidbody* body = collider->m_attachedRigidbody;
        if (body != nullptr && body->m_movedThisStep) {
            // Without this record the next SyncTransforms would see changed transforms and push
            // poses that the world already holds.
            const Transform& transform = collider->GetTransform();
            collider->m_syncedPosition = transform.GetPosition();
            collider->m_syncedRotation = transform.GetRotation();
            collider->m_syncedScale = transform.GetLossyScale();
            collider->m_syncedVersion = transform.GetWorldVersion();
        }
    }
}

void PhysicsSystem::OnFixedStepPhysics(Engine& engine) {
    // Must come first: WriteBackBodies overwrites the transform of a body whose world position
    // differs from the synced one, so a move made since the last step would be lost if it had not
    // been pushed.
    SyncTransforms();
    for (Rigidbody* body : m_bodies) {
        // Handed over before MoveBodies so that it counts for this step, then cleared so that it
        // does not repeat in the next.
        if (body->m_moveTarget) {
            m_world.MovePosition(body->m_body, *body->m_moveTarget);
            body->m_moveTarget.reset();
        }
    }
    m_world.MoveBodies(engine.GetTime().GetFixedDeltaTime());
    WriteBackBodies();
}

void PhysicsSystem::OnFixedStepTriggers(Engine& /*engine*/) {
    // No transforms are pushed here, so the update works with the poses the world already holds.
    m_world.UpdateTriggers();
}

void PhysicsSystem::DeliverTrigger(Collider& self, const TriggerEvent& event) {
    Collider* other = ColliderFromUserId(event.otherUserId);
    if (other == nullptr && event.phase != TriggerPhase::Leave) {
        // A partner added to the world without a component: nothing to name it by.
        return;
    }
    // `self` may be in its own OnDisable of a destroy; its object may still live (only the
    // collider was destroyed) and then its listeners hear the exit.
    GameObject& object = self.GetGameObject();
    // Read before anything is sent: Remove clears m_attachedRigidbody, so a listener that takes
    // the collider out of the world would otherwise keep the message from the body's object.
    Rigidbody* body = self.m_attachedRigidbody;
    GameObject* bodyObject = body != nullptr ? &body->GetGameObject() : nullptr;
    if (!object.IsDestroyed()) {
        SendToListeners(object, event.phase, other);
    }
    // A body on the collider's own object is not told twice. Its destroyed state is tested after
    // the first send because a listener there may have destroyed it.
    if (bodyObject != nullptr && bodyObject != &object && !bodyObject->IsDestroyed()) {
        SendToListeners(*bodyObject, event.phase, other);
    }
}

// ---- Queries ----

std::optional<ColliderHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction,
                                                  float maxDistance, LayerMask mask,
                                                  QueryTriggers triggers) const {
    const std::optional<RaycastHit> hit =
        m_world.Raycast(origin, direction, maxDistance, mask, triggers);
    if (!hit) {
        return std::nullopt;
    }
    // The collider is null when the shape that was hit has no live component behind it, so callers
    // check it before use.
    return ColliderHit{ColliderFromUserId(hit->userId), hit->point, hit->normal, hit->distance};
}

std::size_t PhysicsSystem::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                         QueryTriggers triggers,
                                         std::vector<Collider*>& out) const {
    // Earlier contents are dropped, so the caller can reuse one vector between queries.
    out.clear();
    // The ids go into a member buffer that is reused from call to call, so two overlap queries on
    // this system must not run at the same time.
    m_world.OverlapSphere(center, radius, mask, triggers, m_queryScratch);
    for (const ColliderId id : m_queryScratch) {
        // Ids without a live component are left out, so the returned count can be lower than the
        // number of shapes the world found.
        if (Collider* collider = FindCollider(id)) {
            out.push_back(collider);
        }
    }
    return out.size();
}

CharacterMoveResult PhysicsSystem::MoveCharacter(const CharacterCapsule& capsule,
                                                 Vector3 desiredDelta, LayerMask mask,
                                                 const Collider* ignore) const {
    // With no collider to ignore, or one that is not in the world, the id passed on is an unset
    // one.
    const ColliderId ignoreId = ignore != nullptr ? ignore->GetColliderId() : ColliderId{};
    return m_world.MoveCharacter(capsule, desiredDelta, mask, ignoreId);
}

std::optional<ColliderHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                            LayerMask mask, QueryTriggers triggers) {
    return PhysicsSystem::Of(Engine::Current())
        .Raycast(origin, direction, maxDistance, mask, triggers);
}

std::size_t Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out,
                                   LayerMask mask, QueryTriggers triggers) {
    // The output vector stands before the mask in the static call but last in the system's method.
    return PhysicsSystem::Of(Engine::Current()).OverlapSphere(center, radius, mask, triggers, out);
}

CharacterMoveResult Physics::MoveCharacter(const CharacterCapsule& capsule, Vector3 desiredDelta,
                                           LayerMask mask, const Collider* ignore) {
    return PhysicsSystem::Of(Engine::Current()).MoveCharacter(capsule, desiredDelta, mask, ignore);
}

// Makes transform changes visible to queries at once, instead of at the next fixed step.
void Physics::SyncTransforms() {
    PhysicsSystem::Of(Engine::Current()).SyncTransforms();
}

} // namespace Tovel::Engine
