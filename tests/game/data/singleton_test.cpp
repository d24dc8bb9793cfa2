/*
 * Checks which component becomes the instance of a singleton, and when it stops being so, for the
 * scene-bound Singleton and for SingletonPersistent, which outlives scene loads. Registration
 * happens in Awake, during AddComponent, while destruction is only marked at first and carried out
 * by a later Step. The tests therefore look at the state both before and after stepping.
 */
#include "game/data/singleton.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Engine::GameObject;
using Engine::Handle;

class Manager : public Singleton<Manager> {
public:
    void Awake() override {
        // The base decides who is the instance, so it has to run before IsInstance is asked. A
        // duplicate skips its own set-up by that answer.
        Singleton<Manager>::Awake();
        ranOwnSetUp = IsInstance();
    }
    void Start() override { ++starts; }
    bool ranOwnSetUp = false;
    int starts = 0;
};

class Music : public SingletonPersistent<Music> {
public:
    // Exposes the base's flag: true for the instance in use, false for a duplicate.
    bool IsRegistered() const { return m_enabled; }
};

class Singletons : public Testing::EngineFixture {
protected:
    void SetUp() override {
        // The scene is registered with an empty builder, so it adds no singleton of its own after
        // a load.
        GetEngine().RegisterScene("Next", [](Engine::Scene&) {});
    }
};

TEST_F(Singletons, TheSecondInstanceDestroysItsOwnObject) {
    EXPECT_EQ(Manager::Instance(), nullptr) << "Instance never creates one";
    Manager& first = GetEngine().CreateGameObject("first").AddComponent<Manager>();
    GameObject& secondObject = GetEngine().CreateGameObject("second");
    Manager& second = secondObject.AddComponent<Manager>();
    // Taken before Step, because the plain references dangle once the object is gone, whereas the
    // handle then tests false.
    const Handle<GameObject> secondHandle = secondObject;

    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_TRUE(first.ranOwnSetUp);
    EXPECT_FALSE(second.ranOwnSetUp);
    EXPECT_TRUE(secondObject.IsDestroying());
    Step();
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_EQ(first.starts, 1);
}

TEST_F(Singletons, ADestroyedInstanceCountsAsNone) {
    GameObject& firstObject = GetEngine().CreateGameObject("first");
    firstObject.AddComponent<Manager>();
    // The object is only marked here and still exists when the replacement awakes.
    Engine::Destroy(firstObject);
    Manager& replacement = GetEngine().CreateGameObject("replacement").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &replacement) << "one on its way out does not block a new one";
    Step();
    EXPECT_EQ(Manager::Instance(), &replacement);
    EXPECT_FALSE(replacement.IsDestroying());

    GetEngine().LoadScene("Next");
    EXPECT_EQ(Manager::Instance(), nullptr) << "a scene singleton dies with its scene";
}

TEST_F(Singletons, PersistentInstanceIsCreatedWhenNoneExistsAndSurvivesSceneLoads) {
    Music& music = Music::Instance();
    EXPECT_TRUE(music.IsRegistered());
    EXPECT_EQ(&Music::Instance(), &music);
    // Living in the persistent scene is what carries the object through LoadScene.
    EXPECT_EQ(music.GetGameObject().GetScene(), &GetEngine().GetPersistentScene());
    GetEngine().LoadScene("Next");
    EXPECT_EQ(&Music::Instance(), &music);
    EXPECT_EQ(GetEngine().FindObjectsOfType<Music>().size(), 1u);
}

TEST_F(Singletons, PersistentInstanceIsTheFirstOneAndLaterOnesDestroyThemselves) {
    Music& placed = GetEngine().CreateGameObject("placed").AddComponent<Music>();
    Music& extra = GetEngine().CreateGameObject("extra").AddComponent<Music>();
    EXPECT_EQ(&Music::Instance(), &placed);
    EXPECT_FALSE(extra.IsRegistered());
    Step();
    EXPECT_EQ(GetEngine().FindObjectsOfType<Music>().size(), 1u);
}

// Class-wide registrations are handles, so the next test's fresh engine starts with none.
TEST_F(Singletons, AFreshEngineStartsWithoutInstances) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(GetEngine().FindObjectsOfType<Music>().size(), 0u);
    Music& music = Music::Instance();
    // An instance made on demand gets an object named after its fully qualified type.
    EXPECT_EQ(music.GetGameObject().GetName(), "Tovel::(anonymous namespace)::Music");
}

} // namespace
} // namespace Tovel
