/*
 * Turns an icon name, a colour and a pixel size into a sprite, drawing each combination once and
 * keeping it. Get splits the name, settles the size and colour, and looks in m_sprites; on a miss
 * it has the design's parts painted and calls Place, which packs the picture into a shared page in
 * m_pages. ShowIcon is the entry for UI images: it works out the size from the image's rect and
 * sets the sprite and tint.
 */
#include "game/ui/icon_library.h"

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/icon_painter.h"
#include "engine/render/render_system.h"
#include "game/ui/icon_designs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tovel::UI {
namespace {

constexpr std::string_view kOutlineSuffix = "_outline";
// How far a silhouette reaches past the icon's own outline, in icon units.
constexpr float kSilhouetteGrow = 0.07f;
// Room for a punch or a larger screen than the layout's reference before an icon blurs.
constexpr float kSizeHeadroom = 1.25f;
// Must stay in ascending order: DrawnPixels returns the first size that fits and uses the two ends
// as limits.
constexpr std::array<int, 7> kDrawnSizes{32, 48, 64, 96, 128, 192, 256};

// The design name is a view into the string given to Split and must not outlive it.
struct ShapeName {
    std::string_view design;
    bool silhouette = false;
};

ShapeName Split(std::string_view shape) {
    // "coin_outline" becomes "coin" with the silhouette flag set. A bare "_outline" is no longer
    // than the suffix, so it stays a plain name.
    if (shape.size() > kOutlineSuffix.size() && shape.ends_with(kOutlineSuffix)) {
        return {shape.substr(0, shape.size() - kOutlineSuffix.size()), true};
    }
    return {shape, false};
}

// Alpha is ignored, so a half-transparent white still counts as white.
bool IsWhite(const Engine::Color& c) {
    return c.r >= 1.0f && c.g >= 1.0f && c.b >= 1.0f;
}

// For example "coin|255,200,61,255,64". The separators keep neighbouring numbers apart, so 1 and
// 23 cannot read as 12 and 3.
std::string Key(std::string_view shape, Engine::Color32 color, int pixels) {
    std::string key(shape);
    key += '|';
    for (const std::uint8_t channel : {color.r, color.g, color.b, color.a}) {
        key += std::to_string(channel);
        key += ',';
    }
    key += std::to_string(pixels);
    return key;
}

} // namespace

// Creates the library on first use and hands out the same one for that engine afterwards.
IconLibrary& IconLibrary::Of(Engine::Engine& engine) {
    if (IconLibrary* library = engine.GetSystem<IconLibrary>()) {
        return *library;
    }
    return engine.AddSystem<IconLibrary>(engine);
}

bool IconLibrary::IsKnown(std::string_view shape) {
    return FindIconDesign(Split(shape).design) != nullptr;
}

// Rounds up to the next drawn size, so 50 gives 64 and a few pictures serve many layouts. The
// first test is negated because a comparison with NaN is false, which sends NaN to the smallest
// size.
int IconLibrary::DrawnPixels(float pixels) {
    // NaN and sizes beyond the largest fall to the ends of the range.
    if (!(pixels > static_cast<float>(kDrawnSizes.front()))) {
        return kDrawnSizes.front();
    }
    for (const int size : kDrawnSizes) {
        if (pixels <= static_cast<float>(size)) {
            return size;
        }
    }
    return kDrawnSizes.back();
}

Engine::Sprite IconLibrary::Get(std::string_view shape, int pixels) {
    return Get(SpriteDescription{std::string(shape), Engine::Color::White()}, pixels);
}

Engine::Sprite IconLibrary::Get(const SpriteDescription& description, int pixels) {
    const ShapeName name = Split(description.shape);
    const IconDesign* design = FindIconDesign(name.design);
    // The insert succeeds just the first time a shape is seen, so an unknown name asked for every
    // frame is logged once.
    if (design == nullptr && m_reportedUnknown.insert(description.shape).second) {
        Engine::Log::Warning("Icon shape '" + description.shape +
                             "' is unknown: it is drawn as a plain grey disc");
    }
    const int size = DrawnPixels(static_cast<float>(pixels));
    const Engine::Color32 asked = description.color.ToColor32();
    Engine::Color32 main = asked;
    // White stands for no choice of colour and gives the design's own. A silhouette is filled with
    // the colour asked for, so there white stays white.
    if (!name.silhouette && IsWhite(description.color)) {
        main = design != nullptr ? design->mainColor : Engine::Color32{160, 168, 180, asked.a};
    }
    // Unknown names share one picture per colour and size.
    const std::string_view keyShape = design != nullptr ? std::string_view{description.shape}
                                      : name.silhouette ? std::string_view{"?_outline"}
                                                        : std::string_view{"?"};
    // The key uses the settled colour, so a coin asked for in white and one asked for in its own
    // colour share a picture.
    const std::string key = Key(keyShape, main, size);
    if (const auto found = m_sprites.find(key); found != m_sprites.end()) {
        return found->second;
    }
    // Parts are built only on a miss, so a repeated request costs a key and a lookup.
    const std::vector<Engine::IconPainter::Part> parts =
        design != nullptr ? design->parts(main) : FallbackIconParts();
    Engine::Image image = name.silhouette
                              ? Engine::IconPainter::Silhouette(size, parts, kSilhouetteGrow, main)
                              : Engine::IconPainter::Paint(size, parts, {IconOutlineColor(main)});
    const Engine::Sprite sprite = Place(image);
    m_sprites.emplace(key, sprite);
    return sprite;
}

