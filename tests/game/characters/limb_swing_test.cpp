/*
 * Moves a figure with two legs and two arms through engine frames and checks how the swing
 * component turns those limbs. The fixture builds the figure, hands its limbs to the component and
 * runs one frame; each test then shifts the figure's position directly, one frame at a time. The
 * tests set no speed on the component, so the change of position from frame to frame is what makes
 * the limbs swing. Limb indices are shared by the fixture and the component: 0 and 1 are the left
 * and right leg, 2 and 3 the left and right arm.
 */
#include "game/characters/limb_swing.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace Tovel {
namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

class LimbSwingTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        GameObject& figure = GetEngine().CreateGameObject("Figure");
        m_figure = &figure;
        for (const char* name : {"LeftLeg", "RightLeg", "LeftArm", "RightArm"}) {
            m_limbs.push_back(&figure.CreateChild(name));
        }
        // An arm at rest hangs a little out to the side.
        m_limbs[2]->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, -10.0f));
        m_swing = &figure.AddComponent<LimbSwing>();
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            m_swing->m_limbs[i] = m_limbs[i];
        }
        Step(1);
    }
    // Where the limb's far end points forwards (+z), per metre of limb hanging down.
    float Forward(std::size_t limb) const {
        // Turns a unit vector pointing down by the limb's rotation. A limb hanging straight gives
        // 0, one swung 30 degrees about x gives 0.5 in size. An arm's sideways tilt about z adds
        // nothing to it.
        return (m_limbs[limb]->GetTransform().GetLocalRotation() * Vector3::Down()).z;
    }
    // Moves the figure at `speed` m/s along x for `frames` frames of 1/60 s.
    void Walk(float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            Engine::Transform& t = m_figure->GetTransform();
            // At 3 m/s this is 0.05 m a frame.
            t.SetPosition(t.GetPosition() + Vector3{speed / 60.0f, 0.0f, 0.0f});
            Step(1);
        }
    }

    GameObject* m_figure = nullptr;
    std::vector<GameObject*> m_limbs;
    LimbSwing* m_swing = nullptr;
};

TEST_F(LimbSwingTest, LegsAndArmsSwingAgainstEachOtherWhileWalkingAndRestWhenStopped) {
    const Quaternion armRest = m_limbs[2]->GetTransform().GetLocalRotation();
    float widest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        Walk(3.0f, 1);
        // Near the middle of the swing the limbs hang almost straight, and the sign of their
        // products says little.
        if (std::abs(m_swing->SwingAngle()) < 5.0f) {
            continue;
        }
        widest = std::max(widest, std::abs(m_swing->SwingAngle()));
        // One leg forwards, the other back; each arm against the leg of its side.
        EXPECT_LT(Forward(0) * Forward(1), 0.0f) << i;
        EXPECT_LT(Forward(0) * Forward(2), 0.0f) << i;
        EXPECT_LT(Forward(1) * Forward(3), 0.0f) << i;
    }
    // Also fails if every frame above was skipped, as `widest` then stays 0.
    EXPECT_GT(widest, 20.0f) << "full speed swings wide";

    // A slow stroll swings less.
    float slowest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Walk(0.6f, 1);
        // The first second is left out, so that the wide swing of the faster walk can die down.
        if (i > 60) {
            slowest = std::max(slowest, std::abs(m_swing->SwingAngle()));
        }
    }
    EXPECT_LT(slowest, widest * 0.4f);

    Walk(0.0f, 60);
    EXPECT_NEAR(m_swing->SwingAngle(), 0.0f, 0.5f);
    EXPECT_NEAR(Forward(0), 0.0f, 0.01f);
    const Quaternion arm = m_limbs[2]->GetTransform().GetLocalRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
    // a difference of about 1.6 degrees.
    EXPECT_GT(std::abs(Quaternion::Dot(arm, armRest)), 0.9999f)
        << "standing still gives back the rest pose, the swing does not build up";
}

TEST_F(LimbSwingTest, ALiftOrAStillFrameDoesNotWalkAndMissingLimbsAreSkipped) {
    m_limbs[3]->SetActive(false);
    // The pointer at index 1 must not be used after this; the test reads only limb 0.
    Engine::Destroy(*m_limbs[1]);
    Step(1);
    for (int i = 0; i < 60; ++i) {
        Engine::Transform& t = m_figure->GetTransform();
        // This is 6 m/s upwards, twice the walking speed used below.
        t.SetPosition(t.GetPosition() + Vector3{0.0f, 0.1f, 0.0f});
        Step(1);
    }
    EXPECT_NEAR(m_swing->SwingAngle(), 0.0f, 1e-3f) << "rising straight up is no walk";
    float reach = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Walk(3.0f, 1);
        reach = std::max(reach, std::abs(Forward(0)));
    }
    EXPECT_GT(reach, 0.2f) << "the remaining leg still swings";
}

} // namespace
} // namespace Tovel
