/*
 * Runs the render system inside a stepped engine and checks the RenderFrame it builds from the
 * scene. Tests create objects with components, call Step, then read the last frame and the null
 * backend's counts. Mesh renderers become batches or single draws, while cameras, lights, contact
 * shadows, particles, ropes and texts fill other parts of the frame. A change to the scene shows
 * only after another Step, so each check follows the step that should have picked it up.
 */
#include "engine/anim/floating_text_spawner.h"
#include "engine/particles/particle_system_component.h"
#include "engine/render/camera_component.h"
#include "engine/render/contact_shadow_component.h"
#include "engine/render/light_component.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/rope/hose_rope.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

// Switches rendering on and registers two meshes that the tests share. Most objects are made
// through Thing, so two calls with equal mesh and material give renderers that can be batched.
class RenderSystemTest : public Testing::EngineFixture {
protected:
    RenderSystemTest() {
        GetEngine().SetRenderingEnabled(true);
        box = Render().Assets().RegisterMesh(Primitives::Box());
        ball = Render().Assets().RegisterMesh(Primitives::Sphere(0.5f, 8, 6));
    }

    RenderSystem& Render() { return RenderSystem::Of(GetEngine()); }
    const RenderFrame& Frame() { return Render().LastFrame(); }
    // A cast to a reference throws if another kind of backend is in place, so a test that installs
    // its own reads that one directly until it is removed.
    const NullRenderBackend& Backend() {
        return dynamic_cast<const NullRenderBackend&>(Render().Backend());
    }

    // The position is local, so with a parent it is relative to that parent. The default material
    // and origin suit tests that only count draws.
    GameObject& Thing(MeshId mesh, Material material = {}, Vector3 at = {},
                      GameObject* parent = nullptr) {
        GameObject& object = GetEngine().CreateGameObject("Thing", parent);
        object.GetTransform().SetLocalPosition(at);
        object.AddComponent<MeshFilter>(mesh);
        object.AddComponent<MeshRenderer>(material);
        return object;
    }

    // Placements drawn this frame, single draws and batch members alike.
    std::size_t Drawn() {
        std::size_t count = Frame().meshes.size();
        for (const InstancedBatch& batch : Frame().batches) {
            count += batch.transforms.size();
        }
        return count;
    }

    MeshId box, ball;
    // The last flag tells opaque from transparent: red may be batched, while glass has it set and
    // is drawn one by one.
    const Material red{{1, 0, 0, 1}, {}, true, false};
    const Material glass{{1, 1, 1, 0.4f}, {}, true, true};
};

TEST_F(RenderSystemTest, SharedMeshAndMaterialBecomeOneBatchOthersStaySingle) {
    for (int i = 0; i < 40; ++i) {
        Thing(box, red, {static_cast<float>(i), 0, 0});
    }
    Thing(box, {});   // same mesh, other material
    Thing(ball, red); // same material, other mesh
    // Same mesh and material as the forty, but a batch has one shadow setting for all its members,
    // so this one stays out.
    Thing(box, red).GetComponent<MeshRenderer>()->SetCastShadows(false);
    for (int i = 0; i < 3; ++i) { // transparent: each sorted on its own
        Thing(box, glass);
    }
    Step();

    ASSERT_EQ(Frame().batches.size(), 1u);
    const InstancedBatch& batch = Frame().batches[0];
    EXPECT_EQ(batch.mesh, box);
    EXPECT_EQ(batch.material, red);
    ASSERT_EQ(batch.transforms.size(), 40u);
    EXPECT_EQ(batch.properties.size(), 40u);
    // Members keep the order in which the objects were created, so entry 7 is the box placed at x
    // = 7. Other tests rely on this to find an object's entry.
    EXPECT_EQ(batch.transforms[7].GetTranslation(), (Vector3{7, 0, 0}));
    // One with the plain material, one ball, one without a shadow and three of glass make 6
    // singles; with the batch of 40 that is 46.
    EXPECT_EQ(Frame().meshes.size(), 6u);
    EXPECT_EQ(Drawn(), 46u);
    // The null backend saw it all: four opaque groups and three transparent draws.
    EXPECT_EQ(Backend().Stats().meshInstances, 46);
    EXPECT_EQ(Backend().Stats().meshBatches, 7);
    EXPECT_EQ(Backend().FramesPresented(), 1);
}

