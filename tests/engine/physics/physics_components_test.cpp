/*
 * Checks how colliders and rigidbodies attached to game objects feed a physics world and how its
 * trigger events come back as listener calls. Position, layer and enabled state go from the
 * objects into the world, fixed steps move the bodies and write them back to the transforms, and
 * listeners then hear who entered, stayed or left. A recording listener keeps what it heard, so
 * tests run the engine for some frames and read the record afterwards. Destruction is deferred to
 * the end of a frame, which is why tests step again after destroying something.
 */
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_listener.h"
#include "tests/support/engine_fixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Tovel::Engine {
namespace {

// What a listener heard: the message, the partner's object name ("-" when absent) and the
// frame delta read inside the call.
struct Heard {
    std::string message;
    std::string other;
    float deltaTime = 0.0f;
};

// Appends each call to a list in arrival order. A leave is recorded as "Exit", and its partner
// comes as a pointer because it may no longer exist.
class TriggerProbe : public Component, public ITriggerListener {
public:
    void OnVolumeEnter(Collider& other) override { Add("Enter", &other); }
    void OnVolumeStay(Collider& other) override { Add("Stay", &other); }
    void OnVolumeLeave(Collider* other) override { Add("Exit", other); }

    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) {
            out.push_back(h.message + " " + h.other);
        }
        return out;
    }
    std::size_t Count(const std::string& message) const {
        std::size_t n = 0;
        for (const Heard& h : heard) {
            n += h.message == message ? 1 : 0;
        }
        return n;
    }

    std::vector<Heard> heard;

private:
    // Copies the partner's name at once, so the record stays readable after that object is
    // destroyed. The delta is read during the call, which shows whether the callback runs on the
    // fixed clock.
    void Add(const char* message, Collider* other) {
        heard.push_back({message, other != nullptr ? other->GetGameObject().GetName() : "-",
                         GetTime().GetDeltaTime()});
    }
};

class ThrowingProbe : public Component, public ITriggerListener {
public:
    void OnVolumeEnter(Collider&) override { throw std::runtime_error("boom"); }
};

class PhysicsComponents : public Testing::EngineFixture {
protected:
    // A 1/60 s fixed step gives the tests easy numbers: 6 units per second is 0.1 units per step.
    PhysicsComponents() { GetTime().SetFixedDeltaTime(1.0f / 60.0f); }

    // A static trigger volume with a listener.
    GameObject& AddZone(Vector3 position, float radius = 1.0f) {
        GameObject& zone = GetEngine().CreateGameObject("Zone");
        zone.GetTransform().SetPosition(position);
        // No rigidbody is added, so the zone stays put. With a mover's sphere of 0.5 it overlaps
        // while the centres are less than 1 + 0.5 = 1.5 apart.
        zone.AddComponent<SphereCollider>(radius).SetIsTrigger(true);
        zone.AddComponent<TriggerProbe>();
        return zone;
    }
    // A body with a solid sphere and a listener.
    GameObject& AddMover(Vector3 position, Vector3 velocity = {}) {
        GameObject& mover = GetEngine().CreateGameObject("Mover");
        mover.GetTransform().SetPosition(position);
        mover.AddComponent<Rigidbody>().SetVelocity(velocity);
        mover.AddComponent<SphereCollider>(0.5f);
        mover.AddComponent<TriggerProbe>();
        return mover;
    }
    // The object must carry a TriggerProbe, since the pointer is dereferenced unchecked.
    static TriggerProbe& ProbeOf(GameObject& object) {
        return *object.GetComponent<TriggerProbe>();
    }
};

