#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/image.h"
#include "engine/render/overlay_geometry.h"
#include "engine/render/render_ids.h"

#include <vector>

namespace Tovel::Engine {

class RenderAssets;

// What the canvas needs to know of a sprite to draw it: the picture's size in pixels, its
// nine-slice borders, the transparent padding around its content, its density and where it
// sits in its texture.
struct Sprite {
    SpriteId id;
    Vector2 size;
    SpriteBorder border;
    SpriteBorder padding;
    float pixelsPerUnit = 100.0f;
    // (u min, v min, u max, v max) of the picture in the texture.
    Vector4 outerUv{0.0f, 0.0f, 1.0f, 1.0f};

    bool IsValid() const { return id.Valid() && size.x > 0.0f && size.y > 0.0f; }
    // The texture coordinates inside the borders.
    Vector4 InnerUv() const;
    // An empty sprite for an unknown id.
    static Sprite From(const RenderAssets& assets, SpriteId id);
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class ImageFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins by method (the int `origin` of FillSettings):
//   Horizontal  0 left, 1 right            Vertical   0 bottom, 1 top
//   Radial90    0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the fan's centre)
//   Radial180   0 bottom, 1 left, 2 top, 3 right (the edge whose middle is the centre)
//   Radial360   0 bottom, 1 right, 2 top, 3 left (where the sweep starts, round the centre)
// Radial fills sweep clockwise on screen when `clockwise`; Radial90 and Radial180 start from
// the far end of their range so that both directions cover the same area at 1.
struct FillSettings {
    ImageFillMethod method = ImageFillMethod::Horizontal;
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;
};

namespace ImageGeometry {

// Vertex order of every quad: bottom-left, top-left, top-right, bottom-right; triangles
// (0, 1, 2) and (2, 3, 0).
void AppendQuad(OverlayMesh& mesh, Rect rect, Vector4 uv, Color32 color);

// The rectangle a simple or filled sprite covers in `rect`: the padding taken off and, with
// preserveAspect, shrunk to the sprite's proportions and placed by the pivot.
Rect DrawingDimensions(const Sprite& sprite, Rect rect, Vector2 pivot, bool preserveAspect);
// Borders (in rectangle units) scaled down together when two opposite ones do not fit.
SpriteBorder AdjustedBorders(SpriteBorder border, Rect rect);

// Nine quads: corners keep their size (the sprite's borders over pixelsPerUnit), edges stretch
// one way, the centre both ways (skipped without fillCenter). A sprite without borders draws
// simple.
void AppendSliced(OverlayMesh& mesh, const Sprite& sprite, Rect rect, float pixelsPerUnit,
                  bool fillCenter, Color32 color);
// Like sliced, but the edges and the centre repeat the sprite's middle at its own size instead
// of stretching; the last tile of a row is cut with its texture coordinates.
void AppendTiled(OverlayMesh& mesh, const Sprite& sprite, Rect rect, float pixelsPerUnit,
                 bool fillCenter, Color32 color);
// The filled part as a polygon in the unit square, fanned from its first point; empty at 0.
std::vector<Vector2> FilledPolygon(const FillSettings& fill);
void AppendFilled(OverlayMesh& mesh, Rect rect, Vector4 uv, const FillSettings& fill,
                  Color32 color);

} // namespace ImageGeometry

} // namespace Tovel::Engine
