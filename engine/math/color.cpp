/*
 * Converts between RGB and hue, saturation and value, with hue as a fraction of a turn split into
 * six sectors. Alpha takes no part: it comes back as 1 one way and is ignored the other.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

Color Color::HSVToRGB(float h, float s, float v) {
    // Wraps any finite hue into one turn: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    const float c = v * s;
    const float hp = h * 6.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r1 = 0, g1 = 0, b1 = 0;
    // A tiny negative hue can round up to exactly 1 above, making hp 6; the modulo sends it to
    // sector 0.
    switch (static_cast<int>(hp) % 6) {
    case 0:
        r1 = c;
        g1 = x;
        break;
    case 1:
        r1 = x;
        g1 = c;
        break;
    case 2:
        g1 = c;
        b1 = x;
        break;
    case 3:
        g1 = x;
        b1 = c;
        break;
    case 4:
        r1 = x;
        b1 = c;
        break;
    default:
        r1 = c;
        b1 = x;
        break;
    }
    const float m = v - c;
    return {r1 + m, g1 + m, b1 + m, 1.0f};
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    v = mx;
    s = mx > 0.0f ? d / mx : 0.0f;
    // Greys have no hue; leaving here also avoids dividing by zero.
    if (d <= 0.0f) {
        h = 0.0f;
        return;
    }
    if (mx == c.r) {
        h = std::fmod((c.g - c.b) / d, 6.0f);
    } else if (mx == c.g) {
        h = (c.b - c.r) / d + 2.0f;
    } else {
        h = (c.r - c.g) / d + 4.0f;
    }
    h /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -1/12, stored as 11/12.
    if (h < 0.0f) {
        h += 1.0f;
    }
}

} // namespace Tovel::Engine
