/*
 * Runs a live engine through loading, replacing and searching scenes. SetUp registers a one-object
 * menu scene and a three-object level scene, and the Probe components in them write their
 * lifecycle calls to a shared journal, so the order of teardown and start-up can be compared. A
 * load asked for between frames takes effect at once, while one asked for from a component
 * callback, or asynchronously, needs Step to run frames before the active scene changes. The
 * components declared here either mark objects for lookups by type or ask for a load from inside a
 * callback.
 */
#include "tests/engine/core/probe.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

using Probes::Journal;
using Probes::Probe;
using Entries = std::vector<std::string>;

class Marker : public Component {};

class Scenes : public Testing::EngineFixture {
protected:
    void SetUp() override {
        // The journal is shared between tests, so entries left by an earlier one must go before
        // this one compares.
        Journal::Clear();
        GetEngine().RegisterScene("Menu", [](Scene& scene) {
            scene.CreateGameObject("menu").AddComponent<Probe>("menu");
        });
        // Each builder in the list is one step of an asynchronous load, so three builders give
        // progress 1/3, 2/3, 1. Two of them add a Marker, which is the count the async test
        // expects once the load is done.
        GetEngine().RegisterScene(
            "Level",
            std::vector<SceneBuilder>{
                [](Scene& scene) { scene.CreateGameObject("ground").AddComponent<Marker>(); },
                [](Scene& scene) { scene.CreateGameObject("plants").AddComponent<Marker>(); },
                [](Scene& scene) {
                    scene.CreateGameObject("player").AddComponent<Probe>("player");
                },
            });
    }
};

TEST_F(Scenes, LoadSceneReplacesTheActiveSceneButKeepsPersistentObjects) {
    GetEngine().LoadScene("Menu");
    GameObject& kept = GetEngine().CreateGameObject("kept");
    kept.AddComponent<Probe>("kept");
    KeepAcrossScenes(kept);
    Handle<GameObject> menu = GetEngine().FindGameObject("menu");
    ASSERT_TRUE(menu);
    // Subscribed after the menu was loaded, so the single event counted below belongs to the
    // level.
    Testing::EventRecorder<Scene&> loaded(GetEngine().onSceneLoaded);
    Journal::Clear();

    GetEngine().LoadScene("Level");
    // A handle turns false when its object is destroyed, whereas a reference to the menu object
    // would dangle here.
    EXPECT_FALSE(menu);
    // The old scene is torn down completely before the new one wakes. Nothing is logged for
    // "kept", which is neither disabled nor woken again.
    EXPECT_EQ(Journal::Entries(),
              (Entries{"menu.OnDisable", "menu.OnDestroy", "player.Awake", "player.OnEnable"}));
    EXPECT_EQ(GetEngine().GetActiveSceneName(), "Level");
    EXPECT_EQ(GetEngine().GetActiveScene().GetRootCount(), 3u);
    ASSERT_EQ(loaded.Count(), 1u);
    EXPECT_EQ(&std::get<0>(loaded.Last()).get(), &GetEngine().GetActiveScene());
    EXPECT_EQ(kept.GetScene(), &GetEngine().GetPersistentScene());
    EXPECT_TRUE(kept.IsActiveInHierarchy());
}

TEST_F(Scenes, KeepAcrossScenesOfAChildKeepsItsWholeTree) {
    GameObject& root = GetEngine().CreateGameObject("root");
    GameObject& child = root.CreateChild("child");
    // The call is made on the child, but the root has to move too, or the parent link would cross
    // two scenes.
    KeepAcrossScenes(child);
    GetEngine().LoadScene("Menu");
    EXPECT_EQ(child.GetParent(), &root);
    EXPECT_EQ(root.GetScene(), &GetEngine().GetPersistentScene());
}

