/*
 * Describes icons as lists of signed-distance parts in a unit square, x to the right and y down,
 * and ties each icon name to a default colour and a builder function. A builder takes the body
 * colour and returns its parts from back to front, so a later part covers an earlier one.
 * Distances are negative inside a shape, so subtracting a number grows it and adding one shrinks
 * it. The parts are closures that run after their builder has returned, so they hold what they
 * need by value. Callers find a design by name, call its builder and pass the parts to the
 * painter.
 */
#include "game/ui/icon_designs.h"

#include "engine/math/maths.h"

#include <array>
#include <cmath>

namespace Tovel::UI {
namespace {

namespace Paint = Engine::IconPainter;
using Engine::Color32;
using Engine::Vector2;
using Parts = std::vector<Paint::Part>;

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kNavy{27, 42, 74, 255};
constexpr Color32 kLeafGreen{86, 168, 72, 255};
constexpr Color32 kSkin{242, 198, 160, 255};
// Alpha 150 of 255 is a little under 60 percent, so the body colour still shows through the gloss.
constexpr Color32 kGloss{255, 255, 255, 150};

// A Body gets shading and an outline of its own. Pieces that should read as one shape must be
// joined inside a single Body, or an outline runs between them.
Paint::Part Body(Paint::Distance d, Color32 c) {
    return {std::move(d), c, true, true};
}
// A flat detail inside the body: no shading, no outline of its own.
Paint::Part Detail(Paint::Distance d, Color32 c) {
    return {std::move(d), c, false, false};
}
Paint::Part Gloss(Vector2 centre, Vector2 radii) {
    return Detail([=](Vector2 p) { return Paint::Ellipse(p, centre, radii); }, kGloss);
}

// A leaf pointed at both ends: two discs' overlap, laid from `a` to `b`.
float LeafDistance(Vector2 p, Vector2 a, Vector2 b, float width) {
    // The leaf is built on its axis: mid is its centre, half is half its length, and w is how far
    // it bulges to either side of the axis, so it is 2w thick in the middle.
    const Vector2 mid = (a + b) * 0.5f;
    const float half = Vector2::Distance(a, b) * 0.5f;
    // The floor keeps the division below away from zero when a width of 0 is passed.
    const float w = std::max(width, 1e-3f);
    // Discs of radius r whose centres sit off the axis by r - w cross at a and b.
    const float r = (half * half + w * w) / (2.0f * w);
    const Vector2 along = (b - a).Normalized();
    const Vector2 across{-along.y, along.x};
    // The two centres lie on opposite sides of the axis, and only the lens that both discs cover
    // is kept.
    return Paint::Intersect(Paint::Circle(p, mid + across * (r - w), r),
                            Paint::Circle(p, mid - across * (r - w), r));
}

// A star of `points` points around `centre`, corners alternating between the two radii.
std::vector<Vector2> StarCorners(Vector2 centre, float outer, float inner, int points,
                                 float turn = 0.0f) {
    std::vector<Vector2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // The first corner points straight up, because y grows downward and the angle starts at
        // minus a quarter turn. Five points give ten corners, 36 degrees apart; a positive turn
        // rotates the star clockwise on screen.
        const float a = turn - Engine::Maths::Pi * 0.5f + Engine::Maths::Pi * i / points;
        // Even corners are the tips and odd ones the notches, which is why the loop runs twice per
        // point.
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return corners;
}

Paint::Distance PolygonShape(std::vector<Vector2> corners, float rounding = 0.0f) {
    // The corners are moved into the closure so that they live as long as the part does.
    // Subtracting the rounding pushes the edge outward by that much and rounds the tips, so a
    // rounded shape is larger than its corners suggest.
    return [corners = std::move(corners), rounding](Vector2 p) {
        return Paint::Polygon(p, corners) - rounding;
    };
}

// ---- Money ----

Parts Coin(Color32 main) {
    // The rim is the darker outer disc left showing round the inner one: radius 0.42 less 0.32
    // gives a band 0.1 wide.
    const Vector2 c{0.5f, 0.5f};
    const std::vector<Vector2> star = StarCorners(c, 0.17f, 0.075f, 5);
    std::vector<Vector2> starShadow = star;
    // The shadow is the same star moved right and down, away from the light at the top left. It
    // must come before the star in the list, so that just its lower right edge stays visible.
    for (Vector2& v : starShadow) {
        v = v + Vector2{0.015f, 0.02f};
    }
    return {Body([=](Vector2 p) { return Paint::Circle(p, c, 0.42f); }, Paint::Darken(main, 0.12f)),
            Detail([=](Vector2 p) { return Paint::Circle(p, c, 0.32f); }, main),
            Detail(PolygonShape(starShadow, 0.01f), Paint::Darken(main, 0.3f)),
            Detail(PolygonShape(star, 0.01f), Paint::Lighten(main, 0.35f)),
            Gloss({0.36f, 0.28f}, {0.1f, 0.05f})};
}

Parts CoinStack(Color32 main) {
    Parts parts;
    // The coins go from the bottom up, so that a higher one covers the one below. Their step of
    // 0.16 equals the full height of a coin's edge, twice 0.08, so the edges meet without a gap:
    // the lowest spans 0.72 to 0.88 and the next 0.56 to 0.72.
    for (const float y : {0.76f, 0.6f, 0.44f}) {
        // The middle coin is shifted left to make the stack look uneven. The float comparison is
        // exact because y comes from the same literal, so a change to the list must be repeated
        // here.
        const float x = y == 0.6f ? 0.46f : 0.52f;
        parts.push_back(Body(
            [=](Vector2 p) {
                return Paint::Box(p, {x, y + 0.04f}, {0.36f, 0.08f}, 0.08f);
            },
            Paint::Darken(main, 0.25f)));
        // The top face sits at the upper end of the edge and covers its rounded corners.
        parts.push_back(Detail(
            [=](Vector2 p) {
                return Paint::Ellipse(p, {x, y - 0.01f}, {0.34f, 0.085f});
            },
            main));
    }
    // The shine belongs to the top coin alone: its centre of 0.43 is that coin's y of 0.44 less
    // the 0.01 its face is raised by.
    parts.push_back(Detail(
        [](Vector2 p) {
            return Paint::Ellipse(p, {0.52f, 0.43f}, {0.18f, 0.04f});
        },
        Paint::Lighten(main, 0.4f)));
    return parts;
}

Parts Gem(Color32 main) {
    // The facets below reuse these corners, so moving one here means moving it there as well.
    const std::vector<Vector2> outline{
        {0.27f, 0.16f}, {0.73f, 0.16f}, {0.95f, 0.4f}, {0.5f, 0.92f}, {0.05f, 0.4f}};
    const auto facet = [](std::vector<Vector2> corners, Color32 c) {
        return Detail(PolygonShape(std::move(corners)), c);
    };
    // Six facets tile the outline without its rounding, which leaves a thin rim of the main
    // colour, 0.015 wide. Three lie between y 0.16 and 0.4, and three run from there to the bottom
    // tip. In both rows the right facet is the darkest, to match light from the left.
    return {
        Body(PolygonShape(outline, 0.015f), main),
        facet({{0.33f, 0.16f}, {0.67f, 0.16f}, {0.62f, 0.4f}, {0.38f, 0.4f}},
              Paint::Lighten(main, 0.5f)),
        facet({{0.27f, 0.16f}, {0.33f, 0.16f}, {0.38f, 0.4f}, {0.05f, 0.4f}},
              Paint::Lighten(main, 0.3f)),
        facet({{0.67f, 0.16f}, {0.73f, 0.16f}, {0.95f, 0.4f}, {0.62f, 0.4f}}, main),
        facet({{0.05f, 0.4f}, {0.38f, 0.4f}, {0.5f, 0.92f}}, Paint::Lighten(main, 0.12f)),
        facet({{0.38f, 0.4f}, {0.62f, 0.4f}, {0.5f, 0.92f}}, Paint::Darken(main, 0.12f)),
        facet({{0.62f, 0.4f}, {0.95f, 0.4f}, {0.5f, 0.92f}}, Paint::Darken(main, 0.35f)),
        Detail(PolygonShape(StarCorners({0.3f, 0.26f}, 0.08f, 0.02f, 4)), kWhite),
    };
}

// ---- Goods ----

Parts Corn(Color32 main) {
    const Vector2 c{0.54f, 0.4f};
    const float tilt = 0.35f;
    // The sample point is turned back by the tilt and tested against an upright ellipse, which has
    // the same effect as tilting the ellipse itself. The tilt of 0.35 is about 20 degrees,
    // clockwise on screen.
    const auto cob = [=](Vector2 p) {
        return Paint::Ellipse(Paint::Rotate(p, c, -tilt), c, {0.19f, 0.33f});
    };
    // Kernels: a grid of small discs in the cob's own frame, kept inside its edge.
    const auto kernels = [=](Vector2 p) {
        const Vector2 q = Paint::Rotate(p, c, -tilt);
        constexpr float cell = 0.085f;
        // Finds the row nearest to the point, counted from the middle of the cob. At 0.1 below the
        // centre, 0.1 / 0.085 + 0.5 is about 1.68, which gives row 1.
        const float row = std::floor((q.y - c.y) / cell + 0.5f);
        // Odd rows move sideways by half a cell, so that kernels sit between those of the rows
        // above and below.
        const float shift = std::fmod(std::fabs(row), 2.0f) * 0.5f * cell;
        // Picks the nearest kernel in that shifted row. At 0.1 right of the centre in row 1, (0.1
        // - 0.0425) / 0.085 rounds to 1, so the kernel's centre lies 0.085 + 0.0425 = 0.1275 to
        // the right.
        const float cx = c.x + std::round((q.x - c.x - shift) / cell) * cell + shift;
        // One disc is tested per point instead of the whole grid. That works while the radius
        // stays under half a cell, here 0.0306 against 0.0425, so that a kernel does not reach
        // into its neighbour's cell.
        const float kernel = Paint::Circle(q, {cx, c.y + row * cell}, cell * 0.36f);
        // Adding 0.035 shrinks the cob by that much, which keeps a plain margin between the
        // kernels and the outline.
        return Paint::Intersect(kernel, cob(p) + 0.035f);
    };
    return {
        Body(cob, Paint::Darken(main, 0.18f)),
        Detail(kernels, Paint::Lighten(main, 0.2f)),
        Body(
            [](Vector2 p) {
                return LeafDistance(p, {0.5f, 0.92f}, {0.2f, 0.32f}, 0.11f);
            },
            kLeafGreen),
        Body(
            [](Vector2 p) {
                return LeafDistance(p, {0.48f, 0.92f}, {0.82f, 0.5f}, 0.1f);
            },
            Paint::Darken(kLeafGreen, 0.1f)),
    };
}

Parts Tomato(Color32 main) {
    const Color32 green = Paint::Darken(kLeafGreen, 0.1f);
    return {
        Body(
            [](Vector2 p) {
                return Paint::Ellipse(p, {0.5f, 0.57f}, {0.41f, 0.35f});
            },
            main),
        Gloss({0.32f, 0.46f}, {0.07f, 0.1f}),
        Body(PolygonShape(StarCorners({0.5f, 0.28f}, 0.2f, 0.07f, 5, 0.3f), 0.01f), green),
        Body(
            [](Vector2 p) {
                return Paint::Segment(p, {0.5f, 0.26f}, {0.56f, 0.1f}, 0.03f);
            },
            green),
    };
}

Parts Pumpkin(Color32 main) {
    const Color32 side = Paint::Darken(main, 0.12f);
    return {
        Body(
            [](Vector2 p) {
                return LeafDistance(p, {0.62f, 0.2f}, {0.9f, 0.12f}, 0.07f);
            },
            kLeafGreen),
        Body(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.2f}, {0.05f, 0.1f}, 0.03f);
            },
            Color32{120, 140, 50, 255}),
        Body(
            [](Vector2 p) {
                return Paint::Ellipse(p, {0.28f, 0.6f}, {0.23f, 0.29f});
            },
            side),
        Body(
            [](Vector2 p) {
                return Paint::Ellipse(p, {0.72f, 0.6f}, {0.23f, 0.29f});
            },
            side),
        Body(
            [](Vector2 p) {
                return Paint::Ellipse(p, {0.5f, 0.6f}, {0.22f, 0.32f});
            },
            main),
    };
}

