/*
 * Checks that a Handle gives its object until the object is really destroyed, and null from then
 * on, even after new objects or a new engine have been made. Destroy only marks its target and the
 * next Step carries it out, so the tests look at handles on both sides of that call. Watcher
 * reports from inside OnDestroy whether another object still reads as alive. The journal is shared
 * by all tests, so the fixture empties it before each one.
 */
#include "tests/engine/core/probe.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

using Probes::Journal;
using Probes::Probe;

class Watcher : public Probe {
public:
    Watcher() : Probe("w") {}
    void OnDestroy() override {
        // The base hook records first, so "w.OnDestroy" comes before the line about the other
        // object.
        Probe::OnDestroy();
        Journal::Add(other ? "w.other alive" : "w.other gone");
    }
    Handle<GameObject> other;
};

class Handles : public Testing::EngineFixture {
protected:
    void SetUp() override { Journal::Clear(); }
};

TEST_F(Handles, DestroyIsDeferredThenEveryHandleReadsNullAtOnce) {
    GameObject& object = GetEngine().CreateGameObject("doomed");
    GameObject& child = object.CreateChild("child");
    Watcher& watcher = child.AddComponent<Watcher>();
    // The watcher points up at the root of its own tree, which goes in the same destruction.
    watcher.other = object;
    const Handle<GameObject> objectHandle = object;
    const Handle<GameObject> childHandle = child;
    const Handle<Watcher> watcherHandle = watcher;
    const Handle<Component> asComponent = watcherHandle;

    Destroy(object);
    // A repeated request adds nothing: OnDestroy is still counted once below.
    Destroy(object);
    EXPECT_TRUE(object.IsDestroying());
    EXPECT_TRUE(watcher.IsDestroying()) << "its object's tree is going";
    EXPECT_EQ(objectHandle.Get(), &object) << "still there during the frame";
    EXPECT_EQ(child.GetComponent<Watcher>(), &watcher);

    Step();
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(watcherHandle);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(Journal::Count("w.OnDisable"), 1u);
    EXPECT_EQ(Journal::Count("w.OnDestroy"), 1u);
    EXPECT_EQ(GetEngine().GetActiveScene().GetRootCount(), 0u);
    EXPECT_EQ(GetEngine().GetLiveObjectCount(), 0u);
}

TEST_F(Handles, ObjectsDestroyedTogetherAlreadyReadNullInEachOthersOnDestroy) {
    GetEngine().RegisterScene("Empty", [](Scene&) {});
    GameObject& first = GetEngine().CreateGameObject("first");
    first.AddComponent<Watcher>().other = GetEngine().CreateGameObject("second");
    GetEngine().LoadScene("Empty");
    // Loading the scene takes out both objects together, and the handle to "second" is already
    // null when the watcher's OnDestroy looks at it.
    EXPECT_EQ(Journal::Entries(), (std::vector<std::string>{"w.Awake", "w.OnEnable", "w.OnDisable",
                                                            "w.OnDestroy", "w.other gone"}));
}

TEST_F(Handles, AReusedSlotGetsANewGenerationSoOldHandlesStayNull) {
    Handle<GameObject> old = GetEngine().CreateGameObject("old");
    Destroy(old.Get());
    Step();
    GameObject& fresh = GetEngine().CreateGameObject("fresh");
    const Handle<GameObject> freshHandle = fresh;
    EXPECT_FALSE(old);
    EXPECT_EQ(freshHandle.Get(), &fresh);
    // Both handles may name the same slot, but they still differ, so the old one cannot pick up
    // the new object.
    EXPECT_NE(old, freshHandle);
    EXPECT_TRUE(freshHandle == &fresh);
    EXPECT_FALSE(Handle<GameObject>());
    EXPECT_FALSE(Handle<GameObject>(nullptr));
}

TEST_F(Handles, DestroyingOnlyAComponentLeavesItsObject) {
    GameObject& object = GetEngine().CreateGameObject("a");
    Handle<Probe> probe = object.AddComponent<Probe>("p");
    Destroy(probe.Get());
    Step();
    EXPECT_FALSE(probe);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(Journal::Count("p.OnDestroy"), 1u);
    EXPECT_TRUE(Handle<GameObject>(object));
}

TEST(HandlesAcrossEngines, AHandleKeptFromAnEarlierEngineReadsNull) {
    Handle<GameObject> kept;
    {
        Engine first;
        kept = first.CreateGameObject("from the first engine");
        EXPECT_TRUE(kept);
    }
    // Testing a handle has to work even while no engine exists.
    EXPECT_FALSE(kept) << "no engine";
    Engine second;
    GameObject& sameSlot = second.CreateGameObject("from the second engine");
    // The second engine's first object is made just as the first engine's was, yet the old handle
    // must not match it.
    EXPECT_FALSE(kept);
    EXPECT_TRUE(Handle<GameObject>(sameSlot));
}

} // namespace
} // namespace Tovel::Engine
