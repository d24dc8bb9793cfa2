#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/image.h"

#include <optional>
#include <vector>

namespace Tovel::Frontend {

// The picture's rows bottom first, as GL takes them, framed by `frame` pixels copied from its
// edge on every side.
std::vector<Engine::Color32> RowsBottomUp(const Engine::Image& picture, int frame = 0);

// Where pictures go in one texture that the interface's glyphs and sprites share, so that a
// panel's texts, shapes, icons and backgrounds draw in few runs. Pictures are placed in shelves
// (rows as tall as the picture that opened them), each in the first shelf with room, framed by
// one pixel copied from their edge: a smooth sample at a picture's edge reads there what it
// reads from a texture of its own clamped at the edge.
class OverlayAtlas {
public:
    // Texels from the texture's bottom-left corner (rows counted up); the frame lies outside.
    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Slot&) const = default;
    };
    static constexpr int Frame = 1;

    OverlayAtlas(int width, int height) : m_width(width), m_height(height) {}
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // None when the picture with its frame fits nowhere any more.
    std::optional<Slot> Place(int width, int height);
    // A texture coordinate of the picture on its own moved to its place in the atlas.
    Engine::Vector2 Map(const Slot& slot, Engine::Vector2 uv) const {
        return {(static_cast<float>(slot.x) + uv.x * static_cast<float>(slot.width)) /
                    static_cast<float>(m_width),
                (static_cast<float>(slot.y) + uv.y * static_cast<float>(slot.height)) /
                    static_cast<float>(m_height)};
    }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    int m_width;
    int m_height;
    std::vector<Shelf> m_shelves;
};

} // namespace Tovel::Frontend
