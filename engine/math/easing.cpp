/*
 * Computes eased progress by dispatching on the curve's kind to a few shared shape functions.
 * Evaluate clamps t first, and the formulas rely on that range. Most Out curves are their In curve
 * turned about the centre, 1 - f(1 - t), and InOut curves squeeze the two into half the range
 * each, meeting at 0.5. Exponential and elastic formulas miss an end slightly, so those ends are
 * returned directly.
 */
#include "engine/math/easing.h"

#include "engine/math/maths.h"

#include <cmath>

namespace Tovel::Engine {

namespace {

constexpr float HalfPi = Maths::Pi / 2.0f;
constexpr float TwoPi = Maths::Pi * 2.0f;

// Four parabolas of equal steepness, each touching 1 where it meets the next. Since n is d
// squared, the first reaches 1 at t = 1/d. The second is centred on 1.5/d with its low point at
// 0.75 and rises 0.25 over a half-width of 0.5/d. Changing one constant alone opens a gap between
// the arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic: a sine of the given period under an exponential envelope; the phase makes
// the curve start and end where it should for the amplitude.
struct Elastic {
    float amplitude;
    float period;
    float phase;

    Elastic(const EaseParameters& parameters, float standardPeriod)
        : amplitude(parameters.amplitude),
          period(parameters.period > 0.0f ? parameters.period : standardPeriod) {
        // An amplitude below 1 would put the arcsine's argument above 1 and give NaN. A quarter
        // period is what the other branch yields for amplitude 1.
        if (amplitude < 1.0f) {
            amplitude = 1.0f;
            phase = period / 4.0f;
        } else {
            // Chosen so that Sine(0) is -1 whatever the amplitude, which the elastic curves need
            // to meet their ends. Amplitude 2 with period 0.3 gives a phase of 0.025.
            phase = period / TwoPi * std::asin(1.0f / amplitude);
        }
    }
    float Sine(float u) const { return amplitude * std::sin((u - phase) * TwoPi / period); }
};

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) {
        r *= t;
    }
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}
float OutPower(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
// The factor 2^(n-1) makes the first half reach 0.5 at the middle: for n = 2, 2 * 0.25. The second
// half is the same curve turned about the centre.
float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(2.0f - 2.0f * t, n) / 2.0f;
}

// Gives 0 at t = 0 and 1 at t = 1 for any s. With positive s it dips below zero until t passes s /
// (s + 1); the default overshoot gives about -0.088 at t = 0.5.
float InBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}

} // namespace

float Evaluate(Ease ease, float t, const EaseParameters& parameters) {
    t = Maths::Clamp01(t);
    const float s = parameters.overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * HalfPi);
    case Ease::OutSine:
        return std::sin(t * HalfPi);
    case Ease::InOutSine:
        return -(std::cos(Maths::Pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InExpo:
        // The formula alone would give 2^-10, about 0.001, at t = 0 instead of 0.
        return t == 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        // The clamped t keeps the root's argument from going negative, here and in the other
        // circular curves.
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - Power(2.0f - 2.0f * t, 2)) + 1.0f) / 2.0f;
    case Ease::InBack:
        return InBack(t, s);
    case Ease::OutBack:
        return 1.0f - InBack(1.0f - t, s);
    case Ease::InOutBack: {
        // Penner's in-out back swings further: the overshoot grows by 1.525.
        const float s2 = s * 1.525f;
        return t < 0.5f ? InBack(2.0f * t, s2) / 2.0f : 1.0f - InBack(2.0f - 2.0f * t, s2) / 2.0f;
    }
    case Ease::InElastic:
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        // Time is measured back from the end, so near t = 1 the envelope is 1 and Sine nears -1;
        // the minus sign turns that into 1.
        return -std::exp2(10.0f * (t - 1.0f)) * Elastic(parameters, 0.3f).Sine(t - 1.0f);
    case Ease::OutElastic:
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        return std::exp2(-10.0f * t) * Elastic(parameters, 0.3f).Sine(t) + 1.0f;
    case Ease::InOutElastic: {
        if (t == 0.0f || t == 1.0f) {
            return t;
        }
        const Elastic elastic(parameters, 0.45f);
        // Maps progress to -1..1 with the middle at 0, where Sine is -1 and both branches come to
        // 0.5.
        const float u = 2.0f * t - 1.0f;
        return u < 0.0f ? -std::exp2(10.0f * u) * elastic.Sine(u) / 2.0f
                        : std::exp2(-10.0f * u) * elastic.Sine(u) / 2.0f + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

} // namespace Tovel::Engine
