/*
 * Builds, edits and samples cubic Hermite curves. The constructor and AddKey both keep the keys
 * sorted by time, because Evaluate finds its segment by binary search. Curves may share one shape,
 * so the editing methods write through OwnShape, which first detaches the shape from other
 * holders. Evaluate folds a late time back with Wrapped, then settles the ends, and only then
 * interpolates.
 */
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

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
    : m_shape(std::make_shared<Shape>(Shape{std::move(keys)})) {
    std::stable_sort(m_shape->keys.begin(), m_shape->keys.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    }
    // With both inner tangents equal to the chord's slope, the cubic reduces to a straight line:
    // (0, 0) to (2, 10) gives slope 5 at both keys.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    }
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

const std::vector<Keyframe>& AnimationCurve::Keys() const {
    static const std::vector<Keyframe> none;
    return m_shape != nullptr ? m_shape->keys : none;
}

AnimationCurve::Shape& AnimationCurve::OwnShape() {
    if (m_shape == nullptr) {
        m_shape = std::make_shared<Shape>();
    } else if (m_shape.use_count() > 1) {
        m_shape = std::make_shared<Shape>(*m_shape);
    }
    return *m_shape;
}

void AnimationCurve::AddKey(const Keyframe& key) {
    std::vector<Keyframe>& keys = OwnShape().keys;
    // Inserting at the upper bound puts a key after those that share its time, the same tie order
    // the constructor's stable sort gives.
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, EarlierKey), key);
}

void AnimationCurve::SetPostWrapMode(WrapMode mode) {
    // Setting the mode already in force neither copies a shared shape nor allocates one for an
    // empty curve.
    if (mode != GetPostWrapMode()) {
        OwnShape().postWrapMode = mode;
    }
}

float AnimationCurve::Wrapped(const Shape& shape, float time) {
    const float first = shape.keys.front().time;
    const float length = shape.keys.back().time - first;
    // A single key, or keys all at one time, span no length to divide by.
    if (shape.postWrapMode == WrapMode::Clamp || !(length > 0.0f) || !std::isfinite(time)) {
        return time;
    }
    // With keys from 1 to 3, time 4.5 is 1.75 spans in: one whole cycle and 1.5 into the next.
    // Loop gives 2.5; PingPong runs odd cycles backwards and gives 1.5.
    const float cycles = std::floor((time - first) / length);
    const float into = (time - first) - cycles * length;
    const bool backwards =
        shape.postWrapMode == WrapMode::PingPong && std::fmod(cycles, 2.0f) != 0.0f;
    return backwards ? first + length - into : first + into;
}

float AnimationCurve::Evaluate(float time) const {
    if (m_shape == nullptr || m_shape->keys.empty()) {
        return 0.0f;
    }
    const std::vector<Keyframe>& keys = m_shape->keys;
    if (time > keys.back().time) {
        time = Wrapped(*m_shape, time);
    }
    // Written as a negation so that a NaN time also ends here, with the first value.
    if (!(time > keys.front().time)) {
        return keys.front().value;
    }
    // Past this check the time lies strictly inside the span, so the search below has a key on
    // both sides.
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // First key after the time; the one before it starts the segment.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), Keyframe{time, 0, 0, 0}, EarlierKey);
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) {
        return a.value;
    }
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights: halfway they are 0.5, 0.125, 0.5 and -0.125. Tangents are slopes per unit
    // of time while s runs 0..1, hence the factor dt.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Tovel::Engine
