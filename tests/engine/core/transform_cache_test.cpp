// World poses are kept between asks; these check that no change leaves one stale.
#include "engine/core/random.h"
#include "engine/math/matrix4.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace Tovel::Engine {
namespace {

using TransformCache = Testing::EngineFixture;

// The world values worked out from scratch: local matrices and rotations composed up the chain.
struct Reference {
    Matrix4 localToWorld = Matrix4::Identity();
    Quaternion rotation;
    Vector3 lossyScale = Vector3::One();
};

// Reads local values alone, so the result cannot be spoiled by a stale world value, which is what
// makes it fit to check against. The chain is gathered from the object up to its root and then
// composed in the other direction.
Reference FromScratch(const GameObject& object) {
    Reference r;
    std::vector<const Transform*> chain;
    for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
        chain.push_back(&o->GetTransform());
    }
    // Root first, because each local matrix is multiplied on the right of its parent's: world =
    // root * ... * object.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = **it;
        r.localToWorld = r.localToWorld * Matrix4::TRS(t.GetLocalPosition(), t.GetLocalRotation(),
                                                       t.GetLocalScale());
        // The root has no parent rotation to compose with. Further down, each product is
        // normalised so rounding errors do not build up along the chain.
        r.rotation = it == chain.rbegin() ? t.GetLocalRotation()
                                          : (r.rotation * t.GetLocalRotation()).Normalized();
        // A plain product per axis, which leaves out the skew that a rotated child gets under an
        // unevenly scaled parent. The matrix above does include it, so the two are checked
        // separately.
        r.lossyScale = Vector3::Scale(r.lossyScale, t.GetLocalScale());
    }
    return r;
}

