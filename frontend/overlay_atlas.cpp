/*
 * Lays pictures out in GL's row order with a copied border, and hands out room for them in a
 * shared texture. Place only reserves space: its Slot is the picture's inner area, so rows made by
 * RowsBottomUp with the same frame start one texel left of and below it. Shelves are stacked
 * upwards and no space is ever given back.
 */
#include "frontend/overlay_atlas.h"

#include <algorithm>

namespace Tovel::Frontend {

std::vector<Engine::Color32> RowsBottomUp(const Engine::Image& picture, int frame) {
    const int w = picture.width + 2 * frame;
    const int h = picture.height + 2 * frame;
    std::vector<Engine::Color32> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (picture.Empty()) {
        return rows;
    }
    // A picture 4 high with a frame of 1 gives six rows, taken from source rows 3, 3, 2, 1, 0, 0.
    for (int y = 0; y < h; ++y) {
        // Row y from the bottom of the framed picture, its source counted from the top.
        const int source = std::clamp(picture.height - 1 - (y - frame), 0, picture.height - 1);
        Engine::Color32* out = &rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        const Engine::Color32* in = &picture.At(0, source);
        std::fill(out, out + frame, in[0]);
        std::copy(in, in + picture.width, out + frame);
        std::fill(out + frame + picture.width, out + w, in[picture.width - 1]);
    }
    return rows;
}

std::optional<OverlayAtlas::Slot> OverlayAtlas::Place(int width, int height) {
    const int w = width + 2 * Frame;
    const int h = height + 2 * Frame;
    if (width <= 0 || height <= 0 || w > m_width) {
        return std::nullopt;
    }
    const auto at = [&](Shelf& shelf) {
        const Slot slot{shelf.used + Frame, shelf.y + Frame, width, height};
        shelf.used += w;
        return slot;
    };
    for (Shelf& shelf : m_shelves) {
        if (shelf.height >= h && m_width - shelf.used >= w) {
            return at(shelf);
        }
    }
    const int top = m_shelves.empty() ? 0 : m_shelves.back().y + m_shelves.back().height;
    if (m_height - top < h) {
        return std::nullopt;
    }
    m_shelves.push_back({top, h, 0});
    return at(m_shelves.back());
}

} // namespace Tovel::Frontend
