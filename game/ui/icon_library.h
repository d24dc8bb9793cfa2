#pragma once

#include "engine/canvas/image_geometry.h"
#include "engine/core/engine_system.h"
#include "game/data/sprite_description.h"

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tovel::Engine {
class Engine;
class UiImage;
} // namespace Tovel::Engine

namespace Tovel::UI {

// The icons content names by shape ("corn", "arrow_up", "corn_outline"), drawn the first time
// each is asked for at the size it is shown and kept for the rest of the run. A name ending in
// "_outline" is the shape's silhouette, a little larger, in one colour: drawn behind the icon.
//
// A description's colour is the icon's main colour (a green or a blue shirt); white keeps the
// icon's own colours. An unknown name is logged once and drawn as a plain grey disc.
//
// The pictures share a few large textures (pages), each icon a part of one (the sprite's
// outerUv), so that icons side by side in the interface draw together.
class IconLibrary final : public Engine::IEngineSystem {
public:
    // Sizes icons are drawn at: the size asked for rounded up to one of these, so a handful of
    // pictures serve every place an icon shows.
    static constexpr int MinPixels = 32;
    static constexpr int MaxPixels = 256;
    static constexpr int DefaultPixels = 64;

    // The engine's library, added on first use.
    static IconLibrary& Of(Engine::Engine& engine);

    Engine::Sprite Get(const SpriteDescription& description, int pixels = DefaultPixels);
    Engine::Sprite Get(std::string_view shape, int pixels = DefaultPixels);

    // Whether a design (or, with the suffix, its silhouette) exists for the name.
    static bool IsKnown(std::string_view shape);
    // The size an icon asked for at `pixels` is drawn at.
    static int DrawnPixels(float pixels);

    explicit IconLibrary(Engine::Engine& engine) : m_engine(engine) {}

    // Side of a page in pixels.
    static constexpr int PagePixels = 1024;

private:
    // Icons go in rows left to right, a row as tall as its tallest icon, pages top to bottom.
    struct Page {
        Engine::SpriteId id;
        int x = 0;
        int y = 0;
        int rowHeight = 0;
    };
    // The picture's place on a page, a new page when the last is full.
    Engine::Sprite Place(const Engine::Image& picture);

    Engine::Engine& m_engine;
    std::vector<Page> m_pages;
    std::unordered_map<std::string, Engine::Sprite> m_sprites;
    std::set<std::string, std::less<>> m_reportedUnknown;
};

// Shows the described icon on the image, drawn for the image's size, in its own colours (the
// image's tint goes to white, its alpha stays). An empty description clears the sprite.
void ShowIcon(Engine::UiImage& image, const SpriteDescription& description);
void ShowIcon(Engine::UiImage& image, std::string_view shape);

} // namespace Tovel::UI
