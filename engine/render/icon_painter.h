#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/image.h"

#include <functional>
#include <span>

namespace Tovel::Engine::IconPainter {

// Icons are drawn from signed distances in a unit square: x to the right, y down, (0, 0) the
// top-left corner; negative inside a shape. One distance per pixel gives the anti-aliased edge,
// so no supersampling is needed and drawing stays cheap at start-up.
using Distance = std::function<float(Vector2)>;

// Distances of basic shapes.
float Circle(Vector2 p, Vector2 centre, float radius);
float Ellipse(Vector2 p, Vector2 centre, Vector2 radii);
// A box of half extents `half` with corners rounded by `radius`.
float Box(Vector2 p, Vector2 centre, Vector2 half, float radius = 0.0f);
// A stroke of the given half width from a to b, round at both ends.
float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth);
// A convex or concave polygon, corners in order.
float Polygon(Vector2 p, std::span<const Vector2> corners);
// A ring around `centre` (the stroke of a circle).
float Ring(Vector2 p, Vector2 centre, float radius, float halfWidth);
inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Subtract(float a, float b) {
    return a > -b ? a : -b;
}
inline float Intersect(float a, float b) {
    return a > b ? a : b;
}
// A union that rounds the seam over `k`, for shapes that should read as one body.
float SmoothUnion(float a, float b, float k);
// `p` turned by `radians` about `centre`.
Vector2 Rotate(Vector2 p, Vector2 centre, float radians);

// One layer of an icon, painted over the ones before it.
struct Part {
    Distance distance;
    Color32 color;
    // Shade on the side away from the light (top left) and a highlight along the lit edge.
    bool shaded = true;
    // Whether the icon's outline goes round this part (details inside the body say no).
    bool outlined = true;
};

struct Style {
    Color32 outline{27, 42, 74, 255};
    // In icon units; at 32 px the default is about 1.5 px.
    float outlineWidth = 0.045f;
};

// The parts over an outline that goes round all outlined parts. Size clamped to 1..1024.
Image Paint(int size, std::span<const Part> parts, const Style& style = {});
// The outlined parts' shape grown by `grow`, in one colour: the outline sprite drawn behind an
// icon.
Image Silhouette(int size, std::span<const Part> parts, float grow, Color32 color);

// Colour helpers for designs.
Color32 Darken(Color32 c, float amount);
Color32 Lighten(Color32 c, float amount);

} // namespace Tovel::Engine::IconPainter
