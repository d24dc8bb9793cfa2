#pragma once

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Tovel::Engine {

// Emission shapes, all facing the emitter's forward (+z). Cone: particles leave a disc of
// `radius`, tilted outwards up to `angle` at the rim (at random within `angle` when the radius
// is 0). Sphere: from inside the sphere, straight outwards. Point: from the emitter, along
// forward.
enum class ParticleShapeType { Point, Sphere, Cone };

struct ParticleShapeModule {
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.0f; // degrees, 0..90
    float radius = 1.0f;
};

struct ParticleMainModule {
    float duration = 5.0f; // one emission cycle, seconds
    bool loop = true;
    float startSpeed = 5.0f; // negative sends particles backwards
    float startLifetime = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f; // times 9.81 downwards
    int maxParticles = 1000;
    bool useUnscaledTime = false; // run on the real clock, through a time scale of 0
};

struct ParticleBurst {
    float time = 0.0f; // in the cycle
    int count = 0;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
};

// Start colour multiplied by a blend from `start` to `end` over each particle's life.
struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Color start = Color::White();
    Color end = Color::White();
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size = 1.0f;
    Color color;      // as drawn now
    Color startColor; // as emitted
    float age = 0.0f;
    float lifetime = 1.0f;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// A particle simulation without drawing. Particles live in world space: moving the emitter
// leaves the emitted ones where they are. The modules are plain fields the game changes while
// it runs. Deterministic for a given seed and sequence of calls.
class ParticleSystem {
public:
    explicit ParticleSystem(std::uint64_t seed = 1);

    ParticleMainModule main;
    ParticleShapeModule shape;
    ParticleEmissionModule emission;
    ParticleColorOverLifetimeModule colorOverLifetime;

    void SetPose(Vector3 position, Quaternion rotation);
    Vector3 Position() const { return m_position; }

    // Starts a cycle from time 0 (bursts at 0 fire on the next update); no effect while playing.
    void Play();
    // Not playing afterwards; live particles finish their lives unless cleared.
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear();
    // Emits at once, playing or not.
    void Emit(int count);
    void SetSeed(std::uint64_t seed);

    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_playing && m_emitting; }
    // Playing or still showing particles; a one-shot effect can go once this turns false.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    float Time() const { return m_time; }

    // Takes both clocks and uses the one `main.useUnscaledTime` names.
    void Update(float scaledDeltaTime, float unscaledDeltaTime);

    std::size_t ParticleCount() const { return m_particles.size(); }
    std::span<const Particle> Particles() const { return m_particles; }

private:
    float NextFloat();
    void EmitOne();
    void FireBursts(float from, float to);

    Vector3 m_position;
    Quaternion m_rotation;
    std::vector<Particle> m_particles;
    std::uint64_t m_random = 0;
    float m_time = 0.0f;
    double m_rateCarry = 0.0;
    bool m_playing = false;
    bool m_emitting = false;
};

} // namespace Tovel::Engine
