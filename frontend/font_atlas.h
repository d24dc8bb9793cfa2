#pragma once

#include "engine/canvas/font.h"
#include "engine/render/image.h"
#include "engine/render/overlay_geometry.h"
#include "engine/render/render_frame.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Frontend {

inline constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Glyphs of one TrueType font baked once into an alpha atlas (white, coverage in alpha), and the
// layout of text into overlay quads over that atlas. Covers printable ASCII, Latin-1 and a few
// symbols; other characters show as '?'. Its measures are the canvas's font metrics in a window,
// so the interface lays text out with the advances it is drawn with.
class FontAtlas final : public Engine::IFontMetrics {
public:
    // Null (with the reason in `error`) when the file is missing or not a font.
    static std::unique_ptr<FontAtlas> Load(const std::string& path, std::string& error,
                                           float bakePixelHeight = 48.0f);
    ~FontAtlas() override;

    const Engine::Image& AtlasImage() const { return m_atlas; }
    // Where the atlas holds a block of opaque white, so that plain colour shapes can draw with
    // the glyphs' texture, in one piece with the text; none when the glyphs left no room.
    std::optional<Engine::Vector2> WhiteUv() const { return m_whiteUv; }
    // Lays the text out at its position, size, colour and alignment (bold as a second copy
    // shifted right), over its rim when it has one.
    void AppendText(const Engine::OverlayText& text, Engine::OverlayMesh& out) const;
    // Width in pixels of the widest line at the size.
    float MeasureWidth(std::string_view text, float size) const;

    float Advance(char32_t codepoint, float size, bool bold) const override;
    float LineHeight(float size) const override { return size * m_lineGap; }
    float Ascent(float size) const override { return size * m_ascent; }

private:
    struct Glyph;
    FontAtlas() = default;
    const Glyph& Find(char32_t codepoint) const;
    void AppendGlyphs(const Engine::OverlayText& text, Engine::Vector2 offset,
                      Engine::Color32 color, Engine::OverlayMesh& out) const;

    Engine::Image m_atlas;
    std::vector<Glyph> m_glyphs; // sorted by codepoint
    float m_bakeHeight = 48.0f;
    float m_lineGap = 1.2f;
    float m_ascent = 0.8f; // of the size
    std::optional<Engine::Vector2> m_whiteUv;
};

} // namespace Tovel::Frontend