TEST_F(RenderSystemTest, DisabledInactiveAndDestroyedRenderersAreNotDrawn) {
    GameObject& a = Thing(box, red);
    GameObject& b = Thing(box, red);
    GameObject& c = Thing(box, red);
    GameObject& d = Thing(ball, red);
    Step();
    EXPECT_EQ(Drawn(), 4u);

    a.GetComponent<MeshRenderer>()->SetEnabled(false);
    b.SetActive(false);
    Destroy(d);
    Step(); // asked between frames: the destroy lands at the end of the next one
    // The disabled and the inactive box are gone at once, but the destroyed ball is still drawn
    // for this frame beside box c.
    EXPECT_EQ(Drawn(), 2u);
    Step();
    EXPECT_EQ(Drawn(), 1u);
    ASSERT_EQ(Frame().meshes.size(), 1u);
    EXPECT_EQ(Frame().meshes[0].mesh, box);
    // Disabled and inactive renderers leave the count as well as the frame, so only c remains.
    EXPECT_EQ(Render().RendererCount(), 1u);

    a.GetComponent<MeshRenderer>()->SetEnabled(true);
    b.SetActive(true);
    Destroy(c);
    Step();
    // a and b are back and c is still drawn in its last frame; the step after that leaves the two,
    // which again form one batch.
    EXPECT_EQ(Drawn(), 3u);
    Step();
    EXPECT_EQ(Drawn(), 2u);
    EXPECT_EQ(Frame().batches.size(), 1u);
}

TEST_F(RenderSystemTest, ChangesOfMeshMaterialAndLooksShowNextFrame) {
    GameObject& a = Thing(box, red);
    GameObject& b = Thing(box, red);
    Step();
    ASSERT_EQ(Frame().batches.size(), 1u);

    // Hue shift is stored per placement and not in the material, so it must not break up the
    // batch. Entry 1 belongs to b, the second object made.
    b.GetComponent<MeshRenderer>()->SetHueShift(0.25f);
    Step();
    ASSERT_EQ(Frame().batches.size(), 1u);
    EXPECT_FLOAT_EQ(Frame().batches[0].properties[1].hueShift, 0.25f);

    // A different material does split the pair, and each renderer left alone becomes a single draw
    // instead of a batch of one.
    b.GetComponent<MeshRenderer>()->SetMaterial({});
    Step();
    EXPECT_TRUE(Frame().batches.empty());
    EXPECT_EQ(Frame().meshes.size(), 2u);

    b.GetComponent<MeshRenderer>()->SetMaterial(red);
    // Now the materials agree again but the meshes differ, so there is still nothing to batch.
    a.GetComponent<MeshFilter>()->SetMesh(ball);
    Step();
    EXPECT_TRUE(Frame().batches.empty());
    ASSERT_EQ(Frame().meshes.size(), 2u);

    // A filter without a mesh, or no filter at all, draws nothing.
    a.GetComponent<MeshFilter>()->SetMesh(MeshId{});
    GetEngine().CreateGameObject("Bare").AddComponent<MeshRenderer>(red);
    Step();
    EXPECT_EQ(Drawn(), 1u);
}

