/*
 * Steps a PhysicsWorld and checks which trigger events reach the collider callbacks, in which
 * phase and in what order. The fixture's callbacks append to one shared log, which a test reads
 * either through StepAndTake or directly when an event should arrive outside a step. The tests
 * cover movement, disabling, removal, layers, and callbacks that throw or change the world while
 * events are being delivered. The last test uses a world of its own and compares the pairs it
 * reports with a test of every pair.
 */
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <utility>

namespace Tovel::Engine {
namespace {

// Whole vectors of these are compared, so a test fixes the number and order of events as well as
// their content.
struct Record {
    TriggerPhase phase;
    std::uint64_t self;
    std::uint64_t other;
    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Record& r) {
    // Indexed by the phase's numeric value, so the enum must keep Enter, Stay, Leave as 0, 1, 2.
    // GoogleTest uses this operator to print records when a comparison fails.
    const char* names[] = {"Enter", "Stay", "Leave"};
    return os << names[static_cast<int>(r.phase)] << "(" << r.self << "->" << r.other << ")";
}

constexpr TriggerPhase Enter = TriggerPhase::Enter;
constexpr TriggerPhase Stay = TriggerPhase::Stay;
constexpr TriggerPhase Leave = TriggerPhase::Leave;

// GoogleTest builds a new fixture for each test, so every test begins with an empty world and log,
// and slot numbering does not carry over.
class Triggers : public ::testing::Test {
protected:
    TriggerCallback Recorder() {
        return [this](const TriggerEvent& e) {
            log.push_back({e.phase, e.selfUserId, e.otherUserId});
        };
    }
    // The collider has no body, so it can only report a partner that has one.
    ColliderId AddTrigger(std::uint64_t user, Vector3 position, float radius = 1.0f) {
        ColliderDesc d;
        d.shape = ColliderShape::Sphere(radius);
        d.position = position;
        d.isTrigger = true;
        d.userId = user;
        d.onTrigger = Recorder();
        return world.AddCollider(std::move(d));
    }
    // A body carrying one solid sphere.
    std::pair<BodyId, ColliderId> AddMover(std::uint64_t user, Vector3 position,
                                           Vector3 velocity = {}) {
        const BodyId body = world.AddBody(position, {}, user);
        world.SetBodyVelocity(body, velocity);
        ColliderDesc d;
        d.shape = ColliderShape::Sphere(0.5f);
        // Collider positions are in world space even with a body, hence the same value as the
        // body's own position.
        d.position = position;
        d.userId = user;
        d.body = body;
        d.onTrigger = Recorder();
        return {body, world.AddCollider(std::move(d))};
    }
    std::vector<Record> StepAndTake() {
        // Drops events that arrived between steps, for example from disabling a collider, so the
        // result holds this step's events alone.
        log.clear();
        world.Step(1.0f);
        // Leaves the log empty, so a test can next check what a direct call delivers without
        // clearing it first.
        return std::exchange(log, {});
    }

