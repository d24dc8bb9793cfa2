/*
 * Checks the blend curves as plain arithmetic, then runs a camera brain inside a test engine. The
 * fixture puts the brain and the real lens on one object, and each virtual camera gets an object
 * of its own. An engine step lets the brain pick a camera and write the result to its own
 * transform and lens, which the tests read back. A new priority, target or gain therefore shows in
 * the view only after a step.
 */
#include "engine/camera/camera_blend.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/camera_component.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Tovel::Engine {
namespace {

class CameraBrainTest : public Testing::EngineFixture {
protected:
    CameraBrainTest() : brainObject(GetEngine().CreateGameObject("Main")) {
        lens = &brainObject.AddComponent<CameraComponent>();
        brain = &brainObject.AddComponent<CameraBrain>();
    }

    VirtualCamera& Camera(const char* name, Vector3 position, int priority, float fov = 60.0f) {
        GameObject& o = GetEngine().CreateGameObject(name);
        o.GetTransform().SetPosition(position);
        VirtualCamera& camera = o.AddComponent<VirtualCamera>();
        camera.SetPriority(priority);
        camera.fieldOfView = fov;
        return camera;
    }
    Vector3 Seen() const { return brainObject.GetTransform().GetPosition(); }

    GameObject& brainObject;
    CameraComponent* lens = nullptr;
    CameraBrain* brain = nullptr;
};

TEST(CameraBlend, WeightsFollowTheirCurves) {
    // The expected weights follow from t, elapsed over duration: EaseIn at t 0.5 is 0.5 squared,
    // 0.25, and EaseOut mirrors it at 0.75. EaseInOut at t 0.25 gives 2 x 0.0625 = 0.125. A zero
    // duration counts as finished at once, and time past the end holds at 1.
    const struct {
        CameraBlend blend;
        float elapsed;
        float weight;
    } cases[] = {
        {{BlendCurve::Cut, 2.0f}, 0.0f, 1.0f},         {{BlendCurve::Linear, 0.0f}, 0.0f, 1.0f},
        {{BlendCurve::Linear, 2.0f}, 0.5f, 0.25f},     {{BlendCurve::EaseInOut, 2.0f}, 1.0f, 0.5f},
        {{BlendCurve::EaseInOut, 2.0f}, 0.5f, 0.125f}, {{BlendCurve::EaseIn, 2.0f}, 1.0f, 0.25f},
        {{BlendCurve::EaseOut, 2.0f}, 1.0f, 0.75f},    {{BlendCurve::Linear, 2.0f}, 5.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.blend.Weight(c.elapsed), c.weight, 1e-5f)
            << static_cast<int>(c.blend.curve) << " at " << c.elapsed;
    }
}

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndBlendsToANewOne) {
    brain->defaultBlend = {BlendCurve::Linear, 1.0f};
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;
    // The callback writes to the vector by reference, so the vector is declared first and outlives
    // the connection.
    Connection c = brain->onCameraActivated.Connect(
        [&](VirtualCamera* in, VirtualCamera* out) { activations.emplace_back(in, out); });
    VirtualCamera& low = Camera("Low", {0, 10, 0}, 1, 40.0f);
    VirtualCamera& high = Camera("High", {10, 10, 0}, 5, 80.0f);
    Step();
    EXPECT_EQ(brain->ActiveCamera(), &high);
    EXPECT_EQ(Seen(), (Vector3{10, 10, 0})) << "the first camera is shown at once";
    EXPECT_FLOAT_EQ(lens->fieldOfView, 80.0f);
    ASSERT_EQ(activations.size(), 1u);
    // The cast gives both halves of the pair the same pointer type; a bare nullptr would deduce a
    // different pair.
    EXPECT_EQ(activations[0], std::make_pair(&high, static_cast<VirtualCamera*>(nullptr)));

    low.SetPriority(9);
    Advance(0.5);
    EXPECT_EQ(brain->ActiveCamera(), &low);
    EXPECT_TRUE(brain->IsBlending());
    // Linear from x 10 to 0 over 1 s is near 5 after 0.5 s; the wide bounds keep the test
    // independent of the exact step length.
    EXPECT_GT(Seen().x, 2.0f);
    EXPECT_LT(Seen().x, 8.0f) << "half-way, not jumped";
    EXPECT_GT(lens->fieldOfView, 40.0f);
    EXPECT_LT(lens->fieldOfView, 80.0f);
    Advance(1.0);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Seen(), (Vector3{0, 10, 0}));
    EXPECT_FLOAT_EQ(lens->fieldOfView, 40.0f);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[1], std::make_pair(&low, &high));

    // A tie goes to the camera raised last; a disabled one leaves the choice.
    high.SetPriority(9);
    brain->SetNextBlend({BlendCurve::Cut, 0.0f});
    Step();
    EXPECT_EQ(Seen(), (Vector3{10, 10, 0})) << "the next blend asked for is a cut";
    high.SetEnabled(false);
    brain->Cut();
    Step();
    EXPECT_EQ(brain->ActiveCamera(), &low);
    EXPECT_EQ(Seen(), (Vector3{0, 10, 0})) << "a cut jumps";
}