TEST_F(PhysicsComponents, EnterStayExitReachBothObjectsAtTheFixedStep) {
    GameObject& zone = AddZone({0, 0, 0});
    // 3 units per second: in the zone (distance < 1.5) from x = -1.5 to 1.5, one second.
    GameObject& mover = AddMover({-2.0f, 0, 0}, {3.0f, 0, 0});
    // Frames as long as the fixed step keep the two in pace. In 1.5 s the mover goes from x = -2
    // to 2.5, entering after about 0.17 s and leaving after about 1.17 s.
    GetEngine().SetFrameTime(1.0 / 60.0);
    Advance(1.5);

    for (TriggerProbe* probe : {&ProbeOf(zone), &ProbeOf(mover)}) {
        ASSERT_FALSE(probe->heard.empty());
        EXPECT_EQ(probe->Count("Enter"), 1u);
        EXPECT_EQ(probe->Count("Exit"), 1u);
        // About 60 steps fall inside, and the first is reported as Enter rather than Stay; the
        // tolerance of 2 absorbs rounding at both edges.
        EXPECT_NEAR(static_cast<double>(probe->Count("Stay")), 58.0, 2.0);
        EXPECT_EQ(probe->heard.front().message, "Enter");
        EXPECT_EQ(probe->heard.back().message, "Exit");
        for (const Heard& h : probe->heard) {
            EXPECT_FLOAT_EQ(h.deltaTime, 1.0f / 60.0f);
        }
    }
    EXPECT_EQ(ProbeOf(zone).heard.front().other, "Mover");
    EXPECT_EQ(ProbeOf(mover).heard.front().other, "Zone");
}

TEST_F(PhysicsComponents, TriggerMessagesSeeTheBodyAlreadyWrittenBack) {
    GameObject& zone = AddZone({0, 0, 0});
    GameObject& mover = AddMover({-2.0f, 0, 0});
    mover.GetComponent<Rigidbody>()->SetIsKinematic(true);
    mover.GetComponent<Rigidbody>()->MovePosition({0.0f, 0, 0});
    // A position the mover does not take, so a callback that did not run cannot pass for one that
    // saw 0.
    float seenX = -99.0f;
    struct Peek : Component, ITriggerListener {
        float* seen = nullptr;
        void OnVolumeEnter(Collider& other) override {
            *seen = other.GetTransform().GetPosition().x;
        }
    };
    zone.AddComponent<Peek>().seen = &seenX;
    Step();
    EXPECT_FLOAT_EQ(seenX, 0.0f);
    // The component holds a pointer to a local variable, so it is removed before that variable
    // goes out of scope; the step after it carries out the deferred destruction.
    Destroy(*zone.GetComponent<Peek>());
    Step();
}

TEST_F(PhysicsComponents, ListenersOnTheBodysObjectHearItsChildColliders) {
    GameObject& zone = AddZone({0, 0, 0});
    GameObject& character = GetEngine().CreateGameObject("Character");
    character.AddComponent<Rigidbody>();
    character.AddComponent<TriggerProbe>();
    GameObject& foot = character.CreateChild("Foot");
    foot.AddComponent<SphereCollider>(0.25f);
    foot.AddComponent<TriggerProbe>();
    Step();

    EXPECT_EQ(foot.GetComponent<Collider>()->GetAttachedRigidbody(),
              character.GetComponent<Rigidbody>());
    EXPECT_EQ(ProbeOf(character).Messages(), std::vector<std::string>{"Enter Zone"});
    EXPECT_EQ(ProbeOf(foot).Messages(), std::vector<std::string>{"Enter Zone"});
    // The zone is told about the collider's object, not the object with the body, and hears it
    // once although two listeners sit on the other side.
    EXPECT_EQ(ProbeOf(zone).Messages(), std::vector<std::string>{"Enter Foot"});
}

