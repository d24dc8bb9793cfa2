/*
 * Turns the time spent in a blend into the incoming camera's weight.
 */
#include "engine/camera/camera_blend.h"

#include <algorithm>

namespace Tovel::Engine {

float CameraBlend::Weight(float elapsed) const {
    if (IsCut()) {
        return 1.0f;
    }
    // IsCut has ruled out a zero or NaN length; 0.5 s into 2 s gives 0.25.
    const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    switch (curve) {
    case BlendCurve::Linear:
        return t;
    case BlendCurve::EaseIn:
        return Evaluate(Ease::InQuad, t);
    case BlendCurve::EaseOut:
        return Evaluate(Ease::OutQuad, t);
    case BlendCurve::EaseInOut:
    case BlendCurve::Cut:
        break;
    }
    return Evaluate(Ease::InOutQuad, t);
}

} // namespace Tovel::Engine