Parts Flower(Color32 main) {
    const Vector2 c{0.5f, 0.5f};
    const auto petals = [=](Vector2 p) {
        // Starts farther away than a point of the unit square can be from the petals, so that the
        // first union takes the petal's own distance.
        float d = 1.0f;
        for (int i = 0; i < 5; ++i) {
            // Petals stand 72 degrees apart, starting at the top. Neighbouring centres are about
            // 0.28 apart, less than two radii of 0.18, so the petals overlap.
            const float a = -Engine::Maths::Pi * 0.5f + 2.0f * Engine::Maths::Pi * i / 5.0f;
            d = Paint::Union(
                d, Paint::Circle(p, {c.x + std::cos(a) * 0.24f, c.y + std::sin(a) * 0.24f}, 0.18f));
        }
        return d;
    };
    // The petals are one Body and so share a single outline. They stop 0.06 short of the centre,
    // and the disc of radius 0.13 covers that gap.
    return {Body(petals, main), Body([=](Vector2 p) { return Paint::Circle(p, c, 0.13f); },
                                     Color32{255, 205, 60, 255})};
}

Parts Leaf(Color32 main) {
    return {Body(
                [](Vector2 p) {
                    return LeafDistance(p, {0.14f, 0.86f}, {0.86f, 0.14f}, 0.24f);
                },
                main),
            Detail(
                [](Vector2 p) {
                    return Paint::Segment(p, {0.24f, 0.76f}, {0.7f, 0.3f}, 0.018f);
                },
                Paint::Darken(main, 0.35f))};
}