// Fills pages in rows from left to right. With its gutters a 64 by 64 picture takes a cell of 68
// by 68.
Engine::Sprite IconLibrary::Place(const Engine::Image& picture) {
    // Clear pixels round each icon, so a smooth sample at its edge takes nothing of the next.
    constexpr int gutter = 2;
    const int w = picture.width + 2 * gutter;
    const int h = picture.height + 2 * gutter;
    Engine::RenderAssets& assets = Engine::RenderSystem::Of(m_engine).Assets();
    // A full row moves the cursor down by the tallest cell in it, so pictures of mixed sizes do
    // not overlap.
    if (!m_pages.empty() && m_pages.back().x + w > PagePixels) {
        Page& page = m_pages.back();
        page.y += page.rowHeight;
        page.x = 0;
        page.rowHeight = 0;
    }
    // Must follow the row change above, which may have moved y. Only the last page is tried, and a
    // new one is not tested again, so a picture with its gutters has to fit an empty page.
    if (m_pages.empty() || m_pages.back().y + h > PagePixels) {
        m_pages.push_back({assets.RegisterSprite(Engine::Image(PagePixels, PagePixels))});
    }
    Page& page = m_pages.back();
    assets.PaintSprite(page.id, picture, page.x + gutter, page.y + gutter);
    Engine::Sprite sprite;
    sprite.id = page.id;
    sprite.size = {static_cast<float>(picture.width), static_cast<float>(picture.height)};
    // Texture coordinates count up from the page's bottom row.
    constexpr auto side = static_cast<float>(PagePixels);
    const auto left = static_cast<float>(page.x + gutter);
    const auto top = static_cast<float>(page.y + gutter);
    // The order is left, bottom, right, top, without the gutter. On a page of side 1024, a picture
    // 64 high with top 2 runs from 1 - 66 / 1024 up to 1 - 2 / 1024.
    sprite.outerUv = {left / side, 1.0f - (top + sprite.size.y) / side,
                      (left + sprite.size.x) / side, 1.0f - top / side};
    page.x += w;
    page.rowHeight = std::max(page.rowHeight, h);
    return sprite;
}

void ShowIcon(Engine::UiImage& image, const SpriteDescription& description) {
    // An empty description clears the sprite and leaves the tint and aspect setting alone.
    if (description.IsEmpty()) {
        image.SetSprite({});
        return;
    }
    float shown = static_cast<float>(IconLibrary::DefaultPixels);
    if (const auto* rect = image.GetGameObject().GetComponent<Engine::RectTransform>()) {
        const Engine::Vector2 size = rect->GetSize();
        // A rect without a size yet keeps the default, so the icon is not drawn at the smallest
        // size.
        if (std::max(size.x, size.y) > 0.0f) {
            shown = std::max(size.x, size.y);
        }
    }
    IconLibrary& library = IconLibrary::Of(image.GetEngine());
    // A rect 100 units on its longer side asks for 125 and gets the 128 pixel picture. Get rounds
    // again, which leaves a drawn size unchanged.
    image.SetSprite(library.Get(description, IconLibrary::DrawnPixels(shown * kSizeHeadroom)));
    image.SetPreserveAspect(true);
    Engine::Color tint = Engine::Color::White();
    // The colour is already painted into the picture, so the tint goes to white; keeping the alpha
    // preserves a fade in progress.
    tint.a = image.GetColor().a;
    image.SetColor(tint);
}

// Passing white selects the design's own colour.
void ShowIcon(Engine::UiImage& image, std::string_view shape) {
    ShowIcon(image, SpriteDescription{std::string(shape), Engine::Color::White()});
}

} // namespace Tovel::UI
