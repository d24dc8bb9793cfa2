/*
 * Simulates a rope as a chain of points with Verlet integration: no velocity is stored, it is the
 * gap between m_points and m_previous. Step moves the inner points, pins both ends, then pulls the
 * segments towards their length over several passes. Reset has to come before the first Step,
 * because it sets the base length from which the segment length follows.
 */
#include "engine/rope/rope.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

Rope::Rope(RopeSettings settings) : m_settings(settings) {
    // At least one segment means at least two points, which keeps the divisions in Reset and
    // SegmentLength away from zero.
    m_settings.segmentCount = std::max(1, m_settings.segmentCount);
    m_settings.iterations = std::max(1, m_settings.iterations);
    m_settings.damping = Maths::Clamp01(m_settings.damping);
    SetStretchScale(m_settings.stretchScale);
    m_points.resize(static_cast<std::size_t>(m_settings.segmentCount) + 1);
    m_previous.resize(m_points.size());
}

void Rope::Reset(Vector3 start, Vector3 end) {
    m_start = start;
    m_end = end;
    m_baseLength =
        m_settings.restLength > 0.0f ? m_settings.restLength : Vector3::Distance(start, end);
    const float last = static_cast<float>(m_points.size() - 1);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        m_points[i] = Vector3::Lerp(start, end, static_cast<float>(i) / last);
    }
    // Equal current and previous positions mean the rope starts at rest.
    m_previous = m_points;
    KeepAboveGround();
}

void Rope::SetEnds(Vector3 start, Vector3 end) {
    m_start = start;
    m_end = end;
}

void Rope::SetStretchScale(float scale) {
    // A negative or NaN scale would turn the constraints inside out.
    m_settings.stretchScale = scale > 0.0f ? scale : 0.0f;
}

float Rope::CurrentLength() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        length += Vector3::Distance(m_points[i - 1], m_points[i]);
    }
    return length;
}

void Rope::KeepAboveGround() {
    if (!m_settings.groundCollision) {
        return;
    }
    const float floor = m_settings.groundHeight + m_settings.radius;
    // The loop leaves out both ends: they stay where they are pinned, even below the floor.
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i) {
        m_points[i].y = std::max(m_points[i].y, floor);
    }
}

void Rope::Step(float deltaTime) {
    // Written as a negation so that a NaN delta is rejected along with zero and negative ones.
    if (!(deltaTime > 0.0f)) {
        return;
    }
    const Vector3 pull = m_settings.gravity * (deltaTime * deltaTime);
    const float keep = 1.0f - m_settings.damping;
    const std::size_t last = m_points.size() - 1;
    for (std::size_t i = 1; i < last; ++i) {
        const Vector3 current = m_points[i];
        // With damping 0.02, a point that moved 0.1 in the last step moves 0.098 now, plus the
        // pull of gravity.
        m_points[i] += (current - m_previous[i]) * keep + pull;
        m_previous[i] = current;
    }
    m_points[0] = m_previous[0] = m_start;
    m_points[last] = m_previous[last] = m_end;

    const float segment = SegmentLength();
    // How far the segment from point i is off its length, along it; false when its points meet.
    const auto offBy = [&](std::size_t i, Vector3& correction) {
        const Vector3 d = m_points[i + 1] - m_points[i];
        const float length = d.Magnitude();
        // Points that meet give no direction to correct along, and the division below would be by
        // zero.
        if (length < 1e-7f) {
            return false;
        }
        // A segment 1.2 long that should be 1.0 gives 0.2 along d. A segment that is too short
        // gives a negative factor, so the same code pushes its points apart.
        correction = d * ((length - segment) / length);
        return true;
    };
    // With both ends pinned on one segment there is nothing to move.
    if (last < 2) {
        return;
    }
    Vector3 correction;
    for (int pass = 0; pass < m_settings.iterations; ++pass) {
        // Pinned ends do not move: a free point next to one takes the whole correction.
        if (offBy(0, correction)) {
            m_points[1] -= correction;
        }
        // Only segments between two free points are handled here, each point taking half of the
        // error.
        for (std::size_t i = 1; i + 1 < last; ++i) {
            if (offBy(i, correction)) {
                m_points[i] += correction * 0.5f;
                m_points[i + 1] -= correction * 0.5f;
            }
        }
        if (offBy(last - 1, correction)) {
            m_points[last - 1] += correction;
        }
        // Runs inside every pass so that the next one can even out the stretch caused by lifting
        // points.
        KeepAboveGround();
    }
}

} // namespace Tovel::Engine