    PhysicsWorld world;
    std::vector<Record> log;
};

using Records = std::vector<Record>;

// The radii add up to 1 + 0.5 = 1.5, so the pair touches at x = -1, 0 and 1 but not at -2 or 2.
// Enter at x = -1 also shows that bodies move before overlaps are tested within a step.
TEST_F(Triggers, EnterOnFirstStepThenStayThenLeaveToBothSides) {
    AddTrigger(1, {});
    AddMover(2, {-3, 0, 0}, {1, 0, 0});
    EXPECT_EQ(StepAndTake(), Records{});                               // x = -2, apart
    EXPECT_EQ(StepAndTake(), (Records{{Enter, 1, 2}, {Enter, 2, 1}})); // x = -1
    EXPECT_EQ(StepAndTake(), (Records{{Stay, 1, 2}, {Stay, 2, 1}}));   // x = 0
    EXPECT_EQ(StepAndTake(), (Records{{Stay, 1, 2}, {Stay, 2, 1}}));   // x = 1
    EXPECT_EQ(StepAndTake(), (Records{{Leave, 1, 2}, {Leave, 2, 1}})); // x = 2
    EXPECT_EQ(StepAndTake(), Records{});
}

// Two silent kinds of pair: the trigger and the wall, where neither has a body, and a trigger with
// a solid on the same body. The body stands at x = 10 to keep it clear of the first two.
TEST_F(Triggers, SceneryAndPartsOfOneBodyReportNothing) {
    AddTrigger(1, {});
    ColliderDesc wall;
    wall.shape = ColliderShape::Box({4, 4, 4});
    wall.userId = 2;
    wall.onTrigger = Recorder();
    world.AddCollider(std::move(wall));

    const auto [body, solid] = AddMover(3, {10, 0, 0});
    ColliderDesc own;
    own.shape = ColliderShape::Sphere(1.0f);
    own.position = {10, 0, 0};
    own.isTrigger = true;
    own.body = body;
    own.userId = 4;
    own.onTrigger = Recorder();
    world.AddCollider(std::move(own));

    EXPECT_EQ(StepAndTake(), Records{});
    EXPECT_EQ(StepAndTake(), Records{});
}

TEST_F(Triggers, DisableDeliversLeaveAtOnceAndEnableEntersOnNextStep) {
    AddTrigger(1, {});
    const ColliderId mover = AddMover(2, {}).second;
    StepAndTake();

    world.SetColliderEnabled(mover, false);
    // Read straight from the log, because StepAndTake would clear these events before stepping.
    EXPECT_EQ(log, (Records{{Leave, 1, 2}, {Leave, 2, 1}}));
    EXPECT_EQ(StepAndTake(), Records{});

    world.SetColliderEnabled(mover, true);
    // Enabling only makes the collider eligible again; overlaps are looked for in the next step.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(StepAndTake(), (Records{{Enter, 1, 2}, {Enter, 2, 1}}));
}

TEST_F(Triggers, RemoveDeliversLeaveToPartnerAndItselfAndStalesTheId) {
    const ColliderId trigger = AddTrigger(1, {});
    AddMover(2, {});
    StepAndTake();

    world.RemoveCollider(trigger);
    EXPECT_EQ(log, (Records{{Leave, 1, 2}, {Leave, 2, 1}}));
    EXPECT_FALSE(world.IsValid(trigger));
    world.SetColliderEnabled(trigger, false); // a stale id is ignored
    EXPECT_EQ(StepAndTake(), Records{});

    const ColliderId reused = AddTrigger(5, {});
    // The freed slot is used again, yet the ids differ, so an old id cannot reach the slot's new
    // owner.
    EXPECT_EQ(reused.index, trigger.index);
    EXPECT_NE(reused, trigger);
    EXPECT_EQ(StepAndTake(), (Records{{Enter, 5, 2}, {Enter, 2, 5}}));
}

TEST_F(Triggers, CallbacksMayRemoveTheirOwnColliderAndAddOthers) {
    ColliderId trigger;
    ColliderId added;
    ColliderDesc d;
    d.shape = ColliderShape::Sphere(1.0f);
    d.isTrigger = true;
    d.userId = 1;
    // Captures the ids by reference, since trigger gets its value only when AddCollider returns,
    // after this callback has been moved into the description.
    d.onTrigger = [&](const TriggerEvent& e) {
        // Recorded before the removal below, so that Enter stands ahead of the Leave events the
        // removal causes.
        log.push_back({e.phase, e.selfUserId, e.otherUserId});
        if (e.phase == Enter) {
            // Added before the removal, while the old trigger still holds its slot. The order
            // expected in the second step depends on the new trigger sitting after the mover.
            added = AddTrigger(7, {});
            world.RemoveCollider(trigger);
        }
    };
    trigger = world.AddCollider(std::move(d));
    AddMover(2, {});

    // The mover's own Enter is skipped: the pair ended before its turn.
    EXPECT_EQ(StepAndTake(), (Records{{Enter, 1, 2}, {Leave, 1, 2}, {Leave, 2, 1}}));
    EXPECT_FALSE(world.IsValid(trigger));
    ASSERT_TRUE(world.IsValid(added));
    // The new trigger took a slot after the mover's, so the mover hears first.
    EXPECT_EQ(StepAndTake(), (Records{{Enter, 2, 7}, {Enter, 7, 2}}));
}

TEST_F(Triggers, ThrowingCallbackIsLoggedAndDeliveryGoesOn) {
    LogCapture capture;
    ColliderDesc d;
    d.shape = ColliderShape::Sphere(1.0f);
    d.isTrigger = true;
    d.userId = 1;
    d.onTrigger = [](const TriggerEvent&) {
        throw std::runtime_error("boom");
    };
    world.AddCollider(std::move(d));
    AddMover(2, {});
    // Only the mover's record appears, as the throwing callback writes none. The Stay in the next
    // step shows that the pair still counts as begun after the exception.
    EXPECT_EQ(StepAndTake(), (Records{{Enter, 2, 1}}));
    EXPECT_TRUE(capture.Contains("boom", LogLevel::Error));
    EXPECT_EQ(StepAndTake(), (Records{{Stay, 2, 1}}));
}

TEST_F(Triggers, LayerMatrixFiltersPairsAndEndsThemAtTheNextStep) {
    const int water = LayerMask::NameToLayer("Water");
    const int player = LayerMask::NameToLayer("Player");
    const ColliderId trigger = AddTrigger(1, {});
    world.SetColliderLayer(trigger, water);
    world.SetColliderLayer(AddMover(2, {}).second, player);

    EXPECT_EQ(StepAndTake(), (Records{{Enter, 1, 2}, {Enter, 2, 1}}));
    // Unlike disabling a collider, this delivers nothing by itself; the pair ends when the next
    // step finds it filtered out.
    world.SetLayerCollision(water, player, false);
    // Asked with the layers swapped, as the setting holds for both orders.
    EXPECT_FALSE(world.GetLayerCollision(player, water));
    EXPECT_EQ(StepAndTake(), (Records{{Leave, 1, 2}, {Leave, 2, 1}}));
    EXPECT_EQ(StepAndTake(), Records{});
}

TEST_F(Triggers, EventsComeInSlotOrder) {
    AddTrigger(10, {});
    AddTrigger(11, {});
    AddTrigger(12, {});
    AddMover(2, {});
    // Pairs follow the trigger slots, and within a pair the lower slot hears first. The mover was
    // added last, so it comes second in each pair and its events are not grouped together.
    EXPECT_EQ(StepAndTake(), (Records{{Enter, 10, 2},
                                      {Enter, 2, 10},
                                      {Enter, 11, 2},
                                      {Enter, 2, 11},
                                      {Enter, 12, 2},
                                      {Enter, 2, 12}}));
}

TEST_F(Triggers, MovePositionOverridesVelocityForOneStepAndCarriesColliders) {
    const auto [body, collider] = AddMover(2, {}, {1, 0, 0});
    // The step ends at x = 5, not 6, because the velocity is left out for that step. It applies
    // again afterwards: 0.5 seconds at speed 1 gives 5.5.
    world.MovePosition(body, {5, 0, 0});
    world.Step(1.0f);
    EXPECT_EQ(world.BodyPosition(body), (Vector3{5, 0, 0}));
    EXPECT_EQ(world.ColliderPosition(collider), (Vector3{5, 0, 0}));
    world.Step(0.5f);
    EXPECT_EQ(world.BodyPosition(body), (Vector3{5.5f, 0, 0}));

    // A collider off the body's centre turns with the body.
    ColliderDesc arm;
    arm.shape = ColliderShape::Sphere(0.1f);
    arm.position = {5.5f, 0, 1};
    arm.body = body;
    const ColliderId armId = world.AddCollider(std::move(arm));
    // The arm sits at offset (0, 0, 1) from the body, and a yaw of 90 degrees carries that to (1,
    // 0, 0). The position is read without a step in between, so setting the pose must move
    // colliders at once.
    world.SetBodyPose(body, {0, 0, 0}, Quaternion::Euler(0, 90, 0));
    const Vector3 p = world.ColliderPosition(armId);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

// The grid must find exactly the pairs a test of every pair finds, including colliders that
// span many cells and the oversized ones tested against everything.
TEST(TriggerBroadphase, FindsTheSamePairsAsTestingEveryPair) {
    PhysicsSettings settings;
    settings.cellSize = 2.0f;
    // A low limit, so that large shapes exceed it: a sphere 12 across spans at least 6 cells of
    // size 2 along each axis.
    settings.maxCellsPerCollider = 16;
    PhysicsWorld world(settings);

    std::uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps, which this generator relies on, and the fixed seed repeats
        // the same number sequence. The upper 24 bits fit a float exactly, so results lie in [0,
        // 1).
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::set<std::pair<std::uint64_t, std::uint64_t>> found;
    auto record = [&](const TriggerEvent& e) {
        if (e.phase == TriggerPhase::Enter) {
            // Both sides report the same pair, so the lower id goes first to fold the two events
            // into one entry.
            found.insert(
                {std::min(e.selfUserId, e.otherUserId), std::max(e.selfUserId, e.otherUserId)});
        }
    };
    struct Made {
        ColliderId id;
        bool trigger;
        BodyId body;
    };
    std::vector<Made> made;
    std::vector<BodyId> bodies;
    for (int i = 0; i < 400; ++i) {
        ColliderDesc d;
        // Every 50th collider may reach 12.2 instead of 3.2, which mixes oversized shapes in with
        // ordinary ones.
        const float size = 0.2f + next() * (i % 50 == 0 ? 12.0f : 3.0f);
        switch (i % 3) {
        case 0:
            d.shape = ColliderShape::Sphere(size * 0.5f);
            break;
        case 1:
            d.shape = ColliderShape::Box({size, size * 0.5f, size * 1.5f});
            break;
        default:
            d.shape = ColliderShape::Capsule(size * 0.3f, size * 2.0f, CapsuleAxis::Z);
            break;
        }
        d.position = {next() * 40.0f - 20.0f, next() * 4.0f, next() * 40.0f - 20.0f};
        d.rotation = Quaternion::Euler(next() * 360.0f, next() * 360.0f, 0.0f);
        d.isTrigger = next() < 0.4f;
        if (next() < 0.5f) {
            // About three in ten of these join the latest body instead of getting a new one, so
            // the scene also has colliders that share a body and must not report each other.
            if (bodies.empty() || next() < 0.7f) {
                bodies.push_back(world.AddBody(d.position));
            }
            d.body = bodies.back();
        }
        d.userId = static_cast<std::uint64_t>(i);
        d.onTrigger = record;
        // Copied out before the description is moved into the world.
        const bool trigger = d.isTrigger;
        const BodyId body = d.body;
        made.push_back({world.AddCollider(std::move(d)), trigger, body});
    }
    world.Step(0.02f);

    std::set<std::pair<std::uint64_t, std::uint64_t>> expected;
    for (std::size_t i = 0; i < made.size(); ++i) {
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            const Made& a = made[i];
            const Made& b = made[j];
            // The reporting rule restated on its own: at least one trigger, at least one body, and
            // not both on the same body.
            const bool reports = (a.trigger || b.trigger) && (a.body.IsSet() || b.body.IsSet()) &&
                                 !(a.body.IsSet() && a.body == b.body);
            if (reports &&
                PhysicsGeometry::Overlap(world.PlacedShape(a.id), world.PlacedShape(b.id))) {
                // User ids equal the indices, and i < j, so entries match the ordering used for
                // the found pairs.
                expected.insert({i, j});
            }
        }
    }
    // Guards against a scene with hardly any overlaps, where two empty sets would compare equal.
    EXPECT_GT(expected.size(), 50u);
    EXPECT_EQ(found, expected);
}

} // namespace
} // namespace Tovel::Engine