::testing::AssertionResult MatchesScratch(const GameObject& object) {
    const Reference r = FromScratch(object);
    const Transform& t = object.GetTransform();
    const auto near = [](Vector3 a, Vector3 b) {
        return (a - b).Magnitude() < 1e-3f;
    };
    // Away from the origin and different on each axis, so a wrong rotation or scale shows; the
    // origin would reveal a wrong translation only.
    const Vector3 probe{0.3f, -1.2f, 2.0f};
    // Rotations are compared by the absolute value of their dot product, because q and -q are the
    // same rotation.
    if (!near(t.GetPosition(), r.localToWorld.GetTranslation()) ||
        !near(t.TransformPoint(probe), r.localToWorld.MultiplyPoint3x4(probe)) ||
        !near(t.GetLossyScale(), r.lossyScale) ||
        std::fabs(Quaternion::Dot(t.GetRotation(), r.rotation)) < 1.0f - 1e-5f) {
        return ::testing::AssertionFailure() << "'" << object.GetName() << "' is stale";
    }
    // The way to world space was proved right above, so a failed round trip points at the inverse.
    if (!near(t.InverseTransformPoint(t.TransformPoint(probe)), probe)) {
        return ::testing::AssertionFailure() << "'" << object.GetName() << "' inverse is stale";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(TransformCache, EveryWorldValueFollowsEveryKindOfChange) {
    // A tree of eight, read between random changes to any of them: local and world setters,
    // reparenting with and without keeping the world pose, and activation.
    std::vector<GameObject*> objects{&GetEngine().CreateGameObject("o0")};
    // The parent of object i is (i - 1) / 2: o1 and o2 hang under o0, o3 and o4 under o1, o5 and
    // o6 under o2, and o7 under o3. That gives four levels for a change to travel down.
    for (int i = 1; i < 8; ++i) {
        objects.push_back(
            &objects[static_cast<std::size_t>(i - 1) / 2]->CreateChild("o" + std::to_string(i)));
    }
    // The fixed seed repeats the same sequence, so the change number in a failure message leads
    // back to the same step.
    Random random(17);
    // The upper bound of the integer Range is exclusive, since the result is used directly as an
    // index.
    const auto any = [&] {
        return objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))];
    };
    // Values in braces are evaluated left to right, so the draws go to x, y and z in the same
    // order with any compiler. Function arguments would not promise that.
    const auto vector = [&](float low, float high) {
        return Vector3{random.Range(low, high), random.Range(low, high), random.Range(low, high)};
    };
    // The starting version is one a transform is not expected to have, so the first read of an
    // object is not compared with these default values.
    struct Seen {
        std::uint32_t version = 0xffffffffu;
        Vector3 position;
        Quaternion rotation;
    };
    std::map<const GameObject*, Seen> lastSeen;
    for (int change = 0; change < 400; ++change) {
        GameObject& target = *any();
        Transform& t = target.GetTransform();
        // Draws 0 to 8, so the default case stands for 8 alone and the nine kinds of change are
        // equally likely.
        switch (random.Range(0, 9)) {
        case 0:
            t.SetLocalPosition(vector(-5.0f, 5.0f));
            break;
        case 1:
            t.SetLocalRotation(Quaternion::Euler(vector(0.0f, 360.0f)));
            break;
        case 2:
            // Scales stay clear of zero because MatchesScratch goes to world space and back, and a
            // flattened axis cannot be recovered.
            t.SetLocalScale(vector(0.5f, 2.0f));
            break;
        case 3:
            t.SetPosition(vector(-5.0f, 5.0f));
            break;
        case 4:
            t.SetRotation(Quaternion::Euler(vector(0.0f, 360.0f)));
            break;
        case 5:
            t.SetLocalEulerAngles(vector(0.0f, 360.0f));
            break;
        case 6: {
            GameObject* parent = any();
            // An object below the target cannot become its parent, as that would close the chain
            // into a loop and the walk in FromScratch would not end.
            if (!parent->IsChildOf(target)) {
                // One time in four the target becomes a root, and half of the moves keep the world
                // pose.
                target.SetParent(random.Range(0, 4) == 0 ? nullptr : parent,
                                 random.Range(0, 2) == 0);
            }
            break;
        }
        case 7:
            target.SetActive(!target.IsActiveSelf());
            break;
        default:
            t.LookAt(vector(-5.0f, 5.0f));
            break;
        }
        // Read only some of them, so stale values can linger below what was read.
        GameObject& read = *any();
        ASSERT_TRUE(MatchesScratch(read)) << "after change " << change;
        // Whoever mirrors a pose by its version must never miss a change.
        Seen& seen = lastSeen[&read];
        const Transform& r = read.GetTransform();
        // The version may rise without a visible change, which costs a mirror no more than a
        // needless copy. An equal version with a different pose is the error looked for here.
        if (r.GetWorldVersion() == seen.version) {
            ASSERT_EQ(r.GetPosition(), seen.position) << "after change " << change;
            ASSERT_EQ(r.GetRotation(), seen.rotation) << "after change " << change;
        }
        seen = {r.GetWorldVersion(), r.GetPosition(), r.GetRotation()};
    }
    // Each round read one random object, so others may still hold old values; this last pass reads
    // all eight.
    for (GameObject* object : objects) {
        EXPECT_TRUE(MatchesScratch(*object));
    }
}

