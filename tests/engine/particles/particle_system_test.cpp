/*
 * Drives a particle system in 1/60 s frames and compares its counts, states and motion with values
 * worked out by hand. A test fills in the public settings, starts timed emission with Play or
 * creates particles at once with Emit, and then advances time through Update. Random directions
 * and positions are checked by bounds instead, or by comparing systems built from equal and
 * different seeds.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rounds to whole frames, because a plain cast would cut a quotient a hair below 30 to 29. The
// frame time goes in as both the scaled and the unscaled delta, so the clock setting makes no
// difference here.
void Simulate(ParticleSystem& ps, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        ps.Update(kFrame, kFrame);
    }
}

// With lifetime and cycle both at 100 s, nothing expires or restarts in these short runs, so the
// live count equals the number emitted so far.
ParticleSystem LongLived(float rate) {
    ParticleSystem ps;
    ps.main.startLifetime = 100.0f;
    ps.main.duration = 100.0f;
    ps.emission.rateOverTime = rate;
    return ps;
}

TEST(ParticleSystem, RateOverTimeEmitsTheExpectedCounts) {
    ParticleSystem ps = LongLived(10.0f);
    EXPECT_FALSE(ps.IsPlaying());
    Simulate(ps, 1.0f);
    EXPECT_EQ(ps.ParticleCount(), 0u); // not playing, nothing emitted
    ps.Play();
    Simulate(ps, 1.0f);
    EXPECT_EQ(ps.ParticleCount(), 10u);
    Simulate(ps, 1.5f);
    EXPECT_EQ(ps.ParticleCount(), 25u);
    ps.emission.rateOverTime = 30.0f; // changed while running, as the hose upgrades do
    // Half a second at the new rate adds 15 to the 25 already there.
    Simulate(ps, 0.5f);
    EXPECT_EQ(ps.ParticleCount(), 40u);
}

TEST(ParticleSystem, BurstsFireOncePerCycleAndMaxParticlesCaps) {
    ParticleSystem ps;
    ps.main.startLifetime = 100.0f;
    ps.main.duration = 1.0f;
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts = {{0.0f, 5}, {0.5f, 3}};
    ps.Play();
    Simulate(ps, 0.1f);
    EXPECT_EQ(ps.ParticleCount(), 5u);
    Simulate(ps, 0.5f);
    EXPECT_EQ(ps.ParticleCount(), 8u);
    Simulate(ps, 0.5f); // into the second cycle
    EXPECT_EQ(ps.ParticleCount(), 13u);
    ps.main.maxParticles = 15;
    // From 1.1 s to 3.1 s the bursts at 1.5, 2.0, 2.5 and 3.0 s would add 16 and reach 29, so it
    // is the cap that holds the count at 15.
    Simulate(ps, 2.0f);
    EXPECT_EQ(ps.ParticleCount(), 15u);
}

TEST(ParticleSystem, ParticlesExpireAfterTheirLifetime) {
    ParticleSystem ps;
    ps.main.startLifetime = 0.5f;
    // Emit works without Play, so the system can be alive while not playing.
    ps.Emit(4);
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_FALSE(ps.IsPlaying());
    Simulate(ps, 0.4f);
    EXPECT_EQ(ps.ParticleCount(), 4u);
    Simulate(ps, 0.2f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, StopEndsEmissionButLiveParticlesFinish) {
    ParticleSystem ps;
    ps.main.startLifetime = 1.0f;
    ps.emission.rateOverTime = 20.0f;
    ps.Play();
    Simulate(ps, 0.5f);
    EXPECT_EQ(ps.ParticleCount(), 10u);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());
    // At 0.9 s even the oldest particle is younger than its 1 s lifetime; at 1.6 s the youngest,
    // born by 0.5 s, is past it.
    Simulate(ps, 0.4f);
    EXPECT_EQ(ps.ParticleCount(), 10u);
    Simulate(ps, 0.7f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();
    Simulate(ps, 0.5f);
    ps.Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST(ParticleSystem, OneShotStopsEmittingAfterItsDurationThenStopsPlaying) {
    ParticleSystem ps;
    ps.main.loop = false;
    ps.main.duration = 1.0f;
    ps.main.startLifetime = 0.5f;
    ps.emission.rateOverTime = 10.0f;
    ps.Play();
    // Emission ended at 1.0 s, but particles born just before then live until about 1.5 s, and the
    // system counts as playing until they are gone.
    Simulate(ps, 1.2f);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());
    Simulate(ps, 0.5f);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

struct ConeCase {
    float angle;
    float radius;
    float speed;
};

class ConeEmission : public ::testing::TestWithParam<ConeCase> {};

TEST_P(ConeEmission, DirectionsStayInsideTheConeAroundTheEmitterForward) {
    const ConeCase c = GetParam();
    ParticleSystem ps(99);
    ps.shape.angle = c.angle;
    ps.shape.radius = c.radius;
    ps.main.startSpeed = c.speed;
    const Vector3 origin{1, 2, 3};
    ps.SetPose(origin, Quaternion::Euler(0, 90, 0)); // forward is now +x
    ps.Emit(500);
    ASSERT_EQ(ps.ParticleCount(), 500u);
    // A negative speed sends particles backwards, so the cone is measured around -x instead of +x.
    const Vector3 axis = c.speed < 0 ? Vector3::Left() : Vector3::Right();
    float widest = 0.0f;
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.velocity.Magnitude(), std::fabs(c.speed), 1e-3f);
        const float cosine = Vector3::Dot(p.velocity.Normalized(), axis);
        // Rounding can lift the cosine just above 1, where acos would return NaN, hence the clamp.
        const float degrees = std::acos(std::min(1.0f, cosine)) * Maths::Rad2Deg;
        EXPECT_LE(degrees, c.angle + 0.01f);
        widest = std::max(widest, degrees);
        const Vector3 offset = p.position - origin;
        EXPECT_NEAR(offset.x, 0.0f, 1e-4f); // on the base disc
        EXPECT_LE(offset.Magnitude(), c.radius + 1e-4f);
    }
    // Without this lower bound, particles that all flew straight along the axis would pass too.
    EXPECT_GT(widest, c.angle * 0.8f); // and they do fan out
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConeEmission,
                         ::testing::Values(ConeCase{10.0f, 0.02f, 3.0f},
                                           ConeCase{30.0f, 0.0f, 5.0f},
                                           ConeCase{25.0f, 0.5f, -2.2f}));

TEST(ParticleSystem, SphereAndPointShapes) {
    ParticleSystem ps(3);
    ps.shape.shapeType = ParticleShapeType::Sphere;
    ps.shape.radius = 2.0f;
    ps.Emit(200);
    for (const Particle& p : ps.Particles()) {
        EXPECT_LE(p.position.Magnitude(), 2.0f + 1e-4f);
        EXPECT_GT(Vector3::Dot(p.velocity, p.position), -1e-4f); // outwards
    }
    // Clearing first makes index 0 the new Point particle rather than a leftover from the sphere.
    ps.Clear();
    ps.shape.shapeType = ParticleShapeType::Point;
    ps.Emit(1);
    EXPECT_EQ(ps.Particles()[0].position, Vector3{});
    EXPECT_EQ(ps.Particles()[0].velocity, (Vector3{0, 0, 5}));
}

TEST(ParticleSystem, ScaledClockByDefaultUnscaledOnRequest) {
    ParticleSystem ps = LongLived(10.0f);
    ps.Play();
    for (int i = 0; i < 60; ++i) {
        ps.Update(0.0f, kFrame); // the game is frozen
    }
    EXPECT_EQ(ps.ParticleCount(), 0u);
    // The 60 frozen frames are not made up for after the switch: the count ends at 10, not 20.
    ps.main.useUnscaledTime = true;
    for (int i = 0; i < 60; ++i) {
        ps.Update(0.0f, kFrame);
    }
    EXPECT_EQ(ps.ParticleCount(), 10u);
}

TEST(ParticleSystem, GravityColourAndStartValuesApply) {
    ParticleSystem ps;
    ps.shape.shapeType = ParticleShapeType::Point;
    ps.main.startSpeed = 0.0f;
    ps.main.startSize = 0.25f;
    ps.main.startLifetime = 2.0f;
    ps.main.gravityModifier = 1.0f;
    ps.main.startColor = Color::Red();
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.start = Color::White();
    ps.colorOverLifetime.end = Color::White().WithAlpha(0.0f);
    ps.Emit(1);
    Simulate(ps, 1.0f);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_FLOAT_EQ(p.size, 0.25f);
    EXPECT_EQ(p.color.r, 1.0f);
    // Half of the 2 s life has passed, so alpha is halfway from 1 to 0.
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto positions = [](std::uint64_t seed) {
        ParticleSystem ps(seed);
        ps.Emit(20);
        std::vector<Vector3> out;
        for (const Particle& p : ps.Particles()) {
            out.push_back(p.position);
        }
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

} // namespace
} // namespace Tovel::Engine
