/*
 * Checks when each component hook runs and in what order. Probes write "label.Hook" entries into
 * one shared journal, and most tests compare the whole journal with an expected list, so an extra
 * or missing call fails as surely as a wrong order. Awake, OnEnable and OnDisable run inside the
 * call that causes them, while Start, the updates and destruction wait for Step. Tests clear the
 * journal halfway to drop the entries made by their own setup.
 */
#include "tests/engine/core/probe.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Tovel::Engine {
namespace {

using Probes::Journal;
using Probes::Probe;
using Probes::TickingProbe;
using Entries = std::vector<std::string>;

class Lifecycle : public Testing::EngineFixture {
protected:
    void SetUp() override { Journal::Clear(); }
};

TEST_F(Lifecycle, AwakeAndOnEnableRunInsideAddComponentOnAnActiveObject) {
    GameObject& object = GetEngine().CreateGameObject("a");
    object.AddComponent<Probe>("p");
    EXPECT_EQ(Journal::Entries(), (Entries{"p.Awake", "p.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivatedAndDisabledComponentGetsAwakeOnly) {
    GameObject& object = GetEngine().CreateGameObject("a");
    // Deactivating before the components are added is what keeps AddComponent from calling Awake
    // and OnEnable.
    object.SetActive(false);
    Probe& enabled = object.AddComponent<Probe>("on");
    Probe& disabled = object.AddComponent<Probe>("off");
    disabled.SetEnabled(false);
    EXPECT_TRUE(Journal::Entries().empty());

    object.SetActive(true);
    // Activation goes through the components in the order they were added, giving each its Awake
    // and, if it is enabled, its OnEnable before the next one's turn.
    EXPECT_EQ(Journal::Entries(), (Entries{"on.Awake", "on.OnEnable", "off.Awake"}));
    EXPECT_TRUE(enabled.IsActiveAndEnabled());
    EXPECT_FALSE(disabled.IsActiveAndEnabled());

    Journal::Clear();
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(Journal::Entries(), (Entries{"on.OnDisable", "on.OnEnable"}))
        << "Awake runs once; a disabled component sees no enable or disable";
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheWholeSubtreeSynchronously) {
    GameObject& parent = GetEngine().CreateGameObject("parent");
    GameObject& child = parent.CreateChild("child");
    GameObject& grandChild = child.CreateChild("grandChild");
    grandChild.AddComponent<Probe>("g");
    // This already gives the grandchild its OnDisable, which is why the clear follows it.
    child.SetActive(false);
    Journal::Clear();

    parent.SetActive(false);
    EXPECT_TRUE(Journal::Entries().empty()) << "the inactive child was already disabled";
    child.SetActive(true);
    EXPECT_TRUE(Journal::Entries().empty()) << "still under an inactive parent";
    EXPECT_FALSE(grandChild.IsActiveInHierarchy());
    parent.SetActive(true);
    // No second Awake appears, since that ran when the probe was added to an active object.
    EXPECT_EQ(Journal::Entries(), (Entries{"g.OnEnable"}));
}

class FindsChildAtAwake : public Component {
public:
    // The search begins at this component's own object, where the template adds a probe after this
    // component. It is therefore found only if Awake waits until the builder has finished.
    void Awake() override { found = FindInChildren<Probe>() != nullptr; }
    bool found = false;
};

TEST_F(Lifecycle, InstantiateBuildsTheWholeTreeBeforeTheFirstAwake) {
    const Template crate("Crate", [](GameObject& root) {
        root.AddComponent<FindsChildAtAwake>();
        root.AddComponent<Probe>("root");
        root.CreateChild("lid").AddComponent<Probe>("lid");
        EXPECT_TRUE(Journal::Entries().empty()) << "no hook while building";
    });
    GameObject& parent = GetEngine().CreateGameObject("shelf");
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});

    // The position passed in is a world position even though a parent is given.
    GameObject& made =
        GetEngine().Instantiate(crate, {1.0f, 2.0f, 3.0f}, Quaternion::Identity(), &parent);
    EXPECT_EQ(made.GetName(), "Crate");
    EXPECT_EQ(made.GetParent(), &parent);
    EXPECT_TRUE(made.GetComponent<FindsChildAtAwake>()->found);
    // Hooks run object by object: the root gets both Awake and OnEnable before the lid gets its
    // Awake.
    EXPECT_EQ(Journal::Entries(),
              (Entries{"root.Awake", "root.OnEnable", "lid.Awake", "lid.OnEnable"}));
    EXPECT_EQ(made.GetTransform().GetPosition(), (Vector3{1.0f, 2.0f, 3.0f}));
    // World x 1 less the shelf's x 10 gives -9.
    EXPECT_EQ(made.GetTransform().GetLocalPosition(), (Vector3{-9.0f, 2.0f, 3.0f}));
}

class StartCounter : public Component {
public:
    void Start() override {
        ++starts;
        // Keeps the number of updates seen so far: 0 proves that Start came before the first
        // Update, and the initial -1 means that Start has not run.
        updatesAtStart = updates;
    }
    void Update() override { ++updates; }
    int starts = 0;
    int updates = 0;
    int updatesAtStart = -1;
};

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAtTheNextUpdateStep) {
    StartCounter& counter = GetEngine().CreateGameObject("a").AddComponent<StartCounter>();
    EXPECT_EQ(counter.starts, 0) << "Start waits for the frame";
    Step();
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(counter.updatesAtStart, 0);
    EXPECT_EQ(counter.updates, 1);

    counter.SetEnabled(false);
    Step();
    counter.SetEnabled(true);
    Step(2);
    EXPECT_EQ(counter.starts, 1);
    // One update in the first step, none in the disabled step and two after it make 3.
    EXPECT_EQ(counter.updates, 3) << "skipped while disabled";
}

TEST_F(Lifecycle, StartWaitsUntilTheComponentIsEnabled) {
    GameObject& object = GetEngine().CreateGameObject("a");
    StartCounter& counter = object.AddComponent<StartCounter>();
    counter.SetEnabled(false);
    Step(3);
    EXPECT_EQ(counter.starts, 0);
    counter.SetEnabled(true);
    Step();
    EXPECT_EQ(counter.starts, 1);
    // The three disabled steps count for nothing; Start and the first Update then share a single
    // step.
    EXPECT_EQ(counter.updates, 1);
}

class Spawner : public Component {
public:
    void Update() override {
        // Spawns once only, so the test can follow a single counter over the following frames.
        if (spawned == nullptr) {
            spawned = &GetEngine().CreateGameObject("spawned").AddComponent<StartCounter>();
        }
    }
    StartCounter* spawned = nullptr;
};

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsAtTheNextFrame) {
    Spawner& spawner = GetEngine().CreateGameObject("spawner").AddComponent<Spawner>();
    Step();
    ASSERT_NE(spawner.spawned, nullptr);
    // The counter was added in the middle of a frame, so that frame gives it neither Start nor
    // Update.
    EXPECT_EQ(spawner.spawned->starts, 0);
    Step();
    EXPECT_EQ(spawner.spawned->starts, 1);
    EXPECT_EQ(spawner.spawned->updates, 1);
}

