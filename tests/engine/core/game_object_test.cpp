/*
 * Checks the object hierarchy through a running engine supplied by the fixture: how transforms
 * compose from parent to child, what reparenting keeps, how siblings are ordered and how
 * components are looked up. The tests build small trees, then compare vectors within a tolerance
 * or compare addresses. Comparing addresses shows that a lookup returned that very component and
 * not another one of the same type.
 */
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

class Marker : public Component {};
class OtherMarker : public Component {};

// Compares axis by axis with a tolerance, because rotations leave small rounding errors that an
// exact comparison would reject.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using GameObjects = Testing::EngineFixture;

TEST_F(GameObjects, WorldValuesComposeUpTheParentChain) {
    GameObject& parent = GetEngine().CreateGameObject("parent");
    parent.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject& child = parent.CreateChild("child");
    child.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});

    const Transform& t = child.GetTransform();
    // Scale applies first, then rotation, then translation: local (0,0,1) doubles to (0,0,2), the
    // 90 degree yaw turns it to (2,0,0), and the parent's position makes it (12,0,0).
    ExpectNear(t.GetPosition(), {12.0f, 0.0f, 0.0f});
    ExpectNear(t.GetForward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(t.GetLossyScale(), {2.0f, 2.0f, 2.0f});
    ExpectNear(t.InverseTransformPoint(t.TransformPoint({1.0f, 2.0f, 3.0f})), {1.0f, 2.0f, 3.0f});
    ExpectNear(t.InverseTransformDirection(t.TransformDirection({0.0f, 0.0f, 1.0f})),
               {0.0f, 0.0f, 1.0f});

    child.GetTransform().SetPosition({10.0f, 4.0f, 0.0f});
    // Setting a world position runs the chain backwards: (10,4,0) less the parent's (10,0,0) is
    // (0,4,0), the yaw leaves y alone, and dividing by the scale of 2 gives (0,2,0).
    ExpectNear(t.GetLocalPosition(), {0.0f, 2.0f, 0.0f});
    child.GetTransform().LookAt(Vector3{10.0f, 4.0f, -5.0f});
    // The target lies five units along -z from the child's own position, so the world forward is
    // -z whatever the parent's yaw.
    ExpectNear(t.GetForward(), {0.0f, 0.0f, -1.0f});
}

TEST_F(GameObjects, SetParentKeepsWorldPoseOrLocalValues) {
    GameObject& a = GetEngine().CreateGameObject("a");
    a.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    a.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject& b = GetEngine().CreateGameObject("b");
    b.GetTransform().SetPosition({1.0f, 1.0f, 1.0f});

    b.SetParent(&a);
    // The world pose is kept by default, so b's local values must change: its position becomes
    // (-2, 0.5, 0.5) and its scale 0.5 under a parent at x = 5 with scale 2.
    ExpectNear(b.GetTransform().GetPosition(), {1.0f, 1.0f, 1.0f});
    ExpectNear(b.GetTransform().GetLossyScale(), {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(a.GetChildCount(), 1u);
    EXPECT_EQ(GetEngine().GetActiveScene().GetRootCount(), 1u);

    b.SetParent(nullptr, false);
    // A root has no parent to compose with, so its world and local positions coincide.
    ExpectNear(b.GetTransform().GetPosition(), b.GetTransform().GetLocalPosition());
    EXPECT_EQ(GetEngine().GetActiveScene().GetRootCount(), 2u);
}

TEST_F(GameObjects, MovingUnderAnInactiveParentDeactivatesInHierarchy) {
    GameObject& hidden = GetEngine().CreateGameObject("hidden");
    hidden.SetActive(false);
    GameObject& object = GetEngine().CreateGameObject("object");
    object.SetParent(&hidden);
    // The object's own flag stays as it was; only the combined state follows the parent.
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_FALSE(object.IsActiveInHierarchy());
    object.SetParent(nullptr);
    EXPECT_TRUE(object.IsActiveInHierarchy());
}

TEST_F(GameObjects, SiblingOrderCanBeChanged) {
    GameObject& parent = GetEngine().CreateGameObject("parent");
    GameObject& a = parent.CreateChild("a");
    GameObject& b = parent.CreateChild("b");
    GameObject& c = parent.CreateChild("c");
    const auto names = [&] {
        std::string text;
        for (std::size_t i = 0; i < parent.GetChildCount(); ++i) {
            text += parent.GetChild(i).GetName();
        }
        return text;
    };
    c.SetAsFirstSibling();
    EXPECT_EQ(names(), "cab");
    // Taking c out of "cab" leaves "ab", and putting it back at index 1 gives "acb".
    c.SetSiblingIndex(1);
    EXPECT_EQ(names(), "acb");
    a.SetAsLastSibling();
    EXPECT_EQ(names(), "cba");
    // An index past the end is clamped to the last place, which is 2 here.
    b.SetSiblingIndex(99);
    EXPECT_EQ(names(), "cab");
    EXPECT_EQ(b.GetSiblingIndex(), 2u);
    EXPECT_EQ(parent.FindChild("a"), &a);
}

TEST_F(GameObjects, ComponentLookupsWalkTheHierarchy) {
    GameObject& root = GetEngine().CreateGameObject("root");
    Marker& onRoot = root.AddComponent<Marker>();
    GameObject& hiddenChild = root.CreateChild("hidden");
    OtherMarker& hiddenOther = hiddenChild.AddComponent<OtherMarker>();
    hiddenChild.SetActive(false);
    GameObject& leaf = root.CreateChild("leaf").CreateChild("leaf2");
    Marker& onLeaf = leaf.AddComponent<Marker>();
    leaf.AddComponent<Marker>();

    EXPECT_EQ(root.FindInChildren<Marker>(), &onRoot) << "itself first";
    // Inactive objects are skipped unless the argument is true.
    EXPECT_EQ(root.FindInChildren<OtherMarker>(), nullptr);
    EXPECT_EQ(root.FindInChildren<OtherMarker>(true), &hiddenOther);
    // One marker on the root and two on leaf2.
    EXPECT_EQ(root.FindAllInChildren<Marker>().size(), 3u);
    EXPECT_EQ(leaf.FindInParents<Marker>(), &onLeaf);
    // The middle object has no Marker, so the search climbs on to the root.
    EXPECT_EQ(leaf.GetParent()->FindInParents<Marker>(), &onRoot);
    EXPECT_EQ(leaf.GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(onLeaf.GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(root.GetComponent<Component>(), &onRoot) << "lookup by base type";
}

TEST_F(GameObjects, NameLayerAndTag) {
    GameObject& object = GetEngine().CreateGameObject("thing");
    EXPECT_EQ(object.GetTag(), "Untagged");
    object.SetTag("Player");
    object.SetLayer(31);
    object.SetName("renamed");
    EXPECT_TRUE(object.CompareTag("Player"));
    EXPECT_EQ(object.GetLayer(), 31);
    EXPECT_EQ(GetEngine().FindGameObject("renamed"), &object);
}

} // namespace
} // namespace Tovel::Engine
