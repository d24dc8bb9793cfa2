#pragma once

#include <memory>
#include <vector>

namespace Tovel::Engine {

// One authored point of a curve: value at a time and the slopes on each side of it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key
    float outTangent = 0.0f; // slope leaving the key
};

// An authored curve: cubic Hermite segments between keys. Before the first key the curve holds
// the first value; after the last it holds the last value, or with the post-wrap mode Loop starts
// again from the first key, and with PingPong runs back and forth. One key gives a constant, no
// key gives 0. A segment whose tangent is infinite holds its first value until the next key (a
// step).
class AnimationCurve {
public:
    enum class WrapMode { Clamp, Loop, PingPong };

    AnimationCurve() = default;
    // The keys are sorted by time (keys sharing a time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); a single key when the times are equal.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Starts and ends flat, smooth in between; a single key when the times are equal.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const;
    void AddKey(const Keyframe& key);

    WrapMode GetPostWrapMode() const {
        return m_shape != nullptr ? m_shape->postWrapMode : WrapMode::Clamp;
    }
    void SetPostWrapMode(WrapMode mode);

private:
    struct Shape {
        std::vector<Keyframe> keys;
        WrapMode postWrapMode = WrapMode::Clamp;
    };

    // The time inside the keys' span that a time past the last key stands for.
    static float Wrapped(const Shape& shape, float time);
    // The shape to change, first copied when other curves share it.
    Shape& OwnShape();

    // Copies share the shape until one of them changes (a curve given to every pooled piece
    // is read from one place); null is a curve with no keys.
    std::shared_ptr<Shape> m_shape;
};

} // namespace Tovel::Engine