TEST_F(TransformCache, ChildrenFollowAParentThatMovedAfterTheyWereRead) {
    GameObject& parent = GetEngine().CreateGameObject("parent");
    GameObject& child = parent.CreateChild("child");
    GameObject& grandchild = child.CreateChild("grandchild");
    grandchild.GetTransform().SetLocalPosition({0, 0, 1});
    // This read matters beyond its check: it fills the stored poses, so the later changes have
    // something to make stale.
    EXPECT_EQ(grandchild.GetTransform().GetPosition(), (Vector3{0, 0, 1}));
    const std::uint32_t version = grandchild.GetTransform().GetWorldVersion();
    // The parent is already at zero, so writing the same position must not count as a change.
    parent.GetTransform().SetLocalPosition({});
    EXPECT_EQ(grandchild.GetTransform().GetWorldVersion(), version) << "nothing changed";

    // Moved twice with no read in between: the second change must still reach the grandchild.
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    // The grandchild's local z of 1 is doubled by the parent's scale and then shifted: (5, 0, 0) +
    // 2 * (0, 0, 1) = (5, 0, 2).
    EXPECT_EQ(grandchild.GetTransform().GetPosition(), (Vector3{5, 0, 2}));
    EXPECT_NE(grandchild.GetTransform().GetWorldVersion(), version);
    EXPECT_EQ(grandchild.GetTransform().GetLossyScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(grandchild.GetTransform().InverseTransformPoint({5, 0, 2}), (Vector3{}));

    // Inactive objects keep their poses up to date as well.
    child.SetActive(false);
    // Moved while the child is off, so the change has to pass through an inactive object to reach
    // the grandchild. The scale of 2 still holds, which keeps z at 2.
    parent.GetTransform().SetPosition({-1, 0, 0});
    child.SetActive(true);
    EXPECT_EQ(grandchild.GetTransform().GetPosition(), (Vector3{-1, 0, 2}));
}

TEST_F(TransformCache, ReparentingAndInstantiatingUnderAParentUseTheNewParent) {
    GameObject& a = GetEngine().CreateGameObject("a");
    GameObject& b = GetEngine().CreateGameObject("b");
    a.GetTransform().SetPosition({10, 0, 0});
    b.GetTransform().SetPosition({0, 10, 0});
    GameObject& child = a.CreateChild("child");
    GameObject& leaf = child.CreateChild("leaf");
    child.GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(leaf.GetTransform().GetPosition(), (Vector3{11, 0, 0}));

    // With false the local position (1, 0, 0) is kept and now counts from b at (0, 10, 0). The
    // leaf was read before and is not reparented itself, yet it must follow.
    child.SetParent(&b, false);
    EXPECT_EQ(child.GetTransform().GetPosition(), (Vector3{1, 10, 0}));
    EXPECT_EQ(leaf.GetTransform().GetPosition(), (Vector3{1, 10, 0}));
    // With true the world position (1, 10, 0) is kept, so the local one is worked out again from a
    // at (10, 0, 0): (1 - 10, 10 - 0, 0) = (-9, 10, 0).
    child.SetParent(&a, true);
    EXPECT_EQ(leaf.GetTransform().GetPosition(), (Vector3{1, 10, 0}));
    EXPECT_EQ(child.GetTransform().GetLocalPosition(), (Vector3{-9, 10, 0}));
    // Without a parent the kept local position is the world position.
    child.SetParent(nullptr, false);
    EXPECT_EQ(leaf.GetTransform().GetPosition(), (Vector3{-9, 10, 0}));

    const Template shape("shape", [](GameObject& root) { root.CreateChild("part"); });
    // The position passed in is in world space even when a parent is given, so under b at y = 10
    // the local y becomes -10.
    GameObject& made = GetEngine().Instantiate(shape, {0, 0, 3}, Quaternion::Identity(), &b);
    EXPECT_EQ(made.GetTransform().GetLocalPosition(), (Vector3{0, -10, 3}));
    EXPECT_EQ(made.GetChild(0).GetTransform().GetPosition(), (Vector3{0, 0, 3}));
}

TEST_F(TransformCache, BackThroughAZeroScaleGivesZeroOnThatAxis) {
    GameObject& flat = GetEngine().CreateGameObject("flat");
    flat.GetTransform().SetPosition({1, 2, 3});
    flat.GetTransform().SetLocalScale({0, 2, 4});
    // The offset from the object is (4, 2, 4). Divided by the scale (0, 2, 4) it gives 1 on y and
    // z, while x has no inverse and becomes 0 instead of infinity.
    EXPECT_EQ(flat.GetTransform().InverseTransformPoint({5, 4, 7}), (Vector3{0, 1, 1}));
    GameObject& child = flat.CreateChild("child");
    child.GetTransform().SetPosition({5, 4, 7});
    EXPECT_EQ(child.GetTransform().GetLocalPosition(), (Vector3{0, 1, 1}));
    // The x of 5 asked for cannot be reached under a parent that is flat on x: 1 + 0 * 0 = 1. The
    // other axes arrive where they were sent, 2 + 2 * 1 = 4 and 3 + 4 * 1 = 7.
    EXPECT_EQ(child.GetTransform().GetPosition(), (Vector3{1, 4, 7}));
}

} // namespace
} // namespace Tovel::Engine
