#pragma once

#include "engine/math/easing.h"

namespace Tovel::Engine {

// How the brain goes from one virtual camera to the next.
enum class BlendCurve { Cut, Linear, EaseInOut, EaseIn, EaseOut };

struct CameraBlend {
    BlendCurve curve = BlendCurve::EaseInOut;
    float seconds = 1.0f;

    // The incoming camera's weight after `elapsed` seconds: 1 at once for a cut or a blend
    // without length.
    float Weight(float elapsed) const;
    bool IsCut() const { return curve == BlendCurve::Cut || !(seconds > 0.0f); }
};

} // namespace Tovel::Engine