class DestroysItselfAtAwake : public StartCounter {
public:
    // Runs inside AddComponent, so the caller receives a component that is already marked for
    // destruction but still exists.
    void Awake() override { Destroy(GetGameObject()); }
};

TEST_F(Lifecycle, ComponentWhoseDestroyWasAskedNeverStarts) {
    Handle<DestroysItselfAtAwake> doomed =
        GetEngine().CreateGameObject("a").AddComponent<DestroysItselfAtAwake>();
    EXPECT_TRUE(doomed) << "still there until the end of the frame";
    EXPECT_TRUE(doomed->IsDestroying());
    // The end of this frame carries out the request and the handle turns null.
    Step();
    EXPECT_FALSE(doomed);
}

class Thrower : public Component {
public:
    // Throws on every update, so the number of logged errors equals the number of frames run.
    void Update() override { throw std::runtime_error("broken update"); }
};

TEST_F(Lifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    GameObject& object = GetEngine().CreateGameObject("Broken");
    object.AddComponent<Thrower>();
    StartCounter& after = GetEngine().CreateGameObject("b").AddComponent<StartCounter>();
    Step(2);
    // This object was made after the throwing one, and it still gets its update in both frames.
    EXPECT_EQ(after.updates, 2);
    // Two errors in two steps show that a component stays in the frame after it has thrown.
    EXPECT_EQ(GetLog().Count(LogLevel::Error), 2u);
    // The log entry names the hook, the component's type, its object and the exception's own text.
    EXPECT_TRUE(GetLog().Contains("Update of Tovel::Engine::(anonymous namespace)::Thrower on "
                                  "'Broken': broken update",
                                  LogLevel::Error));
}