// ---- Upgrades and tools ----

Parts Drop(Color32 main) {
    const auto drop = [](Vector2 p) {
        const float body = Paint::Circle(p, {0.5f, 0.62f}, 0.28f);
        // The two lower corners lie just inside the disc, about 0.279 from its centre against a
        // radius of 0.28, so the sides of the tip run into the round part without a step. The
        // smooth union softens the join that is left.
        const std::array<Vector2, 3> tip{{{0.5f, 0.07f}, {0.76f, 0.52f}, {0.24f, 0.52f}}};
        return Paint::SmoothUnion(body, Paint::Polygon(p, tip), 0.04f);
    };
    return {Body(drop, main), Gloss({0.39f, 0.6f}, {0.05f, 0.09f})};
}

Parts Hose(Color32 main) {
    // Both rings of the coil share this centre. The nozzle starts about 0.29 from it, on the outer
    // ring, and the thin dark ring marks the middle line of that ring.
    const Vector2 c{0.44f, 0.46f};
    return {
        Body([=](Vector2 p) { return Paint::Ring(p, c, 0.3f, 0.085f); }, main),
        Body([=](Vector2 p) { return Paint::Ring(p, c, 0.13f, 0.07f); }, main),
        Body(
            [](Vector2 p) {
                return Paint::Segment(p, {0.6f, 0.7f}, {0.8f, 0.86f}, 0.07f);
            },
            Color32{255, 200, 61, 255}),
        Detail([=](Vector2 p) { return Paint::Ring(p, c, 0.3f, 0.015f); },
               Paint::Darken(main, 0.25f)),
    };
}