TEST_F(RenderSystemTest, AStretchScalesTheMeshBeforeTheTransformAndLeavesChildrenAlone) {
    GameObject& parent = Thing(box, red, {10, 0, 0});
    // The quarter turn makes the order of the two matrices visible: a stretch applied after the
    // transform would act along the world's x axis, and would also move the object away from x =
    // 10.
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    GameObject& child = Thing(box, red, {1, 0, 0}, &parent);
    parent.GetComponent<MeshFilter>()->SetStretch({2, 1, 1});
    Step();
    ASSERT_EQ(Frame().batches.size(), 1u) << "a stretch does not split the batch";
    const InstancedBatch& batch = Frame().batches.front();
    ASSERT_EQ(batch.transforms.size(), 2u);
    const Matrix4 parentWorld = parent.GetTransform().GetLocalToWorldMatrix();
    // The mesh point at x = 0.5 is doubled to 1 first and only then placed by the parent's matrix.
    const Vector3 stretched = batch.transforms[0].MultiplyPoint3x4({0.5f, 0, 0});
    const Vector3 expected = parentWorld.MultiplyPoint3x4({1, 0, 0});
    EXPECT_NEAR(Vector3::Distance(stretched, expected), 0.0f, 1e-5f);
    // The child's matrix is compared exactly. Had the stretch gone into the parent's transform,
    // the child would have been moved and scaled with it.
    EXPECT_EQ(batch.transforms[1], child.GetTransform().GetLocalToWorldMatrix());

    parent.GetComponent<MeshFilter>()->SetStretch(Vector3::One());
    Step();
    EXPECT_EQ(Frame().batches.front().transforms[0], parentWorld);
}

TEST_F(RenderSystemTest, OwnMeshIsRegisteredWhenTheFilterWakes) {
    GameObject& object = GetEngine().CreateGameObject("Own");
    object.SetActive(false);
    MeshFilter& filter = object.AddComponent<MeshFilter>(Primitives::Box({2, 1, 1}));
    object.AddComponent<MeshRenderer>();
    // Counted after the filter was added, so the checks below also show that an object that has
    // not woken registers nothing.
    const std::size_t before = Render().Assets().MeshCount();
    EXPECT_FALSE(filter.GetMesh().Valid());

    object.SetActive(true);
    ASSERT_TRUE(filter.GetMesh().Valid());
    EXPECT_EQ(Render().Assets().MeshCount(), before + 1);
    // On a filter that is awake a new mesh is registered at once. The first one stays in the
    // store, hence two more than before.
    filter.SetMesh(Primitives::Sphere());
    EXPECT_EQ(Render().Assets().MeshCount(), before + 2);
    Step();
    ASSERT_EQ(Frame().meshes.size(), 1u);
    EXPECT_EQ(Frame().meshes[0].mesh, filter.GetMesh());
}

TEST_F(RenderSystemTest, SharedMeshesAreBuiltOncePerKey) {
    int builds = 0;
    const auto build = [&] {
        ++builds;
        return Primitives::Box({1, 2, 1});
    };
    const MeshId first = Render().SharedMesh("box 1 2 1", build);
    EXPECT_EQ(Render().SharedMesh("box 1 2 1", build), first);
    // The builder returns the same shape as before, yet a new key gives a new mesh: the text alone
    // decides, not the geometry. A caller must therefore put everything that affects the shape
    // into the key.
    EXPECT_NE(Render().SharedMesh("box 2 2 2", build), first);
    EXPECT_EQ(builds, 2);
    ASSERT_NE(Render().Assets().FindMesh(first), nullptr);
    // A box of size 1 x 2 x 1 is centred on its origin, so its upper corner lies at half of each
    // side.
    EXPECT_EQ(Render().Assets().FindMesh(first)->boundsMax, (Vector3{0.5f, 1, 0.5f}));
}

TEST_F(RenderSystemTest, ChildrenAreDrawnWhereTheirParentsPutThem) {
    GameObject& parent = GetEngine().CreateGameObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    Thing(box, red, {0, 0, 1}, &parent);
    Step();
    ASSERT_EQ(Frame().meshes.size(), 1u);
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0) and
    // moved by 10, which gives x = 12.
    const Vector3 at = Frame().meshes[0].world.GetTranslation();
    EXPECT_NEAR(at.x, 12.0f, 1e-4f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
}

