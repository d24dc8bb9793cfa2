/*
 * Tests the library that draws icons from named designs and packs them into shared page textures.
 * Requests go through Library().Get or ShowIcon, and the tests judge either the returned sprite or
 * its pixels, copied out of the page. Together they cover the names the content uses, how distinct
 * the designs look, reuse of drawn pictures, packing, size rounding, outlines and the fallback for
 * unknown names. The library is taken from the fixture's engine, so requests within one test share
 * its pages and log.
 */
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/render/render_system.h"
#include "game/app/game_content.h"
#include "game/data/game_assets.h"
#include "game/ui/icon_designs.h"
#include "game/ui/icon_library.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Tovel::Testing {
namespace {

using UI::IconLibrary;

class IconLibraryTest : public EngineFixture {
protected:
    IconLibrary& Library() { return IconLibrary::Of(GetEngine()); }
    // The icon's part of its page, copied: registering the next picture may move the assets.
    Engine::Image Picture(const Engine::Sprite& sprite) {
        const Engine::SpriteAsset* asset =
            Engine::RenderSystem::Of(GetEngine()).Assets().FindSprite(sprite.id);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and an empty picture is returned.
        EXPECT_NE(asset, nullptr);
        if (asset == nullptr) {
            return {};
        }
        const Engine::Image& page = asset->image;
        // outerUv holds left, bottom, right and top as fractions with v growing upwards, while
        // image rows count from the top. On a page 1000 pixels high, a top of 0.75 therefore means
        // row 250. Rounding keeps a small float error from shifting the copy by a pixel.
        const int left = static_cast<int>(std::lround(sprite.outerUv.x * page.width));
        const int top = static_cast<int>(std::lround((1.0f - sprite.outerUv.w) * page.height));
        Engine::Image part(static_cast<int>(sprite.size.x), static_cast<int>(sprite.size.y));
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.width; ++x) {
                part.At(x, y) = page.At(left + x, top + y);
            }
        }
        return part;
    }
    // Icons share pages, so the page id alone does not identify a picture; its place on the page
    // must match too.
    static bool Same(const Engine::Sprite& a, const Engine::Sprite& b) {
        return a.id == b.id && a.outerUv == b.outerUv;
    }
};

// Every sprite the shipped content describes.
std::vector<SpriteDescription> ContentSprites(const GameAssets& assets) {
    // Empty descriptions and repeats are kept in the result, so the caller has to skip the empty
    // ones.
    std::vector<SpriteDescription> found;
    for (const auto* list : {&assets.mainCurrencyAssetList, &assets.secondaryCurrencyAssetList}) {
        for (const auto& currency : *list) {
            found.push_back(currency->sprite);
            found.push_back(currency->outlineSprite);
        }
    }
    for (const auto& upgrade : assets.upgradeAssets) {
        found.push_back(upgrade->sprite);
        found.push_back(upgrade->outlineSprite);
    }
    for (const auto& info : assets.unlockableContentInfoArray) {
        // A slot of this array may be null and is then passed over.
        if (info == nullptr) {
            continue;
        }
        found.push_back(info->tabIcon);
        for (const auto& content : info->unlockableContentArray) {
            found.push_back(content->icon);
            found.push_back(content->iconOutline);
        }
    }
    for (const auto& collectible : assets.collectibleAchievementAssetList) {
        found.push_back(collectible.Icon);
    }
    for (const auto& buff : assets.vokGameAssets.buffAssetList) {
        found.push_back(buff.sprite);
        found.push_back(buff.outlineSprite);
    }
    return found;
}