class ThrowsAtAwake : public Probe {
public:
    ThrowsAtAwake() : Probe("t") {}
    // Replaces the recording version, so no "t.Awake" entry can appear in the journal.
    void Awake() override { throw std::runtime_error("no awake"); }
};

TEST_F(Lifecycle, ExceptionInAwakeStillEnablesAndStarts) {
    ThrowsAtAwake& component = GetEngine().CreateGameObject("a").AddComponent<ThrowsAtAwake>();
    EXPECT_TRUE(GetLog().Contains("no awake", LogLevel::Error));
    EXPECT_TRUE(component.IsActiveAndEnabled());
    Step();
    // The failed Awake still counts as done: OnEnable follows at once and Start comes with the
    // next step.
    EXPECT_EQ(Journal::Entries(), (Entries{"t.OnEnable", "t.Start"}));
}

TEST_F(Lifecycle, PauseFocusAndQuitReachWokenComponentsOfActiveObjects) {
    GameObject& active = GetEngine().CreateGameObject("active");
    active.AddComponent<Probe>("a");
    GameObject& asleep = GetEngine().CreateGameObject("asleep");
    asleep.SetActive(false);
    // Added to an inactive object, this probe never wakes and so hears none of the calls below.
    asleep.AddComponent<Probe>("s");
    Journal::Clear();

    GetEngine().SetApplicationPaused(true);
    // Repeating the current state sends nothing, and a second Quit is equally silent: five calls
    // leave three entries.
    GetEngine().SetApplicationPaused(true);
    GetEngine().SetApplicationPaused(false);
    GetEngine().Quit();
    GetEngine().Quit();
    EXPECT_EQ(Journal::Entries(), (Entries{"a.Pause(true)", "a.Pause(false)", "a.Quit"}));
    EXPECT_TRUE(GetEngine().IsQuitRequested());
}

// Makes its own engine instead of using the fixture, because the engine has to be torn down inside
// the test body.
TEST(LifecycleTeardown, EngineTeardownDisablesThenDestroysActiveSceneFirst) {
    Journal::Clear();
    {
        Engine engine;
        GameObject& kept = engine.CreateGameObject("kept");
        kept.AddComponent<Probe>("kept");
        engine.KeepAcrossScenes(kept);
        GameObject& root = engine.CreateGameObject("root");
        root.AddComponent<Probe>("root");
        root.CreateChild("child").AddComponent<Probe>("child");
        GameObject& sleeping = engine.CreateGameObject("sleeping");
        sleeping.SetActive(false);
        sleeping.AddComponent<Probe>("sleeping");
        // Drops the setup entries; what follows comes from the engine's destructor at the closing
        // brace.
        Journal::Clear();
    }
    // The active scene goes first, with every OnDisable before any OnDestroy, and the kept object
    // goes through the same two stages after it.
    EXPECT_EQ(Journal::Entries(), (Entries{"root.OnDisable", "child.OnDisable", "root.OnDestroy",
                                           "child.OnDestroy", "kept.OnDisable", "kept.OnDestroy"}))
        << "a component that never woke gets no OnDestroy";
}

// ---- Frame order ----

class OrderSystem : public IEngineSystem {
public:
    void OnInput(Engine&) override { Journal::Add("input"); }
    void OnFixedStepPhysics(Engine&) override { Journal::Add("physics"); }
    void OnFixedStepTriggers(Engine&) override { Journal::Add("triggers"); }
    void OnAfterRoutines(Engine&) override { Journal::Add("tweens"); }
    void OnRender(Engine&) override { Journal::Add("render"); }
};

