#pragma once

#include "engine/math/vector.h"

#include <span>
#include <vector>

namespace Tovel::Engine {

struct RopeSettings {
    int segmentCount = 20;
    // Unstretched length; 0 or less takes the distance between the ends given to Reset.
    float restLength = 0.0f;
    // Factor on the rest length; the hose sets it from its reach.
    float stretchScale = 1.0f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    int iterations = 30;   // constraint passes per step
    float damping = 0.02f; // fraction of the velocity lost per step
    bool groundCollision = false;
    float groundHeight = 0.0f;
    float radius = 0.05f; // thickness kept above the ground
};

// A Verlet rope between two pinned ends (the hose from its source to the hand). Points() runs
// from the start to the end, segmentCount + 1 points.
class Rope {
public:
    explicit Rope(RopeSettings settings = {});

    // Lays the rope straight between the ends and pins them.
    void Reset(Vector3 start, Vector3 end);
    // Moves the pinned ends; the rope follows at the next steps.
    void SetEnds(Vector3 start, Vector3 end);
    void SetStretchScale(float scale);
    float StretchScale() const { return m_settings.stretchScale; }

    // The length the rope settles to when slack: base length × stretch scale.
    float RestLength() const { return m_baseLength * m_settings.stretchScale; }
    float SegmentLength() const {
        return RestLength() / static_cast<float>(m_settings.segmentCount);
    }
    // Sum of the segments as they are now.
    float CurrentLength() const;

    void Step(float deltaTime);
    std::span<const Vector3> Points() const { return m_points; }

private:
    void KeepAboveGround();

    RopeSettings m_settings;
    float m_baseLength = 0.0f;
    Vector3 m_start;
    Vector3 m_end;
    std::vector<Vector3> m_points;
    std::vector<Vector3> m_previous;
};

} // namespace Tovel::Engine