TEST_F(IconLibraryTest, EveryShapeTheContentNamesHasADesign) {
    const GameContentResult loaded = LoadGameContent(TOVEL_SOURCE_DIR "/content");
    ASSERT_TRUE(loaded.error.empty()) << loaded.error;
    const std::vector<SpriteDescription> sprites = ContentSprites(*loaded.content.assets);
    // An empty list would let the loop below pass without checking a single shape.
    ASSERT_FALSE(sprites.empty());
    for (const SpriteDescription& sprite : sprites) {
        if (!sprite.IsEmpty()) {
            EXPECT_TRUE(IconLibrary::IsKnown(sprite.shape)) << sprite.shape;
        }
    }
    // These names are listed by hand, apart from the content's own descriptions.
    for (const char* glyph :
         {"settings", "close", "lock", "video", "arrow_up", "check", "star", "clock"}) {
        EXPECT_TRUE(IconLibrary::IsKnown(glyph)) << glyph;
    }
}

// Mean difference of two pictures' colours over the pixels either covers, 0..255.
double Difference(const Engine::Image& a, const Engine::Image& b) {
    // Both pictures must have the same size, as one index walks both. The sum is divided by four
    // channels and the full pixel count, clear pixels included, so empty room lowers the result.
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        // Weighting by alpha keeps colour hidden in clear pixels from counting: 200 at alpha 128
        // counts as 100, and at alpha 0 as nothing.
        const auto premul = [](Engine::Color32 c, std::uint8_t v) {
            return v * c.a / 255;
        };
        const Engine::Color32 p = a.pixels[i];
        const Engine::Color32 q = b.pixels[i];
        sum += std::abs(premul(p, p.r) - premul(q, q.r)) +
               std::abs(premul(p, p.g) - premul(q, q.g)) +
               std::abs(premul(p, p.b) - premul(q, q.b)) + std::abs(p.a - q.a);
    }
    return sum / (4.0 * static_cast<double>(a.pixels.size()));
}

TEST_F(IconLibraryTest, EveryDesignDrawsAClearlyDifferentPictureAt32Pixels) {
    std::vector<std::pair<std::string_view, Engine::Image>> pictures;
    for (const UI::IconDesign& design : UI::IconDesigns()) {
        const Engine::Image image = Picture(Library().Get(design.name, 32));
        // Stops the test at a wrong width, since the comparison below relies on pictures of equal
        // size.
        ASSERT_EQ(image.width, 32) << design.name;
        // Counts fully opaque pixels alone, not the soft edges. 32 * 32 / 6 is 170 in whole
        // numbers, so at least 171 of the 1024 pixels must be solid.
        int opaque = 0;
        for (const Engine::Color32& p : image.pixels) {
            opaque += p.a == 255;
        }
        // Fills a good part of its square and leaves room round it.
        EXPECT_GT(opaque, 32 * 32 / 6) << design.name;
        EXPECT_EQ(image.At(0, 0).a, 0) << design.name;
        pictures.emplace_back(design.name, image);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Starting after i compares each pair once and never a picture with itself.
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            // "close" is the cross in another colour.
            EXPECT_GT(Difference(pictures[i].second, pictures[j].second), 8.0)
                << pictures[i].first << " and " << pictures[j].first;
        }
    }
}

// Asking again for the same shape, colour and drawn size must return the same part of the same
// page, while another colour or drawn size gets a part of its own.
TEST_F(IconLibraryTest, PicturesAreDrawnOncePerShapeColourAndSize) {
    const SpriteDescription green{"shirt", Engine::Color{0.36f, 0.66f, 0.3f, 1.0f}};
    const SpriteDescription blue{"shirt", Engine::Color{0.24f, 0.43f, 0.72f, 1.0f}};
    const Engine::Sprite first = Library().Get(green, 64);
    EXPECT_TRUE(Same(Library().Get(green, 60), first)) << "60 px is drawn at 64";
    EXPECT_FALSE(Same(Library().Get(green, 100), first));
    const Engine::Sprite other = Library().Get(blue, 64);
    // Stops here if both colours share one picture, as comparing their middles would then mean
    // nothing.
    ASSERT_FALSE(Same(other, first));
    // The description's colour is the body's: the middle of the shirt takes it.
    const Engine::Color32 middle = Picture(first).At(32, 40);
    const Engine::Color32 otherMiddle = Picture(other).At(32, 40);
    EXPECT_GT(middle.g, middle.b);
    EXPECT_GT(otherMiddle.b, otherMiddle.g);
    // White keeps the design's own colours: a corn is yellow, not white.
    const Engine::Image corn = Picture(Library().Get("corn", 64));
    // One solid pixel with strong red and green and weak blue is enough. White would fail the
    // limit on blue.
    bool yellow = false;
    for (const Engine::Color32& p : corn.pixels) {
        yellow = yellow || (p.a == 255 && p.r > 200 && p.g > 160 && p.b < 140);
    }
    EXPECT_TRUE(yellow);
}