Parts WateringCan(Color32 main) {
    // The spout and handle come before the can, which hides where they join it. The spout starts
    // at x 0.62, inside the can's right edge at 0.66.
    return {
        Body(
            [](Vector2 p) {
                return Paint::Segment(p, {0.62f, 0.6f}, {0.88f, 0.32f}, 0.045f);
            },
            main),
        Body(
            [](Vector2 p) {
                return Paint::Ellipse(p, {0.88f, 0.28f}, {0.07f, 0.06f});
            },
            Paint::Darken(main, 0.1f)),
        Body(
            [](Vector2 p) {
                // The term p.y - 0.44 is negative above that height, so only the upper part of the
                // ring stays. The can's top edge is at 0.38, so the cut ends are hidden behind it.
                return Paint::Intersect(Paint::Ring(p, {0.4f, 0.42f}, 0.18f, 0.045f), p.y - 0.44f);
            },
            Paint::Darken(main, 0.15f)),
        Body(
            [](Vector2 p) {
                return Paint::Box(p, {0.4f, 0.62f}, {0.26f, 0.24f}, 0.07f);
            },
            main),
        Detail(
            [](Vector2 p) {
                // The band has the same half width as the can, 0.26, so it reaches from side to
                // side.
                return Paint::Box(p, {0.4f, 0.62f}, {0.26f, 0.035f}, 0.0f);
            },
            Paint::Darken(main, 0.2f)),
    };
}

