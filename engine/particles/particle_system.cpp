/*
 * Simulates particles in world space from the module settings. Update first ages and moves the
 * particles already alive, then emits new ones from the rate and the bursts, so a new particle
 * stays where it was born until the next step. Both sources go through Emit, which enforces the
 * cap and leaves placement to EmitOne. Random draws share the one m_random state, so adding or
 * reordering a NextFloat call changes the effects that follow for the same seed.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

namespace {

constexpr float kGravity = 9.81f;
// Authored maximum counts above this are taken as this, so a typo cannot reserve gigabytes.
constexpr int kParticleLimit = 100000;

// Scrambles the seed so that neighbours such as 1 and 2 start the generator in unrelated states.
std::uint64_t SplitMix(std::uint64_t seed) {
    seed += 0x9E3779B97F4A7C15ull;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ull;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBull;
    return seed ^ (seed >> 31);
}

} // namespace

ParticleSystem::ParticleSystem(std::uint64_t seed) {
    SetSeed(seed);
}

void ParticleSystem::SetSeed(std::uint64_t seed) {
    // xorshift needs a non-zero state.
    m_random = SplitMix(seed) | 1u;
}

// Keeps the top 24 bits of the product, as many as a float holds exactly, and divides by 2^24, so
// the result is at least 0 and never rounds up to 1.
float ParticleSystem::NextFloat() {
    m_random ^= m_random >> 12;
    m_random ^= m_random << 25;
    m_random ^= m_random >> 27;
    const std::uint64_t bits = m_random * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(bits >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::SetPose(Vector3 position, Quaternion rotation) {
    m_position = position;
    m_rotation = rotation;
}

// A one-shot system counts as playing until its last particle dies, so a restart before then needs
// Stop first. Particles left from an earlier run are kept.
void ParticleSystem::Play() {
    if (m_playing) {
        return;
    }
    m_playing = true;
    m_emitting = true;
    m_time = 0.0f;
    m_rateCarry = 0.0;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    m_playing = false;
    m_emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

void ParticleSystem::Emit(int count) {
    // With a maximum of 1000 and 990 alive, Emit(50) adds 10. Lowering the maximum removes
    // nothing; it only blocks emission until enough particles have died.
    const int limit = std::clamp(main.maxParticles, 0, kParticleLimit);
    if (m_particles.capacity() < static_cast<std::size_t>(limit)) {
        m_particles.reserve(static_cast<std::size_t>(limit));
    }
    for (int i = 0; i < count && m_particles.size() < static_cast<std::size_t>(limit); ++i) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    Vector3 offset;
    Vector3 direction = Vector3::Forward();
    switch (shape.shapeType) {
    case ParticleShapeType::Point:
        break;
    case ParticleShapeType::Sphere: {
        // A uniform height together with a uniform angle around the axis spreads directions evenly
        // over the sphere, without crowding at the poles.
        const float z = NextFloat() * 2.0f - 1.0f;
        const float phi = NextFloat() * 2.0f * Maths::Pi;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {ring * std::cos(phi), ring * std::sin(phi), z};
        // The cube root fills the volume evenly: the inner half of the radius holds an eighth of
        // the volume, so a draw of 0.125 lands at half the radius.
        offset = direction * (std::max(0.0f, shape.radius) * std::cbrt(NextFloat()));
        break;
    }
    case ParticleShapeType::Cone: {
        const float angle = Maths::Clamp(shape.angle, 0.0f, 90.0f) * Maths::Deg2Rad;
        const float radius = std::max(0.0f, shape.radius);
        // The square root fills the disc evenly: a draw of 0.25 gives a spread of 0.5, which is
        // half the radius and, at an angle of 25, a tilt of 12.5 degrees.
        const float spread = std::sqrt(NextFloat());
        const float theta = NextFloat() * 2.0f * Maths::Pi;
        const Vector3 radial{std::cos(theta), std::sin(theta), 0.0f};
        offset = radial * (radius * spread);
        // Tilt grows with the distance from the axis, so the jet fans out from its base.
        const float tilt = angle * spread;
        direction = radial * std::sin(tilt) + Vector3::Forward() * std::cos(tilt);
        break;
    }
    }
    Particle p;
    p.position = m_position + m_rotation * offset;
    p.velocity = m_rotation * direction * main.startSpeed;
    p.size = main.startSize;
    p.startColor = main.startColor;
    // Set here because the particle can be drawn before an update has blended its colour.
    p.color =
        colorOverLifetime.enabled ? main.startColor * colorOverLifetime.start : main.startColor;
    p.lifetime = main.startLifetime;
    m_particles.push_back(p);
}

// The range includes `from` but not `to`, so a burst on the border of two steps fires once.
// Callers never pass a `to` beyond the duration, so a burst timed at the duration or later does
// not fire.
void ParticleSystem::FireBursts(float from, float to) {
    for (const ParticleBurst& burst : emission.bursts) {
        if (burst.time >= from && burst.time < to) {
            Emit(burst.count);
        }
    }
}

void ParticleSystem::Update(float scaledDeltaTime, float unscaledDeltaTime) {
    const float dt = main.useUnscaledTime ? unscaledDeltaTime : scaledDeltaTime;
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) {
        return;
    }

    const Vector3 fall = Vector3::Down() * (kGravity * main.gravityModifier * dt);
    std::size_t live = 0;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        Particle p = m_particles[i];
        p.age += dt;
        // Survivors have a lifetime greater than their age, which is above 0 here, so the division
        // for the blend below is sound. A lifetime of 0 or less ends at the first update.
        if (!(p.age < p.lifetime)) {
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        if (colorOverLifetime.enabled) {
            const Color blend =
                Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, p.age / p.lifetime);
            p.color = p.startColor * blend;
        }
        // Packs survivors to the front in their old order; `live` never passes `i`, so no unread
        // particle is overwritten.
        m_particles[live++] = p;
    }
    m_particles.resize(live);

    if (m_emitting) {
        const float duration = std::max(main.duration, 1e-3f);
        float from = m_time;
        float to = m_time + dt;
        if (emission.enabled) {
            m_rateCarry += static_cast<double>(std::max(0.0f, emission.rateOverTime)) * dt;
            // A little slack so 60 steps of 1/60 s at 10 per second give 10, not 9.
            const double whole = std::floor(m_rateCarry + 1e-4);
            // The slack can make `whole` slightly larger than the carry, hence the floor at 0.
            m_rateCarry = std::max(0.0, m_rateCarry - whole);
            Emit(static_cast<int>(std::min(whole, static_cast<double>(kParticleLimit))));
        }
        // For a duration of 5, a looping step from 4.9 to 5.2 fires the bursts in 4.9..5 here,
        // then those in 0..0.2 below.
        if (to >= duration) {
            if (emission.enabled) {
                FireBursts(from, duration);
            }
            if (main.loop) {
                // A step longer than a whole cycle skips the cycles in between.
                from = 0.0f;
                to = std::fmod(to - duration, duration);
            } else {
                m_emitting = false;
                to = duration;
            }
        }
        if (m_emitting && emission.enabled) {
            FireBursts(from, to);
        }
        m_time = to;
    }
    // Ends a one-shot run only after its last particle is gone.
    if (m_playing && !m_emitting && m_particles.empty()) {
        m_playing = false;
    }
}

} // namespace Tovel::Engine