// Icons share pages, so that the interface draws neighbouring icons with one texture; each keeps
// a part of its own, and a full page makes room on a new one.
TEST_F(IconLibraryTest, IconsSharePagesEachInAPartOfItsOwn) {
    struct Placed {
        Engine::Sprite sprite;
        std::string name;
    };
    std::vector<Placed> placed;
    // All designs are placed at 32 px and then at 256 px, so the overlap check covers small and
    // large icons together.
    for (const int pixels : {32, 256}) {
        for (const UI::IconDesign& design : UI::IconDesigns()) {
            placed.push_back({Library().Get(design.name, pixels), std::string(design.name)});
        }
    }
    std::set<std::uint32_t> pages;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Engine::Sprite& a = placed[i].sprite;
        // A set keeps each page id once, so its size is the number of pages in use.
        pages.insert(a.id.value);
        const Engine::Vector4 uv = a.outerUv;
        EXPECT_GE(uv.x, 0.0f) << placed[i].name;
        EXPECT_GE(uv.y, 0.0f) << placed[i].name;
        EXPECT_LE(uv.z, 1.0f) << placed[i].name;
        EXPECT_LE(uv.w, 1.0f) << placed[i].name;
        // The part's width on the page equals the sprite's width in pixels, so the icon is stored
        // at its full drawn size.
        EXPECT_NEAR((uv.z - uv.x) * IconLibrary::PagePixels, a.size.x, 1e-3f) << placed[i].name;
        for (std::size_t j = 0; j < i; ++j) {
            const Engine::Sprite& b = placed[j].sprite;
            // Two parts are apart if they lie on different pages, or if one ends where or before
            // the other begins on either axis. Touching edges are allowed: a part ending at 0.25
            // and one starting at 0.25 do not overlap.
            const bool apart = a.id != b.id || uv.z <= b.outerUv.x || b.outerUv.z <= uv.x ||
                               uv.w <= b.outerUv.y || b.outerUv.w <= uv.y;
            EXPECT_TRUE(apart) << placed[i].name << " over " << placed[j].name;
        }
    }
    EXPECT_GT(pages.size(), 1u) << "every design at 256 px does not fit on one page";
    // Fewer pages than a quarter of the icons means more than four icons per page on average.
    EXPECT_LT(pages.size(), placed.size() / 4) << "but pages hold many icons";
    // Each part holds its own picture: clear round its edge, as every design is.
    const Engine::Image first = Picture(placed.front().sprite);
    EXPECT_EQ(first.At(0, 0).a, 0);
    // The last icon placed is 256 px wide and high, so (255, 255) is its far corner.
    EXPECT_EQ(Picture(placed.back().sprite).At(255, 255).a, 0);
}

// Sizes go up to the next step, as 33 to 48 and 65 to 96, and stay within 32 to 256. Zero,
// negative sizes and NaN give the smallest. NaN has its own case because it compares false with
// every number, so an ordinary range check can let it through.
TEST_F(IconLibraryTest, DrawnSizesRoundUpWithinTheirRange) {
    struct Case {
        float asked;
        int drawn;
    };
    const Case cases[] = {{-4.0f, 32}, {0.0f, 32},    {31.0f, 32}, {33.0f, 48},        {64.0f, 64},
                          {65.0f, 96}, {200.0f, 256}, {1e9f, 256}, {std::nanf(""), 32}};
    for (const Case& c : cases) {
        EXPECT_EQ(IconLibrary::DrawnPixels(c.asked), c.drawn) << c.asked;
    }
}

