/*
 * Boots the whole game headless with a null render backend and measures where the main camera puts
 * the world on screens of several shapes. The fixture owns the app and the backend; Boot connects
 * them and runs the first frames, Run advances time, and View reads the main camera's transform.
 * One test projects world objects through the camera and checks the result in pixels. The others
 * record the resting view, disturb it with a script or a close-up camera, and expect it to return
 * to that rest.
 */
#include "engine/camera/camera_brain.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/input_system.h"
#include "engine/render/camera_component.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "game/app/game_app.h"
#include "game/camera/camera_manager.h"
#include "game/data/game_assets_loader.h"
#include "game/economy/money_top_canvas.h"
#include "game/world/plant.h"
#include "game/world/task_behaviour.h"
#include "game/world/trade_behaviour.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Tovel {
namespace {

struct ScreenShape {
    float width;
    float height;
};

// The real program booted headless on a screen of the given shape.
class CameraFramingTest : public ::testing::TestWithParam<ScreenShape> {
protected:
    // Managers are reached through static Instance() calls, so their state can outlast an app. It
    // is reset here and again in the destructor, which keeps one test's game out of the next.
    CameraFramingTest() { Testing::ResetGameClassState(); }
    // The render system holds a pointer to m_backend, so it is detached while the engine still
    // exists. The app must be gone before the class state is reset, or its teardown would work on
    // state already cleared. m_app is null when a test never called Boot.
    ~CameraFramingTest() override {
        if (m_app) {
            Engine::RenderSystem::Of(m_app->GetEngine()).SetBackend(nullptr);
        }
        m_app.reset();
        Testing::ResetGameClassState();
    }

    // Starts the app and lets it settle for the given number of frames; the default 240 is 4 s at
    // 60 frames a second. Prepare comes first because the backend and the screen size are set on
    // the engine it readies. A failure is reported with EXPECT, since gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    Engine::Engine& Boot(std::optional<std::string> script = std::nullopt, int frames = 240) {
        CommandLineOptions options;
        options.scriptFile = std::move(script);
        options.headless = true;
        // The data folder lies inside this fixture's temporary folder, so a run neither reads nor
        // changes the data of another.
        options.dataDir = (m_folder.Path() / "data").string();
        options.contentDir = DefaultContentDirectory().string();
        m_app = std::make_unique<GameApp>(options);
        std::string error;
        EXPECT_TRUE(m_app->Prepare(error)) << error;
        Engine::Engine& engine = m_app->GetEngine();
        const Engine::Vector2 size{GetParam().width, GetParam().height};
        // The renderer and the input system are each told the size. If they differed, the game
        // could lay itself out for one shape and be filmed in another.
        m_backend.SetScreenSize(size);
        Engine::RenderSystem::Of(engine).SetBackend(&m_backend);
        Engine::InputSystem::Of(engine).FeedScreenSize(size);
        Run(frames);
        return engine;
    }
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            m_app->Frame(m_app->GetEngine().GetFrameTime());
        }
    }
    // Looks the main camera up on every call and goes through m_app, so Boot must have run first.
    Engine::Transform& View() {
        return Engine::RenderSystem::Of(m_app->GetEngine()).MainCamera()->GetTransform();
    }

    // Members are destroyed in reverse order, so the app, declared last, goes before the backend
    // and the folder it uses.
    Testing::TempFolder m_folder;
    Engine::NullRenderBackend m_backend;
    std::unique_ptr<GameApp> m_app;
};

TEST_P(CameraFramingTest, TheWholeFieldThePostsAndTheSpotsAreInTheViewWithTheCounters) {
    Engine::Engine& engine = Boot();
    const Engine::Vector2 screen{GetParam().width, GetParam().height};
    const Engine::CameraComponent* main = Engine::RenderSystem::Of(engine).MainCamera();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->GetComponent<Engine::CameraBrain>(), nullptr) << "the brain films the world";
    const Engine::Camera camera = main->ToCamera();
    // The bounds start inverted, low at the far corner and high at zero, so the first point on the
    // screen sets both. Later points widen them into the box used by the fill check below.
    Engine::Vector2 low{screen.x, screen.y};
    Engine::Vector2 high{0.0f, 0.0f};
    // Projects a point the given height above the object, adds it to the bounds and checks that it
    // is visible. The depth test is needed because a point behind a perspective camera can still
    // project to x and y inside the screen.
    const auto expectInView = [&](const Engine::Component& marked, float height) {
        const Engine::Vector3 p = camera.WorldToScreen(
            marked.GetTransform().GetPosition() + Engine::Vector3{0, height, 0}, screen);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        EXPECT_GT(p.z, 0.0f) << marked.GetGameObject().GetName();
        EXPECT_TRUE(p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y)
            << marked.GetGameObject().GetName() << " at " << p.x << ", " << p.y << " on "
            << screen.x << "x" << screen.y;
    };
    const auto plants = engine.FindObjectsOfType<Plant>();
    const auto posts = engine.FindObjectsOfType<TradeBehaviour>();
    const auto spots = engine.FindObjectsOfType<TaskBehaviour>();
    // With an empty list the loops below would check nothing and pass.
    ASSERT_FALSE(plants.empty());
    ASSERT_FALSE(posts.empty());
    ASSERT_FALSE(spots.empty());
    for (const Plant* plant : plants) {
        expectInView(*plant, 0.0f);
    }
    // Their displays hang over them.
    for (const TradeBehaviour* post : posts) {
        expectInView(*post, 0.0f);
        expectInView(*post, 2.5f);
    }
    for (const TaskBehaviour* spot : spots) {
        expectInView(*spot, 0.0f);
        expectInView(*spot, 2.5f);
    }

    // Being in view is not enough, as a camera very far away would also manage that. One axis
    // suffices because the field cannot fill both on every shape: on 720x1560 the box must be over
    // 288 pixels wide or over 624 high.
    EXPECT_TRUE(high.x - low.x > 0.4f * screen.x || high.y - low.y > 0.4f * screen.y)
        << "the field fills the view's width or height, it is not a strip in the middle: "
        << high.x - low.x << " x " << high.y - low.y;

    const MoneyTopCanvas* counters = MoneyTopCanvas::Instance();
    ASSERT_NE(counters, nullptr);
    const auto* rect = counters->GetComponent<Engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Corners are compared directly with screen pixels; half a pixel of slack allows for rounding
    // at the edges.
    for (const Engine::Vector3 corner : rect->GetWorldCorners()) {
        EXPECT_TRUE(corner.x >= -0.5f && corner.x <= screen.x + 0.5f && corner.y >= -0.5f &&
                    corner.y <= screen.y + 0.5f)
            << "a counter corner at " << corner.x << ", " << corner.y;
    }
}