TEST_F(RenderSystemTest, HighestPriorityCameraAndFirstLightShapeTheFrame) {
    Step();
    EXPECT_EQ(Render().MainCamera(), nullptr);
    // With no camera in the scene the frame falls back to a default Camera, so it can still be
    // built.
    EXPECT_EQ(Frame().camera.position, Camera{}.position);

    GameObject& low = GetEngine().CreateGameObject("Low");
    // Lower than the priority the other camera has by default, so this one is passed over until
    // that object is switched off.
    low.AddComponent<CameraComponent>().priority = -1;
    GameObject& main = GetEngine().CreateGameObject("Main");
    main.GetTransform().SetPosition({0, 10, -8});
    main.GetTransform().LookAt(Vector3{0, 0, 0});
    CameraComponent& camera = main.AddComponent<CameraComponent>();
    camera.fieldOfView = 40.0f;
    camera.farClip = 200.0f;
    camera.clearColor = Color::Black();

    GameObject& sun = GetEngine().CreateGameObject("Sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0}); // straight down
    LightComponent& light = sun.AddComponent<LightComponent>();
    light.intensity = 0.5f;
    Render().SetShadowsEnabled(false);
    Step();

    EXPECT_EQ(Render().MainCamera(), &camera);
    EXPECT_EQ(Frame().camera.position, (Vector3{0, 10, -8}));
    EXPECT_FLOAT_EQ(Frame().camera.fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(Frame().camera.farClip, 200.0f);
    EXPECT_EQ(Frame().camera.clearColor, Color::Black());
    // The light has no direction of its own to set; it comes from the rotation of its object, and
    // a pitch of 90 degrees turns it to straight down.
    EXPECT_NEAR(Frame().light.direction.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Frame().light.intensity, 0.5f);
    EXPECT_FALSE(Frame().light.shadows);

    main.SetActive(false);
    Render().SetShadowsEnabled(true);
    Step();
    // The choice is made anew from the active cameras, so the one of lower priority takes over
    // without further calls.
    EXPECT_EQ(Render().MainCamera(), low.GetComponent<CameraComponent>());
    EXPECT_TRUE(Frame().light.shadows);
}

// The patch lies on the shadows' ground under its object and fades as the object rises, gone at
// its fade height; a disabled one is not drawn.
TEST_F(RenderSystemTest, ContactShadowsLieOnTheGroundAndFadeWithHeight) {
    GameObject& sun = GetEngine().CreateGameObject("Sun");
    sun.AddComponent<LightComponent>().shadowHeight = 0.5f;
    GameObject& piece = GetEngine().CreateGameObject("Piece");
    ContactShadow& shadow = piece.AddComponent<ContactShadow>();
    shadow.radius = 0.4f;
    shadow.strength = 0.6f;
    shadow.fadeHeight = 2.0f;
    struct Case {
        float height;
        std::optional<float> strength; // none: left out
    };
    for (const Case c :
         {Case{0.5f, 0.6f}, Case{1.5f, 0.3f}, Case{0.0f, 0.6f}, Case{2.5f, {}}, Case{4.0f, {}}}) {
        piece.GetTransform().SetPosition({3.0f, c.height, -2.0f});
        Step();
        if (!c.strength) {
            EXPECT_TRUE(Frame().contactShadows.empty()) << c.height;
            continue;
        }
        ASSERT_EQ(Frame().contactShadows.size(), 1u) << c.height;
        const ContactShadowDraw& drawn = Frame().contactShadows.front();
        // Only x and z follow the object; y stays on the ground whatever its height.
        EXPECT_EQ(drawn.position, (Vector3{3.0f, 0.5f, -2.0f})) << c.height;
        EXPECT_FLOAT_EQ(drawn.radius, 0.4f);
        EXPECT_NEAR(drawn.strength, *c.strength, 1e-5f) << c.height;
    }
    // Back on the ground the patch would be at full strength, so an empty list can only come from
    // disabling it.
    piece.GetTransform().SetPosition({3.0f, 0.5f, -2.0f});
    shadow.SetEnabled(false);
    Step();
    EXPECT_TRUE(Frame().contactShadows.empty());
}

TEST_F(RenderSystemTest, CameraWithATargetDrawsOnlyItsLayersIntoItAndNeverTheScreen) {
    constexpr int PreviewLayer = 12;
    const SpriteId target = Render().Assets().RegisterRenderTarget(64, 32);
    GameObject& main = GetEngine().CreateGameObject("Main");
    CameraComponent& screen = main.AddComponent<CameraComponent>();
    // Each layer is one bit of the mask. This camera sees all but layer 12, and the preview camera
    // sees that one alone, so no object is drawn by both.
    screen.cullingMask = ~(1u << PreviewLayer);
    GameObject& second = GetEngine().CreateGameObject("Preview");
    second.GetTransform().SetPosition({0, 0, 5});
    CameraComponent& preview = second.AddComponent<CameraComponent>();
    // By priority alone the preview would win the screen; its target texture is what keeps it out
    // of that contest.
    preview.priority = 10;
    preview.cullingMask = 1u << PreviewLayer;
    preview.targetTexture = target;
    Thing(box, red, {1, 0, 0});
    Thing(box, red, {2, 0, 0});
    GameObject& model = Thing(ball, red, {3, 0, 0});
    model.SetLayer(PreviewLayer);
    Render().MarkDirty();
    Step();

    EXPECT_EQ(Render().MainCamera(), &screen) << "a camera with a target never films the screen";
    EXPECT_EQ(Drawn(), 2u) << "the screen leaves out the preview's layer";
    ASSERT_EQ(Frame().offscreenViews.size(), 1u);
    const OffscreenView& view = Frame().offscreenViews[0];
    EXPECT_EQ(view.target, target);
    // The size of the view is that of the registered target, 64 x 32, not that of the screen.
    EXPECT_EQ(view.width, 64);
    EXPECT_EQ(view.height, 32);
    EXPECT_EQ(view.camera.position, (Vector3{0, 0, 5}));
    ASSERT_EQ(view.meshes.size(), 1u);
    EXPECT_EQ(view.meshes[0].mesh, ball);
    EXPECT_EQ(view.meshes[0].world.GetTranslation(), (Vector3{3, 0, 0}));
    EXPECT_EQ(Backend().Stats().offscreenViews, 1) << "headless it is a null target";

    second.SetActive(false);
    Step();
    EXPECT_TRUE(Frame().offscreenViews.empty());
}

TEST(RenderAssetsTargets, RenderTargetIsABlankSpriteOfItsSizeKeptWithinBounds) {
    RenderAssets assets;
    struct Case {
        int width, height, keptWidth, keptHeight;
    };
    // Each side is limited on its own to between 1 and 4096: zero and negative sizes become 1, and
    // 100000 becomes 4096 while the height of 2 is kept.
    for (const Case c : {Case{256, 128, 256, 128}, Case{0, -5, 1, 1}, Case{100000, 2, 4096, 2}}) {
        const SpriteAsset* sprite =
            assets.FindSprite(assets.RegisterRenderTarget(c.width, c.height));
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->renderTarget);
        EXPECT_EQ(sprite->image.width, c.keptWidth);
        EXPECT_EQ(sprite->image.height, c.keptHeight);
        EXPECT_EQ(sprite->image.pixels.front().a, 0) << "nothing drawn reads as transparent";
    }
}

TEST_F(RenderSystemTest, AFrameCoveredByThePanelsDoesNotCoverTheNext) {
    bool cover = true;
    Connection connection = Render().onBuildFrame.Connect(
        [&](RenderFrame& frame) { frame.worldCovered = frame.worldCovered || cover; });
    Thing(box, red);
    Step(1);
    EXPECT_TRUE(Frame().worldCovered);
    // The box is still in the scene, but the backend counts no world geometry in a covered frame.
    EXPECT_EQ(Backend().Stats().meshInstances, 0);
    cover = false;
    Step(1);
    EXPECT_FALSE(Frame().worldCovered) << "each frame starts uncovered";
    EXPECT_EQ(Backend().Stats().meshInstances, 1);
}

TEST_F(RenderSystemTest, ContributorsAddToTheFrameOnlyWhileRendering) {
    int calls = 0;
    Connection connection = Render().onBuildFrame.Connect([&](RenderFrame& frame) {
        ++calls;
        frame.AddOverlay(OverlayText{{10, 10}, 20, Color::White(), "hello"});
        frame.ropes.push_back({{{0, 0, 0}, {1, 0, 0}}, 0.1f, Color::White()});
    });
    Thing(box, red);
    Step(2);
    // One call for each rendered frame. With rendering off, stepping goes on but neither this
    // count nor the number of presented frames moves.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Frame().overlay.size(), 1u); // refilled, not piled up
    EXPECT_EQ(Backend().Stats().overlayTexts, 1);
    EXPECT_EQ(Backend().Stats().ropes, 1);

    GetEngine().SetRenderingEnabled(false);
    Step();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Backend().FramesPresented(), 2);

    // The null backend has no pixels to give.
    GetEngine().SetRenderingEnabled(true);
    Render().RequestCapture();
    Step();
    // A request that cannot be met gives an empty result, so callers have to test for a value
    // before using it.
    EXPECT_FALSE(Render().TakeCapture().has_value());
}