Parts WaterTank(Color32 main) {
    // The small drop uses a plain union, unlike Drop. The lower corners of its tip lie just inside
    // the disc, about 0.108 from its centre against a radius of 0.11.
    const auto drop = [](Vector2 p) {
        const float body = Paint::Circle(p, {0.5f, 0.62f}, 0.11f);
        const std::array<Vector2, 3> tip{{{0.5f, 0.4f}, {0.6f, 0.58f}, {0.4f, 0.58f}}};
        return Paint::Union(body, Paint::Polygon(p, tip));
    };
    return {
        Body(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.16f}, {0.17f, 0.06f}, 0.03f);
            },
            Paint::Darken(main, 0.2f)),
        Body(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.56f}, {0.31f, 0.36f}, 0.11f);
            },
            main),
        Detail(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.34f}, {0.31f, 0.025f}, 0.0f);
            },
            Paint::Darken(main, 0.25f)),
        Detail(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.8f}, {0.31f, 0.025f}, 0.0f);
            },
            Paint::Darken(main, 0.25f)),
        Detail(drop, Paint::Lighten(main, 0.75f)),
    };
}

// ---- Outfits and collectibles ----

Parts Shirt(Color32 main) {
    // The outline runs clockwise from the left of the neck: shoulder, right sleeve, hem, left
    // sleeve. It mirrors about x 0.5, so change corners in pairs.
    const std::vector<Vector2> body{{0.32f, 0.14f}, {0.68f, 0.14f}, {0.92f, 0.34f}, {0.8f, 0.48f},
                                    {0.72f, 0.42f}, {0.72f, 0.88f}, {0.28f, 0.88f}, {0.28f, 0.42f},
                                    {0.2f, 0.48f},  {0.08f, 0.34f}};
    return {
        Body(
            [body](Vector2 p) {
                // The neckline is cut after the polygon has been rounded, so the rounding does not
                // narrow it. The collar ring below is centred on the same point.
                return Paint::Subtract(Paint::Polygon(p, body) - 0.02f,
                                       Paint::Ellipse(p, {0.5f, 0.12f}, {0.11f, 0.08f}));
            },
            main),
        Detail(
            [](Vector2 p) {
                return Paint::Ring(p, {0.5f, 0.12f}, 0.12f, 0.02f);
            },
            Paint::Darken(main, 0.25f)),
    };
}

Parts Hair(Color32 main) {
    const auto hair = [](Vector2 p) {
        // The top and the locks are blended first and the face is cut out afterwards, so the
        // smoothing does not blur the edge round the face.
        const float top = Paint::Ellipse(p, {0.5f, 0.42f}, {0.38f, 0.33f});
        const float locks = Paint::Union(Paint::Box(p, {0.2f, 0.62f}, {0.1f, 0.24f}, 0.09f),
                                         Paint::Box(p, {0.8f, 0.62f}, {0.1f, 0.24f}, 0.09f));
        const float face = Paint::Ellipse(p, {0.5f, 0.66f}, {0.23f, 0.27f});
        return Paint::Subtract(Paint::SmoothUnion(top, locks, 0.05f), face);
    };
    return {
        Body(
            [](Vector2 p) {
                // The face has the same radii as the hole in the hair but sits 0.02 higher. The
                // hair, which comes later, therefore overlaps the forehead by that much and leaves
                // no gap at the top.
                return Paint::Ellipse(p, {0.5f, 0.64f}, {0.23f, 0.27f});
            },
            kSkin),
        Body(hair, main),
    };
}

Parts Hat(Color32 main) {
    // The crown comes after the brim and hides the back of it; the band comes last and matches the
    // crown's half width of 0.22.
    return {
        Body(
            [](Vector2 p) {
                return Paint::Ellipse(p, {0.5f, 0.68f}, {0.44f, 0.13f});
            },
            Paint::Darken(main, 0.08f)),
        Body(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.5f}, {0.22f, 0.22f}, 0.12f);
            },
            main),
        Detail(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.6f}, {0.22f, 0.045f}, 0.0f);
            },
            Color32{200, 60, 50, 255}),
    };
}

