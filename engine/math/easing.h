#pragma once

namespace Tovel::Engine {

// The classic Penner easing curves. Each maps progress t in 0..1 to an eased progress that
// starts at 0 and ends at 1 (back and elastic overshoot on the way).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Shape parameters of the back and elastic curves; the defaults are the standard ones.
struct EaseParameters {
    float overshoot = 1.70158f; // back: how far it swings past the ends
    float amplitude = 1.0f;     // elastic: values below 1 act as 1
    float period = 0.0f;        // elastic: 0 means the standard 0.3 (0.45 for InOutElastic)
};

// Eased progress for t, which is clamped to 0..1.
float Evaluate(Ease ease, float t, const EaseParameters& parameters = {});

} // namespace Tovel::Engine