TEST_F(RenderSystemTest, ParticlesRopesAndFloatingTextsDrawWhileEnabled) {
    GameObject& effects = GetEngine().CreateGameObject("Effects");
    ParticleSystemComponent& jet = effects.AddComponent<ParticleSystemComponent>(false);
    // A long lifetime keeps the emitted particles alive through the steps below, so they leave the
    // frame because the component is disabled and not because they ran out.
    jet.GetParticleSystem().main.startLifetime = 10.0f;
    HoseRope& hose = effects.AddComponent<HoseRope>();
    FloatingTextSpawner& texts = effects.AddComponent<FloatingTextSpawner>();
    Step(3); // the rope is laid at its first fixed step
    EXPECT_TRUE(Frame().particles.empty()) << "no live particle, no batch";
    EXPECT_EQ(Frame().ropes.size(), 1u);
    EXPECT_TRUE(Frame().worldTexts.empty());

    jet.Emit(5);
    texts.Spawn({0, 1, 0}, 25);
    Step();
    ASSERT_EQ(Frame().particles.size(), 1u);
    // All five particles of one system share a single batch entry.
    EXPECT_EQ(Frame().particles[0].particles.size(), 5u);
    ASSERT_EQ(Frame().worldTexts.size(), 1u);
    EXPECT_EQ(Frame().worldTexts[0].text, "25");

    // The element type is spelled out because the three pointers have different types, from which
    // no common one could be deduced.
    for (Component* c : std::initializer_list<Component*>{&jet, &hose, &texts}) {
        c->SetEnabled(false);
    }
    Step();
    EXPECT_TRUE(Frame().particles.empty());
    EXPECT_TRUE(Frame().ropes.empty());
    EXPECT_TRUE(Frame().worldTexts.empty());
}

TEST_F(RenderSystemTest, AnInstalledBackendGetsTheFramesUntilRemoved) {
    NullRenderBackend other({640, 480});
    // The render system is handed a pointer to a local variable here, so the backend must be taken
    // out again before the test ends; the engine in the fixture outlives it.
    Render().SetBackend(&other);
    Thing(box, red);
    Step();
    EXPECT_EQ(other.FramesPresented(), 1);
    EXPECT_EQ(Render().ScreenSize(), (Vector2{640, 480}));
    Render().SetBackend(nullptr);
    Step();
    // The removed backend stays at one frame, and the second goes to the built-in one, which had
    // received none while it was replaced.
    EXPECT_EQ(other.FramesPresented(), 1);
    EXPECT_EQ(Backend().FramesPresented(), 1);
}

} // namespace
} // namespace Tovel::Engine