TEST_F(PhysicsComponents, DisablingAColliderDeliversExitAtOnce) {
    GameObject& zone = AddZone({0, 0, 0});
    GameObject& mover = AddMover({0, 0, 0});
    Step();
    ASSERT_EQ(ProbeOf(zone).Count("Enter"), 1u);

    mover.GetComponent<SphereCollider>()->SetEnabled(false);
    // No step runs between the switch and these checks: both sides hear the exit inside SetEnabled
    // itself.
    EXPECT_EQ(ProbeOf(zone).heard.back().message, "Exit");
    EXPECT_EQ(ProbeOf(zone).heard.back().other, "Mover");
    EXPECT_EQ(ProbeOf(mover).heard.back().message, "Exit");
    EXPECT_EQ(ProbeOf(mover).heard.back().other, "Zone");

    Step(3);
    EXPECT_EQ(ProbeOf(zone).Count("Stay"), 0u);
    mover.GetComponent<SphereCollider>()->SetEnabled(true);
    // After re-enabling, the overlap starts over with a second Enter rather than going on as Stay.
    Step();
    EXPECT_EQ(ProbeOf(zone).Count("Enter"), 2u);
}

TEST_F(PhysicsComponents, DestroyedPartnerReadsAsAbsent) {
    GameObject& zone = AddZone({0, 0, 0});
    GameObject& mover = AddMover({0, 0, 0});
    Step();
    const ColliderId moverId = mover.GetComponent<Collider>()->GetColliderId();
    Destroy(mover);
    EXPECT_EQ(ProbeOf(zone).Count("Exit"), 0u) << "destroy waits for the end of the frame";
    // The zone's partner is gone by the time the zone is told, so the pointer is null and the
    // probe writes a dash.
    Step();
    EXPECT_EQ(ProbeOf(zone).heard.back().message, "Exit");
    EXPECT_EQ(ProbeOf(zone).heard.back().other, "-");
    EXPECT_EQ(PhysicsSystem::Of(GetEngine()).FindCollider(moverId), nullptr);
    EXPECT_EQ(PhysicsSystem::Of(GetEngine()).GetWorld().ColliderCount(), 1u);
}

TEST_F(PhysicsComponents, DestroyingOnlyTheColliderTellsItsObjectAndThePartner) {
    GameObject& zone = AddZone({0, 0, 0});
    GameObject& mover = AddMover({0, 0, 0});
    Step();
    Destroy(*mover.GetComponent<SphereCollider>());
    Step();
    // The two sides differ: the zone still exists and is named to the mover, while the destroyed
    // collider reaches the zone as null.
    EXPECT_EQ(ProbeOf(mover).heard.back().message, "Exit");
    EXPECT_EQ(ProbeOf(mover).heard.back().other, "Zone");
    EXPECT_EQ(ProbeOf(zone).heard.back().message, "Exit");
    EXPECT_EQ(ProbeOf(zone).heard.back().other, "-");
}

TEST_F(PhysicsComponents, BodiesMoveTheirTransforms) {
    GameObject& kinematic = AddMover({0, 0, 0}, {100.0f, 0, 0});
    Rigidbody& kinematicBody = *kinematic.GetComponent<Rigidbody>();
    kinematicBody.SetIsKinematic(true);
    kinematicBody.MovePosition({1, 2, 3});
    GameObject& moving = AddMover({0, 0, 10}, {6.0f, 0, 0});
    Step(); // one fixed step of 1/60 s

    EXPECT_EQ(kinematic.GetTransform().GetPosition(), (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(moving.GetTransform().GetPosition().x, 0.1f);
    Step();
    EXPECT_EQ(kinematic.GetTransform().GetPosition(), (Vector3{1, 2, 3}))
        << "a kinematic body ignores its velocity and MovePosition lasts one step";
    EXPECT_EQ(kinematicBody.GetVelocity(), (Vector3{100.0f, 0, 0}));
}

TEST_F(PhysicsComponents, MovingTheTransformTeleportsBodiesAndColliders) {
    GameObject& zone = AddZone({50, 0, 0});
    GameObject& mover = AddMover({0, 0, 0});
    GameObject& wall = GetEngine().CreateGameObject("Wall");
    wall.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    Step();
    EXPECT_EQ(ProbeOf(zone).Count("Enter"), 0u);

    // Setting a transform from outside is picked up at the next step as a jump. The mover then
    // overlaps the zone, and the wall's near face lies at 20 - 0.5 = 19.5 on the ray.
    mover.GetTransform().SetPosition({50, 0, 0});
    wall.GetTransform().SetPosition({0, 0, 20});
    Step();
    EXPECT_EQ(ProbeOf(zone).Count("Enter"), 1u);
    EXPECT_EQ(mover.GetComponent<Rigidbody>()->GetPosition(), (Vector3{50, 0, 0}));
    const std::optional<ColliderHit> hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall.GetComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(hit->distance, 19.5f);
}

TEST_F(PhysicsComponents, ObjectLayerReachesTheWorld) {
    PhysicsSystem::Of(GetEngine()).GetWorld().SetLayerCollision(0, 9, false);
    GameObject& zone = AddZone({0, 0, 0});
    GameObject& mover = AddMover({0, 0, 0});
    Step();
    ASSERT_EQ(ProbeOf(zone).Count("Enter"), 1u);
    // The pair of layers 0 and 9 was switched off above, so changing the layer while the objects
    // overlap ends the overlap.
    mover.SetLayer(9);
    Step();
    EXPECT_EQ(ProbeOf(zone).heard.back().message, "Exit");
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, found, LayerMask::FromLayer(9)), 1u);
    EXPECT_EQ(found, std::vector<Collider*>{mover.GetComponent<Collider>()});
}