Parts Glasses(Color32 main) {
    // Alpha 170 is two thirds of 255, so what lies behind the lenses shows through.
    const Color32 lens{160, 215, 255, 170};
    return {
        Detail(
            [](Vector2 p) {
                return Paint::Circle(p, {0.3f, 0.54f}, 0.14f);
            },
            lens),
        Detail(
            [](Vector2 p) {
                return Paint::Circle(p, {0.7f, 0.54f}, 0.14f);
            },
            lens),
        Body(
            [](Vector2 p) {
                return Paint::Ring(p, {0.3f, 0.54f}, 0.15f, 0.035f);
            },
            main),
        Body(
            [](Vector2 p) {
                return Paint::Ring(p, {0.7f, 0.54f}, 0.15f, 0.035f);
            },
            main),
        Body(
            [](Vector2 p) {
                return Paint::Segment(p, {0.42f, 0.48f}, {0.58f, 0.48f}, 0.03f);
            },
            main),
        Body(
            [](Vector2 p) {
                return Paint::Segment(p, {0.16f, 0.48f}, {0.08f, 0.38f}, 0.03f);
            },
            main),
        Body(
            [](Vector2 p) {
                return Paint::Segment(p, {0.84f, 0.48f}, {0.92f, 0.38f}, 0.03f);
            },
            main),
    };
}

Parts Gnome(Color32 main) {
    // The order builds the figure from back to front: coat, hat, face, beard, nose. Only the hat
    // takes the main colour.
    return {
        Body(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.82f}, {0.26f, 0.12f}, 0.08f);
            },
            Color32{70, 110, 190, 255}),
        Body(PolygonShape({{0.5f, 0.05f}, {0.78f, 0.46f}, {0.22f, 0.46f}}, 0.02f), main),
        Body(
            [](Vector2 p) {
                return Paint::Circle(p, {0.5f, 0.52f}, 0.14f);
            },
            kSkin),
        Body(
            [](Vector2 p) {
                // The term 0.57 - p.y is negative below that height, so the beard has a straight
                // top edge. The nose spans 0.495 to 0.605 and covers the middle of that edge.
                return Paint::Intersect(Paint::Ellipse(p, {0.5f, 0.66f}, {0.22f, 0.22f}),
                                        0.57f - p.y);
            },
            kWhite),
        Body(
            [](Vector2 p) {
                return Paint::Circle(p, {0.5f, 0.55f}, 0.055f);
            },
            Color32{230, 140, 130, 255}),
    };
}

// ---- Interface glyphs ----

Parts Cross(Color32 main) {
    // Both strokes are joined in one Body, so no outline crosses the middle. The table uses this
    // shape twice, in red as "cross" and in white as "close".
    return {Body(
        [](Vector2 p) {
            return Paint::Union(Paint::Segment(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.1f),
                                Paint::Segment(p, {0.76f, 0.24f}, {0.24f, 0.76f}, 0.1f));
        },
        main)};
}

Parts Check(Color32 main) {
    return {Body(
        [](Vector2 p) {
            // The two strokes share the end point at 0.42, 0.74, which makes the corner of the
            // tick.
            return Paint::Union(Paint::Segment(p, {0.2f, 0.52f}, {0.42f, 0.74f}, 0.1f),
                                Paint::Segment(p, {0.42f, 0.74f}, {0.82f, 0.28f}, 0.1f));
        },
        main)};
}

Parts Plus(Color32 main) {
    return {Body(
        [](Vector2 p) {
            return Paint::Union(Paint::Box(p, {0.5f, 0.5f}, {0.34f, 0.11f}, 0.06f),
                                Paint::Box(p, {0.5f, 0.5f}, {0.11f, 0.34f}, 0.06f));
        },
        main)};
}

Parts ArrowUp(Color32 main) {
    return {Body(PolygonShape({{0.5f, 0.1f},
                               {0.86f, 0.5f},
                               {0.64f, 0.5f},
                               {0.64f, 0.88f},
                               {0.36f, 0.88f},
                               {0.36f, 0.5f},
                               {0.14f, 0.5f}},
                              0.03f),
                 main)};
}

