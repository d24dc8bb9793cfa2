/*
 * Checks how small pictures are packed into one atlas: where each lands, how its own coordinates
 * become atlas coordinates, and in what order its pixels are laid out for upload. The one-pixel
 * frame around each picture ties these together, as placing reserves it, mapping leaves it out and
 * the row copy fills it.
 */
#include "frontend/overlay_atlas.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Tovel::Frontend {
namespace {

using Engine::Color32;
using Slot = OverlayAtlas::Slot;

// Pictures in the order they are asked for, each with where it lands (none: no room).
TEST(OverlayAtlas, PlacesEachPictureInTheFirstShelfWithRoom) {
    struct Case {
        std::string what;
        int width, height;
        std::optional<Slot> want;
    };
    // Each picture takes its size plus 2 for the frame, and its slot starts 1 inside. The first
    // takes 62 x 42, so the second starts at 62 + 1 = 63 and fills the shelf to 94. The 98 x 4 one
    // needs exactly 100 x 6 above the shelves of 42 and 52.
    const std::vector<Case> cases = {
        {"the first opens a shelf as tall as itself", 60, 40, Slot{1, 1, 60, 40}},
        {"a shorter one goes beside it", 30, 20, Slot{63, 1, 30, 20}},
        {"a taller one opens a shelf above", 20, 50, Slot{1, 43, 20, 50}},
        {"one too wide for the first shelf's rest goes to the next", 50, 40, Slot{23, 43, 50, 40}},
        {"none as wide as the atlas with its frame", 100, 10, std::nullopt},
        {"a shelf fits up to the top edge", 98, 4, Slot{1, 95, 98, 4}},
        {"none wider than any shelf's rest, with no height left", 30, 10, std::nullopt},
        {"a small one still finds room in the first shelf", 4, 4, Slot{95, 1, 4, 4}},
        {"nothing empty", 0, 5, std::nullopt},
    };
    // One atlas serves all cases, so each result depends on those before it and their order
    // matters.
    OverlayAtlas atlas(100, 100);
    for (const Case& c : cases) {
        EXPECT_EQ(atlas.Place(c.width, c.height), c.want) << c.what;
    }
}

TEST(OverlayAtlas, MapsAPicturesOwnCoordinatesToItsPlace) {
    const OverlayAtlas atlas(200, 100);
    const Slot slot{11, 21, 50, 40};
    EXPECT_FLOAT_EQ(atlas.Map(slot, {0, 0}).x, 11.0f / 200);
    EXPECT_FLOAT_EQ(atlas.Map(slot, {0, 0}).y, 21.0f / 100);
    EXPECT_FLOAT_EQ(atlas.Map(slot, {1, 1}).x, 61.0f / 200);
    EXPECT_FLOAT_EQ(atlas.Map(slot, {1, 1}).y, 61.0f / 100);
    // Halfway across the slot: 11 + 0.5 * 50 = 36.
    EXPECT_FLOAT_EQ(atlas.Map(slot, {0.5f, 0.25f}).x, 36.0f / 200);
}

// A 2 x 2 picture, rows from the top: a b / c d. Uploaded bottom row first, and framed by its
// own edge pixels.
TEST(OverlayAtlas, RowsGoBottomUpFramedByTheirEdge) {
    const Color32 a{1, 0, 0, 255}, b{2, 0, 0, 255}, c{3, 0, 0, 255}, d{4, 0, 0, 255};
    Engine::Image picture(2, 2);
    picture.At(0, 0) = a;
    picture.At(1, 0) = b;
    picture.At(0, 1) = c;
    picture.At(1, 1) = d;
    // With a frame of 1 the result is 4 x 4, each corner pixel filling a 2 x 2 block.
    EXPECT_EQ(RowsBottomUp(picture), (std::vector<Color32>{c, d, a, b}));
    EXPECT_EQ(RowsBottomUp(picture, 1),
              (std::vector<Color32>{c, c, d, d, c, c, d, d, a, a, b, b, a, a, b, b}));
}

} // namespace
} // namespace Tovel::Frontend