using CameraMovesTest = CameraFramingTest;

TEST_P(CameraMovesTest, AScriptedShakeAndAShownPostMoveTheViewThenItComesBack) {
    // 170 frames are about 2.8 s, so the rest pose is taken before the script's shake, which must
    // show within the next 20 frames.
    Boot(std::string(TOVEL_SOURCE_DIR) + "/content/scripts/camera_checks.txt", 170);
    const Engine::Vector3 rest = View().GetPosition();
    const Engine::Quaternion restRotation = View().GetRotation();
    float shaken = 0.0f;
    // A shake swings through the rest pose, so a single frame could show almost no turn. The
    // largest angle over the 20 frames is kept instead.
    for (int frame = 0; frame < 20; ++frame) {
        Run(1);
        shaken = std::max(shaken, Engine::Quaternion::Angle(View().GetRotation(), restRotation));
    }
    EXPECT_GT(shaken, 0.5f) << "the shake turns the view by degrees";
    // 170 + 20 + 200 = 390 frames, which is 6.5 s at 60 a second. Changing any of the earlier
    // frame counts moves this sample and the next one against the script.
    Run(200); // 6.5 s: the post is being shown
    const Engine::Vector3 shown = View().GetPosition();
    EXPECT_GT((shown - rest).Magnitude(), 2.0f);
    Run(240); // 10.5 s: the show ended at 8 s and the view glided back
    EXPECT_LT((View().GetPosition() - rest).Magnitude(), 0.05f) << "back on the player";
    EXPECT_LT(Engine::Quaternion::Angle(View().GetRotation(), restRotation), 0.05f);
}

// Runs both close-ups in turn, with a return to the game camera between them so that each starts
// from the same rest. The player's position is read once, so the test relies on the player
// standing still.
TEST_P(CameraMovesTest, TheCloseUpsLookAtThePlayerAndGiveTheViewBack) {
    Boot(std::nullopt, 170);
    const Engine::Vector3 rest = View().GetPosition();
    CameraManager* manager = CameraManager::Instance();
    ASSERT_NE(manager, nullptr);
    const Engine::Vector3 player = manager->m_defaultTarget->GetTransform().GetPosition();
    for (const bool upgrade : {true, false}) {
        if (upgrade) {
            manager->ShowUpgradeCamera();
        } else {
            manager->ShowNewWorldCamera();
        }
        Run(120);
        // From a rest distance of 15, for example, the close-up would have to come within 10.5.
        // The dot product of 0.95 below allows about 18 degrees off the player.
        EXPECT_LT((View().GetPosition() - player).Magnitude(), 0.7f * (rest - player).Magnitude())
            << "closer to the player";
        EXPECT_GT(
            Engine::Vector3::Dot(View().GetForward(), (player - View().GetPosition()).Normalized()),
            0.95f)
            << "looking at the player";
        CameraManager::ReturnToGameCamera();
        Run(120);
        EXPECT_LT((View().GetPosition() - rest).Magnitude(), 0.05f);
    }
}

// The alias gives the movement tests a suite name of their own, so they run on one portrait
// screen, while the framing test runs on the seven shapes below.
INSTANTIATE_TEST_SUITE_P(Portrait, CameraMovesTest, ::testing::Values(ScreenShape{720, 1280}));

INSTANTIATE_TEST_SUITE_P(Shapes, CameraFramingTest,
                         ::testing::Values(ScreenShape{720, 1560}, ScreenShape{1080, 1920},
                                           ScreenShape{720, 1280}, ScreenShape{1280, 720},
                                           ScreenShape{2560, 1080}, ScreenShape{900, 2100},
                                           ScreenShape{2100, 900}));

} // namespace
} // namespace Tovel