// This is ArrowUp turned a quarter clockwise: a corner x, y there becomes 1 - y, x here, so the
// tip at 0.5, 0.1 moves to 0.9, 0.5. Change both to keep them alike.
Parts ArrowRight(Color32 main) {
    return {Body(PolygonShape({{0.9f, 0.5f},
                               {0.5f, 0.86f},
                               {0.5f, 0.64f},
                               {0.12f, 0.64f},
                               {0.12f, 0.36f},
                               {0.5f, 0.36f},
                               {0.5f, 0.14f}},
                              0.03f),
                 main)};
}

Parts Star(Color32 main) {
    // The centre is lowered to 0.53 because a five-pointed star reaches farther up than down: it
    // spans about 0.09 to 0.89, which looks centred in the square.
    return {Body(PolygonShape(StarCorners({0.5f, 0.53f}, 0.44f, 0.2f, 5), 0.025f), main),
            Gloss({0.4f, 0.4f}, {0.06f, 0.04f})};
}

Parts Settings(Color32 main) {
    const Vector2 c{0.5f, 0.5f};
    const auto cog = [=](Vector2 p) {
        constexpr int teeth = 8;
        // With eight teeth the step is 45 degrees. A point at 50 degrees rounds to the tooth at 45
        // and is turned back to 5 degrees, so one box serves for the whole cog.
        const float step = 2.0f * Engine::Maths::Pi / teeth;
        const float a = std::atan2(p.y - c.y, p.x - c.x);
        // Turn the point into the frame of its nearest tooth, which then lies along +x.
        const float sector = std::round(a / step) * step;
        const Vector2 q = Paint::Rotate(p, c, -sector);
        // The tooth spans 0.23 to 0.43 from the centre. Its inner end is sunk into the wheel of
        // radius 0.3, so that the two join firmly.
        const float tooth = Paint::Box(q, {c.x + 0.33f, c.y}, {0.1f, 0.075f}, 0.03f);
        const float wheel = Paint::Circle(p, c, 0.3f);
        // The hole is cut last, after the teeth and wheel are blended, so its edge stays sharp.
        return Paint::Subtract(Paint::SmoothUnion(wheel, tooth, 0.02f), Paint::Circle(p, c, 0.12f));
    };
    return {Body(cog, main)};
}

Parts Lock(Color32 main) {
    return {
        Body(
            [](Vector2 p) {
                // Keeps the part of the ring above 0.5. The lock's body starts at 0.42 and comes
                // later, so it hides the cut ends.
                return Paint::Intersect(Paint::Ring(p, {0.5f, 0.38f}, 0.19f, 0.06f), p.y - 0.5f);
            },
            Color32{190, 200, 215, 255}),
        Body(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.66f}, {0.31f, 0.24f}, 0.07f);
            },
            main),
        Detail(
            [](Vector2 p) {
                // The keyhole joins a disc and a short slot below it; they overlap, so they read
                // as one shape.
                return Paint::Union(Paint::Circle(p, {0.5f, 0.62f}, 0.065f),
                                    Paint::Box(p, {0.5f, 0.72f}, {0.03f, 0.08f}, 0.02f));
            },
            Paint::Darken(main, 0.6f)),
    };
}

Parts Video(Color32 main) {
    return {
        Body(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.52f}, {0.42f, 0.3f}, 0.09f);
            },
            main),
        Detail(PolygonShape({{0.4f, 0.36f}, {0.66f, 0.52f}, {0.4f, 0.68f}}, 0.02f), kWhite),
    };
}