TEST_F(PhysicsComponents, QueriesFindComponentsAndForgetDestroyedOnes) {
    GameObject& ground = GetEngine().CreateGameObject("Ground");
    ground.AddComponent<BoxCollider>(Vector3{10, 1, 10});
    // This sphere spans y = 4 to 6 above the ground, so the ray at x = 0 meets it first and the
    // ray at x = 3 passes it by.
    ColliderDesc raw;
    raw.shape = ColliderShape::Sphere(1.0f);
    raw.position = {0, 5, 0};
    PhysicsSystem::Of(GetEngine()).GetWorld().AddCollider(raw);

    const std::optional<ColliderHit> rawHit = Physics::Raycast({0, 10, 0}, Vector3::Down());
    ASSERT_TRUE(rawHit);
    EXPECT_EQ(rawHit->collider, nullptr) << "a collider without a component";
    const std::optional<ColliderHit> hit = Physics::Raycast({3, 10, 0}, Vector3::Down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground.GetComponent<BoxCollider>());

    Destroy(ground);
    Step();
    EXPECT_FALSE(Physics::Raycast({3, 10, 0}, Vector3::Down()));
}

TEST_F(PhysicsComponents, MoveCharacterIgnoresItsOwnCollider) {
    GameObject& player = AddMover({0, 0, 0});
    GameObject& wall = GetEngine().CreateGameObject("Wall");
    wall.GetTransform().SetPosition({3, 0, 0});
    wall.AddComponent<BoxCollider>(Vector3{1, 4, 4});
    // The capsule starts where the player's own sphere is, so that collider must be left out. The
    // wall's face at 2.5 less the 0.5 radius then stops it at 2.
    const Collider* own = player.GetComponent<Collider>();
    const CharacterMoveResult moved =
        Physics::MoveCharacter({{0, 0, 0}, 0.5f, 2.0f}, {5, 0, 0}, LayerMask::All(), own);
    EXPECT_TRUE(moved.collided);
    EXPECT_NEAR(moved.position.x, 2.0f, 0.05f);
}

TEST_F(PhysicsComponents, AThrowingListenerIsLoggedAndOthersStillHear) {
    GameObject& zone = AddZone({0, 0, 0});
    zone.AddComponent<ThrowingProbe>();
    AddMover({0, 0, 0});
    Step();
    // The probe on the same object still hears its one Enter: an exception ends only the call it
    // came from.
    EXPECT_EQ(ProbeOf(zone).Count("Enter"), 1u);
    EXPECT_TRUE(GetLog().Contains("Exception in OnVolumeEnter"));
}

} // namespace
} // namespace Tovel::Engine