TEST_F(IconLibraryTest, AnOutlineIsTheShapesSilhouetteInItsColour) {
    const Engine::Color navy{0.1f, 0.16f, 0.29f, 1.0f};
    const Engine::Image icon = Picture(Library().Get("tomato", 64));
    const Engine::Image outline =
        Picture(Library().Get(SpriteDescription{"tomato_outline", navy}, 64));
    // Both pictures are 64 px, so the same index means the same place. Alpha at least as high at
    // each pixel means the icon does not stick out beyond its outline.
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        ASSERT_GE(outline.pixels[i].a, icon.pixels[i].a) << "covers the icon it sits behind";
    }
    // The middle takes the requested colour exactly, so the silhouette is a flat fill without the
    // design's own colours.
    EXPECT_EQ(outline.At(32, 36), navy.ToColor32());
}

TEST_F(IconLibraryTest, AnUnknownShapeIsLoggedOnceAndDrawnAsAPlainDisc) {
    const Engine::Sprite sprite = Library().Get("banana", 48);
    ASSERT_TRUE(sprite.IsValid());
    EXPECT_TRUE(Same(Library().Get("banana", 48), sprite));
    // A different unknown name returns the same sprite, so unknown names do not each take up room
    // on a page.
    EXPECT_TRUE(Same(Library().Get("kiwi", 48), sprite)) << "one fallback for every unknown name";
    EXPECT_TRUE(GetLog().Contains("Icon shape 'banana' is unknown", Engine::LogLevel::Warning));
    // Banana was requested twice, but the warning must appear once. Each matching entry adds 1, as
    // the comparison's true converts to 1.
    std::size_t banana = 0;
    for (const auto& entry : GetLog().Entries()) {
        banana += entry.message.find("'banana'") != std::string::npos;
    }
    EXPECT_EQ(banana, 1u);
    // An outline of an unknown shape still gives something to draw.
    EXPECT_TRUE(Library().Get("banana_outline", 48).IsValid());
    EXPECT_FALSE(IconLibrary::IsKnown("banana"));
    // The suffix alone names no shape. A name ending in it is known when the part before it is a
    // design, as with corn.
    EXPECT_FALSE(IconLibrary::IsKnown("_outline"));
    EXPECT_TRUE(IconLibrary::IsKnown("corn_outline"));
}

TEST_F(IconLibraryTest, ShowIconFitsTheImageAndKeepsItsAlpha) {
    Engine::GameObject& object = GetEngine().CreateGameObject("Icon");
    Engine::EnsureRectTransform(object).SetSizeDelta({40.0f, 40.0f});
    Engine::UiImage& image = object.AddComponent<Engine::UiImage>();
    // A tint that would discolour the icon. ShowIcon must reset it to white, as the picture
    // already holds its colours, but keep the alpha of 0.5 so that a faded image stays faded.
    image.SetColor({0.9f, 0.2f, 0.2f, 0.5f});
    UI::ShowIcon(image, SpriteDescription{"corn", Engine::Color::White()});
    ASSERT_TRUE(image.GetSprite().IsValid());
    // Rounding 40 up by itself would give 48, so ShowIcon asks for more than the rect's size.
    EXPECT_EQ(image.GetSprite().size.x, 64.0f) << "40 px with room to grow";
    EXPECT_EQ(image.GetColor(), (Engine::Color{1.0f, 1.0f, 1.0f, 0.5f}));
    // Clears the sprite shown before, so an image that is used again does not keep its old icon.
    UI::ShowIcon(image, SpriteDescription{});
    EXPECT_FALSE(image.GetSprite().IsValid()) << "an empty description shows no sprite";
}

} // namespace
} // namespace Tovel::Testing