Parts Clock(Color32 main) {
    const Vector2 c{0.5f, 0.54f};
    const auto hands = [=](Vector2 p) {
        // The longer hand points up and the shorter one right, so the clock shows three. Both
        // start at the centre and overlap there.
        return Paint::Union(Paint::Segment(p, c, {0.5f, 0.34f}, 0.035f),
                            Paint::Segment(p, c, {0.65f, 0.54f}, 0.035f));
    };
    const auto ticks = [=](Vector2 p) {
        float d = 1.0f;
        // The ticks sit 0.25 from the centre, inside the pale face of radius 0.3.
        for (const Vector2 t : {Vector2{0.0f, -0.25f}, Vector2{0.25f, 0.0f}, Vector2{0.0f, 0.25f},
                                Vector2{-0.25f, 0.0f}}) {
            d = Paint::Union(d, Paint::Circle(p, c + t, 0.025f));
        }
        return d;
    };
    return {
        Body(
            [](Vector2 p) {
                return Paint::Box(p, {0.5f, 0.1f}, {0.08f, 0.06f}, 0.02f);
            },
            main),
        Body([=](Vector2 p) { return Paint::Circle(p, c, 0.4f); }, main),
        Detail([=](Vector2 p) { return Paint::Circle(p, c, 0.3f); }, Color32{246, 243, 232, 255}),
        Detail(ticks, kNavy),
        Detail(hands, kNavy),
    };
}

// The count must match the rows: more rows do not compile, and fewer leave entries with an empty
// name and a null builder. Names must be unique, because the search stops at the first match. A
// name must not end in "_outline", which IconLibrary strips off as a request for a silhouette.
const std::array<IconDesign, 28> kDesigns{{
    {"coin", {255, 200, 61, 255}, Coin},
    {"coin_stack", {255, 200, 61, 255}, CoinStack},
    {"gem", {122, 92, 255, 255}, Gem},
    {"corn", {242, 208, 75, 255}, Corn},
    {"tomato", {229, 71, 59, 255}, Tomato},
    {"pumpkin", {240, 138, 36, 255}, Pumpkin},
    {"flower", {242, 141, 178, 255}, Flower},
    {"leaf", kLeafGreen, Leaf},
    {"drop", {55, 198, 232, 255}, Drop},
    {"hose", {76, 175, 80, 255}, Hose},
    {"watering_can", {79, 163, 217, 255}, WateringCan},
    {"water_tank", {55, 198, 232, 255}, WaterTank},
    {"shirt", {93, 168, 78, 255}, Shirt},
    {"hair", {107, 66, 38, 255}, Hair},
    {"hat", {232, 200, 114, 255}, Hat},
    {"glasses", {34, 34, 34, 255}, Glasses},
    {"gnome", {229, 71, 59, 255}, Gnome},
    {"cross", {229, 71, 59, 255}, Cross},
    {"close", kWhite, Cross},
    {"check", {76, 217, 100, 255}, Check},
    {"plus", {76, 217, 100, 255}, Plus},
    {"arrow_up", {76, 217, 100, 255}, ArrowUp},
    {"arrow_right", kWhite, ArrowRight},
    {"star", {255, 200, 61, 255}, Star},
    {"settings", {232, 238, 245, 255}, Settings},
    {"lock", {255, 200, 61, 255}, Lock},
    {"video", {255, 90, 95, 255}, Video},
    {"clock", {55, 198, 232, 255}, Clock},
}};

} // namespace

// The span views a static table, so it stays valid while the program runs.
std::span<const IconDesign> IconDesigns() {
    return kDesigns;
}

// Compares whole names, case included. The pointer refers into the static table, so callers need
// not free or copy it.
const IconDesign* FindIconDesign(std::string_view name) {
    for (const IconDesign& design : kDesigns) {
        if (design.name == name) {
            return &design;
        }
    }
    return nullptr;
}

// Takes no colour, so the disc is this grey whatever was asked for. IconLibrary::Get repeats the
// same red, green and blue for an unknown shape asked for in white.
std::vector<Engine::IconPainter::Part> FallbackIconParts() {
    return {Body(
        [](Vector2 p) {
            return Paint::Circle(p, {0.5f, 0.5f}, 0.4f);
        },
        Color32{160, 168, 180, 255})};
}

// Averages the darkened body colour with the navy, which gives outlines of different icons a
// shared tone. The sums are worked out as int, so 255 + 74 does not wrap before it is halved. The
// result is opaque even when the body colour is not.
Engine::Color32 IconOutlineColor(Engine::Color32 main) {
    const Color32 dark = Paint::Darken(main, 0.7f);
    return {static_cast<std::uint8_t>((dark.r + kNavy.r) / 2),
            static_cast<std::uint8_t>((dark.g + kNavy.g) / 2),
            static_cast<std::uint8_t>((dark.b + kNavy.b) / 2), 255};
}

} // namespace Tovel::UI
