/*
 * Checks the easing functions from three sides: properties shared by the whole enum, known values
 * at chosen points, and the symmetry between In and Out variants. Evaluate maps an input, clamped
 * to 0..1, to an eased value that starts at 0 and ends at 1. The helpers at the top sort the
 * curves by which properties they may break, so the shared test can skip checks that do not apply.
 * The last test varies the optional shape parameters.
 */
#include "engine/math/easing.h"

#include <gtest/gtest.h>
#include <vector>

namespace Tovel::Engine {
namespace {

// Walks the enum by number, so it relies on Linear being first, InOutBounce last and the values
// between being contiguous. An ease added after InOutBounce would go untested until this bound is
// moved.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        all.push_back(static_cast<Ease>(e));
    }
    return all;
}

// These curves leave the range 0..1 on purpose, so they are excused from both the range check and
// the check that values do not fall.
bool Overshoots(Ease e) {
    return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack ||
           e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic;
}

// These stay within 0..1 but fall back between bounces, so they skip just the check that values do
// not fall.
bool Bounces(Ease e) {
    return e == Ease::InBounce || e == Ease::OutBounce || e == Ease::InOutBounce;
}

TEST(Easing, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
    for (const Ease e : AllEases()) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
        EXPECT_EQ(Evaluate(e, -3.0f), Evaluate(e, 0.0f));
        EXPECT_EQ(Evaluate(e, 7.0f), Evaluate(e, 1.0f));
        // No jump anywhere: neighbouring samples stay close (catches a wrong branch or phase).
        float previous = Evaluate(e, 0.0f);
        for (int i = 1; i <= 1000; ++i) {
            const float v = Evaluate(e, i / 1000.0f);
            // The limit cannot be much tighter: the circular curves are vertical at one end, and
            // the last step of InCirc, from 0.999 to 1, is sqrt(1 - 0.999^2) = 0.0447.
            EXPECT_NEAR(v, previous, 0.05f) << "at " << i / 1000.0f;
            if (!Overshoots(e)) {
                EXPECT_GE(v, -1e-6f) << "at " << i / 1000.0f;
                EXPECT_LE(v, 1.0f + 1e-6f) << "at " << i / 1000.0f;
            }
            if (!Overshoots(e) && !Bounces(e)) {
                EXPECT_GE(v, previous - 1e-6f) << "at " << i / 1000.0f;
            }
            previous = v;
        }
    }
}

TEST(Easing, PublishedValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Several InOut curves are sampled off the middle, because at 0.5 they give 0.5 whatever their
    // power. InOutQuart at 0.75 is 1 - 8 * 0.25^4 = 0.96875. OutBounce has two samples, which fall
    // on different arcs.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},  {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},  {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},    {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},  {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.25f, 0.4726563f}, {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(Easing, InAndOutMirrorEachOther) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
        {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce},
    };
    for (const auto& [in, out] : pairs) {
        for (const float t : {0.1f, 0.37f, 0.5f, 0.8f}) {
            // Out is In turned by half a turn about the centre. For the quadratic pair at 0.1:
            // In(0.9) = 0.81, so Out(0.1) = 0.19.
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f)
                << static_cast<int>(in) << " at " << t;
        }
    }
}

TEST(Easing, ShapeParameters) {
    // Without overshoot the back curve is the cubic.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.4f, {.overshoot = 0.0f}), Evaluate(Ease::InCubic, 0.4f),
                1e-6f);
    // A larger overshoot dips further below zero: with t^3 * (s + 1) - t^2 * s at 0.3, s = 3 gives
    // 0.108 - 0.27 = -0.162.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, {.overshoot = 3.0f}), Evaluate(Ease::InBack, 0.3f));

    // Amplitude 2, period 0.4: the phase is p / 12, which puts the sine at 60 degrees at the
    // middle.
    const EaseParameters strong{.amplitude = 2.0f, .period = 0.4f};
    // The offset from 1 is 2 * 2^-5 * sin(60 degrees) = 0.0541266.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.5f, strong), 1.0541266f, 1e-5f);
    // Positive, although mirroring the Out value would give 1 - 1.0541266 = -0.0541266. The mirror
    // rule tested above holds for the default shape and not for this phase.
    EXPECT_NEAR(Evaluate(Ease::InElastic, 0.5f, strong), 0.0541266f, 1e-5f);
    // A larger amplitude still leaves the ends in place: no jump next to 0 or 1.
    for (const Ease e : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        // The tolerance has to take in what is left of the wave at its quiet end, about 2 * 2^-10
        // * 0.5 = 0.00098 in the usual formula.
        EXPECT_NEAR(Evaluate(e, 1e-5f, strong), 0.0f, 1e-3f) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-5f, strong), 1.0f, 1e-3f) << static_cast<int>(e);
    }
}

} // namespace
} // namespace Tovel::Engine
