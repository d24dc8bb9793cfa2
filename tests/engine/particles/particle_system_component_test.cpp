/*
 * Tests the component that ties a ParticleSystem to a game object: it takes its position from the
 * transform, its time from the scaled or unscaled clock, and its end from deactivation or a stop
 * action. The engine is advanced for real, so the results depend on the order of settings and
 * steps.
 */
#include "engine/particles/particle_system_component.h"
#include "tests/support/engine_fixture.h"

namespace Tovel::Engine {
namespace {

class ParticleComponentTest : public Testing::EngineFixture {};

TEST_F(ParticleComponentTest, FollowsItsTransformAndRunsOnTheClockItNames) {
    GameObject& nozzle = GetEngine().CreateGameObject("Nozzle");
    nozzle.GetTransform().SetPosition({1, 2, 3});
    ParticleSystemComponent& jet = nozzle.AddComponent<ParticleSystemComponent>();
    // Longer than the whole test, so particles do not run out by age.
    jet.GetParticleSystem().main.startLifetime = 10.0f;
    EXPECT_TRUE(jet.IsPlaying()) << "plays on awake by default";
    Advance(0.5);
    EXPECT_GT(jet.GetParticles().size(), 0u);
    EXPECT_EQ(jet.GetParticleSystem().Position(), (Vector3{1, 2, 3}));

    GetTime().SetTimeScale(0.0f);
    const float frozenAt = jet.GetParticleSystem().Time();
    Step(10);
    EXPECT_FLOAT_EQ(jet.GetParticleSystem().Time(), frozenAt);
    // Changed while the system is running and the time scale is still 0, so the clock has to be
    // chosen anew as frames pass.
    jet.GetParticleSystem().main.useUnscaledTime = true;
    Step(10);
    EXPECT_GT(jet.GetParticleSystem().Time(), frozenAt);

    ParticleBatch batch;
    jet.FillBatch(batch);
    EXPECT_EQ(batch.particles.size(), jet.GetParticles().size());

    nozzle.SetActive(false);
    EXPECT_FALSE(jet.IsAlive()) << "deactivating stops and clears";
}

TEST_F(ParticleComponentTest, PlayWithChildrenAndDestroyWhenDone) {
    GameObject& effect = GetEngine().CreateGameObject("Splash");
    ParticleSystemComponent& root = effect.AddComponent<ParticleSystemComponent>(false);
    ParticleSystemComponent& child =
        effect.CreateChild("Drops").AddComponent<ParticleSystemComponent>(false);
    for (ParticleSystemComponent* system : {&root, &child}) {
        ParticleSystem& ps = system->GetParticleSystem();
        // Emission ends at 0.2 s and a particle lives 0.3 s, so the last one is gone by about 0.5
        // s.
        ps.main.loop = false;
        ps.main.duration = 0.2f;
        ps.main.startLifetime = 0.3f;
    }
    root.stopAction = ParticleStopAction::Destroy;
    EXPECT_FALSE(root.IsPlaying());
    root.Play();
    EXPECT_TRUE(child.IsPlaying());

    // The handle turns false when the object is destroyed, whereas the references root and child
    // must not be used after that.
    const Handle<GameObject> handle(effect);
    Advance(0.4);
    // At 0.4 s emission is over but late particles are still alive, so the stop action has to
    // wait. By 0.7 s it must have run.
    EXPECT_TRUE(handle);
    Advance(0.3);
    EXPECT_FALSE(handle) << "gone once stopped and empty";
}

} // namespace
} // namespace Tovel::Engine