TEST_F(Scenes, AsyncLoadRunsOneStepPerFrameWithProgressAndReplacesAtTheEnd) {
    GetEngine().LoadScene("Menu");
    const SceneLoadOperation load = GetEngine().LoadSceneAsync("Level");
    EXPECT_FALSE(load.IsDone());
    EXPECT_FLOAT_EQ(load.GetProgress(), 0.0f);

    std::vector<float> progress;
    while (!load.IsDone()) {
        EXPECT_EQ(GetEngine().GetActiveSceneName(), "Menu") << "the old scene runs while loading";
        EXPECT_EQ(GetEngine().FindFirst<Marker>(), nullptr)
            << "objects of the scene being loaded are not found yet";
        Step();
        progress.push_back(load.GetProgress());
    }
    // The vectors are compared exactly, so progress must be computed as the same float quotients
    // as here.
    EXPECT_EQ(progress, (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    EXPECT_EQ(GetEngine().GetActiveSceneName(), "Level");
    EXPECT_EQ(GetEngine().FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_FALSE(load.HasFailed());
}

TEST_F(Scenes, UnknownSceneIsLoggedAndChangesNothing) {
    GetEngine().LoadScene("Menu");
    GetEngine().LoadScene("Nowhere");
    const SceneLoadOperation load = GetEngine().LoadSceneAsync("Nowhere");
    // A failed load is done at once, without a frame, so a loop that waits for IsDone ends.
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.HasFailed());
    Step();
    EXPECT_EQ(GetEngine().GetActiveSceneName(), "Menu");
    // One error for the direct load and one for the asynchronous load; the frame run in between
    // adds none.
    EXPECT_EQ(GetLog().Count(LogLevel::Error), 2u);
    EXPECT_TRUE(GetLog().Contains("Scene 'Nowhere' is not registered", LogLevel::Error));
}

// Asks for a load from its own Update, where replacing the scene at once would destroy the
// component while its method still runs.
class LoadsFromUpdate : public Component {
public:
    void Update() override {
        GetEngine().LoadScene("Level");
        stillAlive = GetGameObject().GetName() == "loader";
    }
    bool stillAlive = false;
};

TEST_F(Scenes, LoadSceneInsideAFrameTakesEffectAtTheEndOfTheFrame) {
    Handle<LoadsFromUpdate> loader =
        GetEngine().CreateGameObject("loader").AddComponent<LoadsFromUpdate>();
    Step();
    EXPECT_FALSE(loader) << "replaced at the end of the frame";
    EXPECT_EQ(GetEngine().GetActiveSceneName(), "Level");
}

// Awake runs while the scene holding this component is still being built, so this asks for a load
// in the middle of another load.
class SendsBack : public Component {
public:
    void Awake() override { GetEngine().LoadScene("Menu"); }
};

TEST_F(Scenes, LoadAskedDuringASceneLoadWaitsForTheNextFrame) {
    GetEngine().RegisterScene(
        "Bounce", [](Scene& scene) { scene.CreateGameObject("bounce").AddComponent<SendsBack>(); });
    GetEngine().LoadScene("Bounce");
    EXPECT_EQ(GetEngine().GetActiveSceneName(), "Bounce")
        << "the caller is not destroyed under its feet";
    Step();
    EXPECT_EQ(GetEngine().GetActiveSceneName(), "Menu");
}

TEST_F(Scenes, FindByTypeSeesActiveObjectsOfBothScenesUnlessAskedForInactiveOnes) {
    GameObject& visible = GetEngine().CreateGameObject("visible");
    visible.AddComponent<Marker>();
    GameObject& hidden = GetEngine().CreateGameObject("hidden");
    hidden.CreateChild("child").AddComponent<Marker>();
    // Only the parent is switched off; the child counts as inactive because activity is judged
    // through the hierarchy.
    hidden.SetActive(false);
    GameObject& kept = GetEngine().CreateGameObject("kept");
    kept.AddComponent<Marker>();
    KeepAcrossScenes(kept);

    // The Markers on "visible" and "kept" make 2; passing true adds the one under "hidden" and
    // makes 3.
    EXPECT_EQ(GetEngine().FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(GetEngine().FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(GetEngine().FindFirst<Marker>(), visible.GetComponent<Marker>());
    EXPECT_EQ(GetEngine().FindGameObject("child"), nullptr);
    EXPECT_NE(GetEngine().FindGameObject("child", true), nullptr);

    Destroy(visible);
    EXPECT_EQ(GetEngine().FindObjectsOfType<Marker>().size(), 2u) << "still there this frame";
    Step();
    EXPECT_EQ(GetEngine().FindObjectsOfType<Marker>().size(), 1u);
    // With no active Marker left in the active scene, the search goes on to the persistent one.
    EXPECT_EQ(GetEngine().FindFirst<Marker>(), kept.GetComponent<Marker>());
}

} // namespace
} // namespace Tovel::Engine