TEST_F(CameraBrainTest, FollowsATargetOrAWeightedGroupWithItsOffsetAndGlides) {
    GameObject& player = GetEngine().CreateGameObject("Player");
    GameObject& post = GetEngine().CreateGameObject("Post");
    post.GetTransform().SetPosition({8, 0, 0});
    VirtualCamera& camera = Camera("Game", {}, 1);
    camera.followOffset = {0, 10, -10};
    // With no look height the aim is the player's origin, so from (0, 10, -10) the view points
    // along (0, -1, 1) normalised.
    camera.lookHeight = 0.0f;
    camera.SetFollow(&player);
    Step();
    EXPECT_EQ(Seen(), (Vector3{0, 10, -10}));
    const Vector3 forward = brainObject.GetTransform().GetForward();
    EXPECT_GT(Vector3::Dot(forward, Vector3{0, -1, 1}.Normalized()), 0.9999f) << "looks at it";

    GameObject& groupObject = GetEngine().CreateGameObject("Group");
    CameraTargetGroup& group = groupObject.AddComponent<CameraTargetGroup>();
    // The player stays at x 0 and the post at 8, so weights 3 and 1 give (3 x 0 + 1 x 8) / 4 = 2.
    group.AddMember(player, 3.0f);
    group.AddMember(post, 1.0f);
    camera.SetFollow(&groupObject);
    Step();
    EXPECT_EQ(Seen(), (Vector3{2, 10, -10})) << "the weighted centre";
    group.RemoveMember(post);
    Step();
    EXPECT_EQ(Seen(), (Vector3{0, 10, -10}));

    camera.followSharpness = 4.0f;
    camera.SetFollow(&post);
    Step();
    EXPECT_GT(Seen().x, 0.0f);
    EXPECT_LT(Seen().x, 2.0f) << "glides";
    brain->Cut();
    // Read before any step: Cut itself has to move the camera's state to its goal, post at x 8
    // plus the offset.
    EXPECT_EQ(camera.StatePosition(), (Vector3{8, 10, -10})) << "a cut skips the glide";
    Step();
    EXPECT_NEAR(Seen().x, 8.0f, 1e-4f);
}

TEST_F(CameraBrainTest, NoiseShakesTheViewOnlyWhileItHasGain) {
    VirtualCamera& camera = Camera("Game", {0, 10, 0}, 1);
    CameraNoise& noise = camera.GetGameObject().AddComponent<CameraNoise>();
    Step(5);
    EXPECT_EQ(Seen(), (Vector3{0, 10, 0}));
    noise.amplitudeGain = 3.0f;
    float moved = 0.0f;
    // One sample may lie close to zero, so the largest offset over 30 steps is kept.
    for (int i = 0; i < 30; ++i) {
        Step();
        moved = std::max(moved, (Seen() - Vector3{0, 10, 0}).Magnitude());
    }
    EXPECT_GT(moved, 0.05f);
    EXPECT_LE(moved, 3.0f * noise.profile.positionAmplitude.Magnitude() + 1e-4f);
    // A single step must restore the exact position, which fails if the shake ever adds up in the
    // camera's own place.
    noise.amplitudeGain = 0.0f;
    Step();
    EXPECT_EQ(Seen(), (Vector3{0, 10, 0})) << "back in place once the shake ends";
}

} // namespace
} // namespace Tovel::Engine
