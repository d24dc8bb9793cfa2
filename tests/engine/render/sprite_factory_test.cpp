#include "engine/render/sprite_factory.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

TEST(SpriteFactory, RoundedRectangleSlicesAtItsCornersAndAntiAliases) {
    const auto s =
        SpriteFactory::RoundedRectangle(64, 40, 12, {200, 100, 50, 255}, 3, {0, 0, 0, 255});
    ASSERT_TRUE(s.image.Valid());
    EXPECT_EQ(s.image.width, 64);
    EXPECT_EQ(s.image.height, 40);
    // The border covers the rounded corner, so slicing never stretches a curve.
    EXPECT_GE(s.border.left, 12.0f);
    EXPECT_LE(s.border.left + s.border.right, 40.0f);
    EXPECT_EQ(s.border.left, s.border.top);
    EXPECT_EQ(s.image.At(0, 0).a, 0) << "corner outside the rounding";
    EXPECT_EQ(s.image.At(32, 20), (Color32{200, 100, 50, 255}));
    EXPECT_EQ(s.image.At(32, 1), (Color32{0, 0, 0, 255})) << "outline along the edge";
    // Somewhere on the curve the edge is partly covered.
    bool partial = false;
    for (int i = 0; i < 12 && !partial; ++i) {
        const std::uint8_t a = s.image.At(i, i).a;
        partial = a > 0 && a < 255;
    }
    EXPECT_TRUE(partial);
}

TEST(SpriteFactory, CircleRingAndIconsHaveTheirShapes) {
    const auto circle = SpriteFactory::Circle(32);
    EXPECT_EQ(circle.border.left, 16.0f);
    EXPECT_EQ(circle.image.At(16, 16).a, 255);
    EXPECT_EQ(circle.image.At(0, 0).a, 0);

    const auto ring = SpriteFactory::Ring(32, 4);
    EXPECT_EQ(ring.image.At(16, 16).a, 0) << "the hole";
    EXPECT_EQ(ring.image.At(16, 1).a, 255);

    for (const auto& icon : {SpriteFactory::Coin(48), SpriteFactory::Gem(48),
                             SpriteFactory::Drop(48), SpriteFactory::Leaf(48)}) {
        EXPECT_FALSE(icon.border.Any());
        int opaque = 0, clear = 0;
        for (const Color32& p : icon.image.pixels) {
            opaque += p.a == 255;
            clear += p.a == 0;
        }
        EXPECT_GT(opaque, 48 * 48 / 8);
        EXPECT_GT(clear, 48 * 48 / 8);
    }
}

// Brightness of a pixel, for comparing lit and shaded sides.
int Luma(Color32 c) {
    return c.r * 3 + c.g * 6 + c.b;
}

TEST(SpriteFactory, CoinAndGemAreOutlinedAndShaded) {
    const auto coin = SpriteFactory::Coin(64);
    // The rim is lit above and shaded below; the edge is a dark outline.
    EXPECT_GT(Luma(coin.image.At(32, 7)), Luma(coin.image.At(32, 56)));
    EXPECT_LT(Luma(coin.image.At(32, 1)), Luma(coin.image.At(32, 7)));
    // The mark stands out from the face round it.
    EXPECT_NE(coin.image.At(32, 32), coin.image.At(32, 46));

    const auto gem = SpriteFactory::Gem(64);
    EXPECT_EQ(gem.image.At(32, 62).a, 0) << "below the point";
    EXPECT_EQ(gem.image.At(2, 12).a, 0) << "beside the table";
    // The table is brighter than the facets of the pavilion.
    EXPECT_GT(Luma(gem.image.At(32, 18)), Luma(gem.image.At(40, 45)));
    EXPECT_NE(gem.image.At(19, 36), gem.image.At(45, 36)) << "facets differ side to side";
}

TEST(SpriteFactory, HostileSizesAreClamped) {
    const auto tiny = SpriteFactory::RoundedRectangle(-5, 0, 100, {}, 1000);
    EXPECT_EQ(tiny.image.width, 1);
    EXPECT_EQ(tiny.image.height, 1);
    EXPECT_TRUE(tiny.image.Valid());
    const auto huge = SpriteFactory::RoundedRectangle(1 << 30, 1, 0);
    EXPECT_EQ(huge.image.width, 2048);
    EXPECT_EQ(huge.image.height, 1);
    EXPECT_TRUE(SpriteFactory::Ring(8, 100).image.Valid());
}

} // namespace
} // namespace Tovel::Engine
