#include "engine/rope/rope.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

Rope::Rope(RopeSettings settings) : m_settings(settings) {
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
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i) {
        m_points[i].y = std::max(m_points[i].y, floor);
    }
}

void Rope::Step(float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return;
    }
    const Vector3 pull = m_settings.gravity * (deltaTime * deltaTime);
    const float keep = 1.0f - m_settings.damping;
    const std::size_t last = m_points.size() - 1;
    for (std::size_t i = 1; i < last; ++i) {
        const Vector3 current = m_points[i];
        m_points[i] += (current - m_previous[i]) * keep + pull;
        m_previous[i] = current;
    }
    m_points[0] = m_previous[0] = m_start;
    m_points[last] = m_previous[last] = m_end;

    const float segment = SegmentLength();
    for (int pass = 0; pass < m_settings.iterations; ++pass) {
        for (std::size_t i = 0; i < last; ++i) {
            Vector3& a = m_points[i];
            Vector3& b = m_points[i + 1];
            const Vector3 d = b - a;
            const float length = d.Magnitude();
            if (length < 1e-7f) {
                continue;
            }
            const Vector3 correction = d * ((length - segment) / length);
            // Pinned ends do not move; a free point next to one takes the whole correction.
            const bool aPinned = i == 0;
            const bool bPinned = i + 1 == last;
            if (aPinned && bPinned) {
                continue;
            }
            if (aPinned) {
                b -= correction;
            } else if (bPinned) {
                a += correction;
            } else {
                a += correction * 0.5f;
                b -= correction * 0.5f;
            }
        }
        KeepAboveGround();
    }
}

} // namespace Tovel::Engine
