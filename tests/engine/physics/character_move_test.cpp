/*
 * Pushes an upright capsule against two walls and checks where the move ends and whether it
 * reports a contact. The capsule, 0.5 in radius and 2 high, is handed to the world with each call,
 * so a test chains moves by feeding one result's position into the next. Wall faces at 2 less the
 * radius put the resting centre near 1.5 on each axis.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

// A floor-less room corner: a wall along z at x = 2 and one along x at z = 2, both 0.5 thick.
class CharacterMove : public ::testing::Test {
protected:
    void SetUp() override {
        east = AddWall({2.25f, 1, 0}, {0.5f, 2, 20});
        north = AddWall({0, 1, 2.25f}, {20, 2, 0.5f});
    }
    ColliderId AddWall(Vector3 position, Vector3 size, bool trigger = false) {
        ColliderDesc d;
        d.shape = ColliderShape::Box(size);
        d.position = position;
        d.isTrigger = trigger;
        d.layer = LayerMask::NameToLayer("Wall");
        return world.AddCollider(std::move(d));
    }
    CharacterMoveResult Move(Vector3 from, Vector3 delta, ColliderId ignore = {}) {
        return world.MoveCharacter({from, 0.5f, 2.0f}, delta, LayerMask::All(), ignore);
    }

    PhysicsWorld world;
    ColliderId east;
    ColliderId north;
};

TEST_F(CharacterMove, FreeMoveGoesTheWholeWay) {
    const CharacterMoveResult r = Move({0, 1, -5}, {1, 0, 0.5f});
    EXPECT_FALSE(r.collided);
    EXPECT_EQ(r.position, (Vector3{1, 1, -4.5f}));
}

TEST_F(CharacterMove, SlidesAlongAWallHitAtAnAngle) {
    // Heading into the east wall at 45 degrees: x stops at the wall, z keeps its share.
    const CharacterMoveResult r = Move({0, 1, -5}, {3, 0, 3});
    EXPECT_TRUE(r.collided);
    EXPECT_NEAR(r.lastNormal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(r.position.x, 1.5f, 0.02f);
    // The stop may fall a little short of contact but not go past it, hence a loose check on
    // nearness and a strict upper limit.
    EXPECT_LE(r.position.x, 1.5f);
    EXPECT_NEAR(r.position.z, -2.0f, 0.02f);
    EXPECT_EQ(r.position.y, 1.0f);

    // Already against the wall, pushing into it does nothing; moving along it is free.
    const CharacterMoveResult pressed = Move(r.position, {1, 0, 0});
    EXPECT_NEAR(pressed.position.x, r.position.x, 1e-4f);
    const CharacterMoveResult along = Move(r.position, {0, 0, 1});
    EXPECT_NEAR(along.position.z, r.position.z + 1.0f, 1e-4f);
    EXPECT_NEAR(along.position.x, r.position.x, 1e-4f);
}

TEST_F(CharacterMove, StopsInACornerWithoutEnteringEitherWall) {
    const CharacterMoveResult r = Move({0, 1, 0}, {4, 0, 5});
    EXPECT_TRUE(r.collided);
    EXPECT_LE(r.position.x, 1.5f);
    EXPECT_LE(r.position.z, 1.5f);
    EXPECT_GT(r.position.x, 1.45f);
    EXPECT_GT(r.position.z, 1.45f);
    // And stays there when pushed again.
    const CharacterMoveResult again = Move(r.position, {1, 0, 1});
    EXPECT_NEAR(again.position.x, r.position.x, 1e-3f);
    EXPECT_NEAR(again.position.z, r.position.z, 1e-3f);
}

TEST_F(CharacterMove, StartingInsideAWallPushesOutTheShortWay) {
    // At 1.8 the capsule reaches 2.3, which is 0.3 into the wall; with no motion asked for, the
    // way out is back to 1.5.
    const CharacterMoveResult r = Move({1.8f, 1, -5}, {});
    EXPECT_TRUE(r.collided);
    EXPECT_NEAR(r.position.x, 1.5f, 0.02f);
    EXPECT_NEAR(r.position.z, -5.0f, 1e-4f);
    // Here the centre itself is in the wall, 0.2 from the inner face and 0.3 from the outer one,
    // so the shorter way still leads back into the room.
    const CharacterMoveResult deep = Move({2.2f, 1, -5}, {});
    EXPECT_LT(deep.position.x, 1.5f + 1e-3f);
}

TEST_F(CharacterMove, TriggersMaskedLayersAndItsOwnColliderDoNotBlock) {
    // A trigger across the path: the move from z = -4 to -1 passes right through it.
    AddWall({0, 1, -2}, {4, 2, 0.2f}, true);
    EXPECT_FALSE(Move({0, 1, -4}, {0, 0, 3}).collided);
    EXPECT_FALSE(
        world.MoveCharacter({{0, 1, 0}, 0.5f, 2.0f}, {3, 0, 0}, ~LayerMask::GetMask({"Wall"}))
            .collided);

    ColliderDesc self;
    self.shape = ColliderShape::Capsule(0.5f, 2.0f);
    self.position = {0, 1, -5};
    const ColliderId own = world.AddCollider(std::move(self));
    // The capsule starts exactly on its own collider and would overlap it from the outset; naming
    // that collider as ignored leaves the path clear.
    const CharacterMoveResult r = Move({0, 1, -5}, {1, 0, 0}, own);
    EXPECT_FALSE(r.collided);
    EXPECT_EQ(r.position, (Vector3{1, 1, -5}));
}

} // namespace
} // namespace Tovel::Engine
