/*
 * Checks how the animator bends a figure's arm and head towards goals, and how a ParentConstraint
 * makes one object follow another. Goals are set from inside the onAnimatorIK event and hold for
 * that pass alone, so a listener has to ask again each frame. The tests change what the listener
 * asks for, step a frame and compare the resulting world positions and directions.
 */
#include "engine/anim/animator_component.h"
#include "engine/anim/parent_constraint.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace Tovel::Engine {
namespace {

// A figure with an arm hanging from the shoulder at (0.3, 1.2, 0) down to the hand, and a head
// at (0, 1.6, 0) looking along +z.
class InverseKinematicsTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        GameObject& root = GetEngine().CreateGameObject("Figure");
        GameObject& arm = root.CreateChild("RightArm");
        arm.GetTransform().SetLocalPosition({0.3f, 1.2f, 0.0f});
        // The hand is a child of the arm, 0.5 below it, so turning the arm swings the hand round
        // the shoulder at a fixed distance.
        m_hand = &arm.CreateChild("RightHand");
        m_hand->GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});
        m_head = &root.CreateChild("Head");
        m_head->GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        m_animator = &root.AddComponent<AnimatorComponent>();
        m_animator->BindHandBone(IKGoal::RightHand, m_hand);
        m_animator->BindHeadBone(m_head);
    }
    Vector3 Hand() const { return m_hand->GetTransform().GetPosition(); }
    Vector3 HeadForward() const { return m_head->GetTransform().GetForward(); }

    GameObject* m_hand = nullptr;
    GameObject* m_head = nullptr;
    AnimatorComponent* m_animator = nullptr;
};

TEST_F(InverseKinematicsTest, TheArmPointsAtTheGoalByItsWeightAndFallsBackWhenNotAsked) {
    const Vector3 shoulder{0.3f, 1.2f, 0.0f};
    // Straight ahead at shoulder height and 2 units away, beyond the arm's 0.5 reach: the arm can
    // point at it but not touch it.
    const Vector3 goal{0.3f, 1.2f, 2.0f};
    float weight = 1.0f;
    // The weight is captured by reference, so changing it below affects the next pass.
    auto connection = m_animator->onAnimatorIK.Connect([&](int layer) {
        EXPECT_EQ(layer, 0);
        m_animator->SetIKPosition(IKGoal::RightHand, goal);
        m_animator->SetIKPositionWeight(IKGoal::RightHand, weight);
    });
    Step();
    EXPECT_NEAR((Hand() - shoulder).Normalized().z, 1.0f, 1e-4f) << "the hand reaches forward";
    EXPECT_NEAR((Hand() - shoulder).Magnitude(), 0.5f, 1e-4f) << "the arm keeps its length";

    weight = 0.5f;
    Step();
    const Vector3 half = (Hand() - shoulder).Normalized();
    // Half way between (0, -1, 0) and (0, 0, 1) lies the direction (0, -0.71, 0.71), where z is
    // the opposite of y.
    EXPECT_NEAR(half.z, -half.y, 1e-3f) << "half way between hanging and reaching: 45 degrees";

    connection.Disconnect();
    Step();
    // The bound pose is the shoulder at (0.3, 1.2, 0) with the hand 0.5 below, at y = 0.7.
    EXPECT_LT(Vector3::Distance(Hand(), {0.3f, 0.7f, 0.0f}), 1e-4f)
        << "a pass that sets no goal leaves the arm in its bound pose";
}

TEST_F(InverseKinematicsTest, TheHeadTurnsToTheLookPointWithinItsLimit) {
    Vector3 look{2.0f, 1.6f, 2.0f};
    auto connection = m_animator->onAnimatorIK.Connect([&](int) {
        m_animator->SetLookAtPosition(look);
        m_animator->SetLookAtWeight(1.0f);
    });
    Step();
    // From the head at (0, 1.6, 0) the point lies along (1, 0, 1), a turn of 45 degrees that the
    // head makes in full.
    EXPECT_NEAR(Vector3::Dot(HeadForward(), Vector3{1.0f, 0.0f, 1.0f}.Normalized()), 1.0f, 1e-4f);

    // Directly behind the head, a turn of 180 degrees, so the limit has to cut it short.
    look = {0.0f, 1.6f, -3.0f};
    Step();
    // Rounding can push the dot product slightly past 1, for which acos gives no number; the clamp
    // prevents that.
    const float turned =
        std::acos(std::clamp(Vector3::Dot(HeadForward(), Vector3::Forward()), -1.0f, 1.0f)) *
        Maths::Rad2Deg;
    EXPECT_NEAR(turned, AnimatorComponent::MaxHeadTurn, 0.5f) << "no owl turns behind its back";
}

TEST_F(InverseKinematicsTest, AParentConstraintFollowsItsSourceAndKeepsWeightAndOffsetOnARepoint) {
    GameObject& first = GetEngine().CreateGameObject("First");
    GameObject& second = GetEngine().CreateGameObject("Second");
    second.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    second.GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    GameObject& held = GetEngine().CreateGameObject("Held");
    ParentConstraint& constraint = held.AddComponent<ParentConstraint>();
    constraint.AddSource({first, 0.75f, {0.0f, 0.0f, 1.0f}, {}});

    first.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    Step();
    // (1, 2, 3) plus the offset (0, 0, 1). A single source is followed in full even though its
    // weight is 0.75.
    EXPECT_LT(Vector3::Distance(held.GetTransform().GetPosition(), {1.0f, 2.0f, 4.0f}), 1e-5f);

    constraint.SetSourceTransform(0, &second);
    // There is no source at index 3, so this call must neither add one nor change the first.
    constraint.SetSourceTransform(3, &first);
    Step();
    EXPECT_EQ(constraint.GetSourceCount(), 1u);
    EXPECT_FLOAT_EQ(constraint.GetSource(0).weight, 0.75f);
    // Second is turned 90 degrees about y, which carries the offset from +z to +x: (5, 0, 0) + (1,
    // 0, 0).
    EXPECT_LT(Vector3::Distance(held.GetTransform().GetPosition(), {6.0f, 0.0f, 0.0f}), 1e-5f)
        << "the offset is carried in the new source's turned space";

    // While inactive the constraint ignores the source's move to x = 9.
    constraint.constraintActive = false;
    second.GetTransform().SetPosition({9.0f, 0.0f, 0.0f});
    Step();
    EXPECT_LT(Vector3::Distance(held.GetTransform().GetPosition(), {6.0f, 0.0f, 0.0f}), 1e-5f);

    constraint.constraintActive = true;
    Step();
    // Active again, it catches up with the move it missed: 9 + 1 = 10.
    EXPECT_LT(Vector3::Distance(held.GetTransform().GetPosition(), {10.0f, 0.0f, 0.0f}), 1e-5f);
    Destroy(second);
    Step(2);
    EXPECT_LT(Vector3::Distance(held.GetTransform().GetPosition(), {10.0f, 0.0f, 0.0f}), 1e-5f)
        << "a source that is gone leaves the object where it is";
}

} // namespace
} // namespace Tovel::Engine