class OrderProbe : public TickingProbe {
public:
    OrderProbe() : TickingProbe("c") {}
    void Start() override {
        TickingProbe::Start();
        // Each routine runs up to its first wait inside this call, so neither adds an entry during
        // Start itself.
        StartRoutine(Frames());
        StartRoutine(Ends());
    }
    Routine Frames() {
        // Endless by design: the loop ends when the owner's destruction frees the routine.
        while (true) {
            co_await NextFrame{};
            Journal::Add("routine");
        }
    }
    Routine Ends() {
        while (true) {
            co_await EndOfFrame{};
            Journal::Add("endOfFrame");
            // Read after the entry is added, so that "endOfFrame" stands before the hooks of the
            // destruction it asks for.
            if (destroyNow) {
                Destroy(GetGameObject());
            }
        }
    }
    bool destroyNow = false;
};

TEST_F(Lifecycle, FrameRunsItsStepsInOrder) {
    GetEngine().AddSystem<OrderSystem>();
    // The fixture runs without rendering, so the "render" step has to be switched on.
    GetEngine().SetRenderingEnabled(true);
    // A fixed step as long as one frame gives one physics round per Step.
    GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    OrderProbe& probe = GetEngine().CreateGameObject("a").AddComponent<OrderProbe>();
    // This first frame takes Start out of the way and leaves both routines waiting, so the journal
    // then shows an ordinary frame.
    Step();
    Journal::Clear();
    probe.destroyNow = true;
    Step();
    // The destruction asked for at the end of the frame is still carried out in that same frame.
    EXPECT_EQ(Journal::Entries(), (Entries{"input", "physics", "triggers", "c.FixedUpdate",
                                           "c.Update", "routine", "tweens", "c.LateUpdate",
                                           "render", "endOfFrame", "c.OnDisable", "c.OnDestroy"}));
}

// Its OnDestroy makes a ticking replacement, which may take over the handle slots it gave up.
class ReplacedOnDestroy : public TickingProbe {
public:
    using TickingProbe::TickingProbe;
    void OnDestroy() override {
        // Records its own end first, then makes the replacement while the destruction is still
        // under way.
        TickingProbe::OnDestroy();
        GetEngine().CreateGameObject("d").AddComponent<TickingProbe>("d");
    }
};

TEST_F(Lifecycle, DestroyedComponentsLeaveTheFrameAndTheirReplacementsJoinIt) {
    GetEngine().CreateGameObject("a").AddComponent<TickingProbe>("a");
    GameObject& b = GetEngine().CreateGameObject("b");
    b.AddComponent<ReplacedOnDestroy>("b");
    GameObject& c = GetEngine().CreateGameObject("c");
    TickingProbe& lone = c.AddComponent<TickingProbe>("c");
    c.AddComponent<TickingProbe>("e");
    Step();
    Destroy(b);
    // Removes one of two components on the object, so "e" must go on ticking without it.
    Destroy(lone);
    Step();
    Journal::Clear();
    // Frames counted from here have no b or c left, and d has joined behind a and e because it was
    // made last.
    Step(2);
    const auto updates = [] {
        Entries found;
        for (const std::string& entry : Journal::Entries()) {
            // The dot matters: "a.FixedUpdate" and "a.LateUpdate" also end in "Update" but not in
            // ".Update".
            if (entry.ends_with(".Update")) {
                found.push_back(entry);
            }
        }
        return found;
    };
    EXPECT_EQ(updates(),
              (Entries{"a.Update", "e.Update", "d.Update", "a.Update", "e.Update", "d.Update"}));
}

TEST_F(Lifecycle, RenderingIsSkippedHeadless) {
    GetEngine().AddSystem<OrderSystem>();
    Step();
    EXPECT_FALSE(Journal::Has("render"));
    // Shows that the system did run, so the missing "render" comes from that step alone being
    // skipped.
    EXPECT_TRUE(Journal::Has("tweens"));
}

class ThrowingSystem : public IEngineSystem {
public:
    void OnInput(Engine&) override { throw std::runtime_error("input died"); }
};

TEST_F(Lifecycle, ExceptionInASystemIsLoggedAndTheFrameGoesOn) {
    GetEngine().AddSystem<ThrowingSystem>();
    StartCounter& counter = GetEngine().CreateGameObject("a").AddComponent<StartCounter>();
    Step();
    EXPECT_EQ(counter.updates, 1);
    EXPECT_TRUE(GetLog().Contains("input died", LogLevel::Error));
    // A system that throws stays registered.
    EXPECT_NE(GetEngine().GetSystem<ThrowingSystem>(), nullptr);
}

} // namespace
} // namespace Tovel::Engine
