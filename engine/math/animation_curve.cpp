#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovel::Engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    }
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    }
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    m_keys.insert(std::upper_bound(m_keys.begin(), m_keys.end(), key, EarlierKey), key);
}

float AnimationCurve::Wrapped(float time) const {
    const float first = m_keys.front().time;
    const float length = m_keys.back().time - first;
    if (m_postWrapMode == WrapMode::Clamp || !(length > 0.0f) || !std::isfinite(time)) {
        return time;
    }
    const float cycles = std::floor((time - first) / length);
    const float into = (time - first) - cycles * length;
    const bool backwards = m_postWrapMode == WrapMode::PingPong && std::fmod(cycles, 2.0f) != 0.0f;
    return backwards ? first + length - into : first + into;
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) {
        return 0.0f;
    }
    if (time > m_keys.back().time) {
        time = Wrapped(time);
    }
    if (!(time > m_keys.front().time)) {
        return m_keys.front().value;
    }
    if (time >= m_keys.back().time) {
        return m_keys.back().value;
    }
    // First key after the time; the one before it starts the segment.
    const auto next =
        std::upper_bound(m_keys.begin(), m_keys.end(), Keyframe{time, 0, 0, 0}, EarlierKey);
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) {
        return a.value;
    }
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Tovel::Engine
