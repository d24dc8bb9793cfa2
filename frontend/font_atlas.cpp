#include "frontend/font_atlas.h"

#include "engine/platform/atomic_file.h"

#include <algorithm>
#include <cstdint>
#include <stb_truetype.h>

namespace Tovel::Frontend {

struct FontAtlas::Glyph {
    char32_t codepoint = 0;
    // Quad relative to the pen on the baseline, in baked pixels, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Engine::Vector2 uvMin, uvMax;
    float advance = 0;
};

namespace {

constexpr int AtlasSize = 1024;

struct Range {
    char32_t first;
    int count;
};
// ASCII, Latin-1, and the symbols money and arrows need.
constexpr Range Ranges[] = {{0x20, 0x5f}, {0xa0, 0x60}, {0x2022, 1}, {0x2026, 1},
                            {0x20ac, 1},  {0x2190, 4},  {0x2605, 1}};

std::uint32_t ReadU32(const std::string& b, std::size_t at) {
    const auto u = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k]));
    };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// stb_truetype trusts the file's offsets, so a damaged file is turned away here first: a known
// signature and a table directory whose tables all lie inside the file.
bool LooksLikeFont(const std::string& b) {
    if (b.size() < 12) {
        return false;
    }
    const std::uint32_t tag = ReadU32(b, 0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4f54544fu /* OTTO */) {
        return false;
    }
    const std::size_t tables = static_cast<std::size_t>(static_cast<unsigned char>(b[4])) << 8 |
                               static_cast<unsigned char>(b[5]);
    if (tables == 0 || 12 + tables * 16 > b.size()) {
        return false;
    }
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t record = 12 + t * 16;
        const std::uint64_t offset = ReadU32(b, record + 8);
        const std::uint64_t length = ReadU32(b, record + 12);
        if (offset + length > b.size()) {
            return false;
        }
    }
    return true;
}

} // namespace

FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string& error,
                                           float bakePixelHeight) {
    std::string bytes;
    if (const Engine::FileReadResult read = Engine::ReadWholeFile(path, bytes); !read) {
        error = "font not found: " + read.error;
        return nullptr;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    stbtt_fontinfo info;
    if (!LooksLikeFont(bytes) || stbtt_InitFont(&info, data, 0) == 0) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    std::unique_ptr<FontAtlas> font(new FontAtlas());
    font->m_bakeHeight = bakePixelHeight;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(AtlasSize) * AtlasSize);
    stbtt_pack_context pack;
    if (stbtt_PackBegin(&pack, alpha.data(), AtlasSize, AtlasSize, 0, 1, nullptr) == 0) {
        error = "font atlas could not be made";
        return nullptr;
    }
    stbtt_PackSetOversampling(&pack, 2, 2);
    for (const Range& r : Ranges) {
        std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(r.count));
        // Glyphs that do not fit (or the font lacks) stay zero-sized rather than failing all.
        stbtt_PackFontRange(&pack, data, 0, bakePixelHeight, static_cast<int>(r.first), r.count,
                            chars.data());
        for (int k = 0; k < r.count; ++k) {
            const stbtt_packedchar& pc = chars[static_cast<std::size_t>(k)];
            Glyph g;
            g.codepoint = r.first + static_cast<char32_t>(k);
            g.x0 = pc.xoff;
            g.x1 = pc.xoff2;
            // stb measures down from the baseline; the overlay measures up.
            g.y0 = -pc.yoff2;
            g.y1 = -pc.yoff;
            // The atlas is uploaded bottom row first, so v counts up from its last row.
            g.uvMin = {pc.x0 / static_cast<float>(AtlasSize),
                       1.0f - pc.y1 / static_cast<float>(AtlasSize)};
            g.uvMax = {pc.x1 / static_cast<float>(AtlasSize),
                       1.0f - pc.y0 / static_cast<float>(AtlasSize)};
            g.advance = pc.xadvance;
            font->m_glyphs.push_back(g);
        }
    }
    stbtt_PackEnd(&pack);
    std::sort(font->m_glyphs.begin(), font->m_glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float em = static_cast<float>(ascent - descent);
    font->m_lineGap = em > 0.0f ? static_cast<float>(ascent - descent + gap) / em : 1.2f;
    font->m_ascent = em > 0.0f ? static_cast<float>(ascent) / em : 0.8f;

    font->m_atlas = Engine::Image(AtlasSize, AtlasSize);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        font->m_atlas.pixels[i] = {255, 255, 255, alpha[i]};
    }
    // The glyphs are packed from the top, so the bottom-right corner is normally free. Sampled
    // at its middle, a smooth lookup of the block reads pure white.
    constexpr int block = 4;
    const int corner = AtlasSize - block;
    bool free = true;
    for (int y = corner; y < AtlasSize; ++y) {
        for (int x = corner; x < AtlasSize; ++x) {
            free = free && font->m_atlas.At(x, y).a == 0;
        }
    }
    if (free) {
        for (int y = corner; y < AtlasSize; ++y) {
            for (int x = corner; x < AtlasSize; ++x) {
                font->m_atlas.At(x, y).a = 255;
            }
        }
        // v counts up from the last row, as for the glyphs.
        constexpr float middle = (static_cast<float>(corner) + block * 0.5f) / AtlasSize;
        font->m_whiteUv = Engine::Vector2{middle, 1.0f - middle};
    }
    return font;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codepoint) const {
    const auto it = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), codepoint,
                                     [](const Glyph& g, char32_t cp) { return g.codepoint < cp; });
    if (it != m_glyphs.end() && it->codepoint == codepoint) {
        return *it;
    }
    // '?' is in the baked ranges, so this lookup always ends.
    return codepoint == U'?' ? m_glyphs.front() : Find(U'?');
}

float FontAtlas::Advance(char32_t codepoint, float size, bool bold) const {
    return Find(codepoint).advance * (size / m_bakeHeight) +
           (bold ? size * Engine::BoldExtraAdvance : 0.0f);
}

float FontAtlas::MeasureWidth(std::string_view text, float size) const {
    float widest = 0.0f;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest,
                          Engine::MeasureLine(*this, text.substr(start, end - start), size, false));
        start = end + 1;
    }
    return widest;
}

void FontAtlas::AppendText(const Engine::OverlayText& text, Engine::OverlayMesh& out) const {
    if (!(text.size > 0.0f) || text.text.empty()) {
        return;
    }
    if (text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f) {
        // The rim is the text laid under itself at four diagonal offsets: half the copies of a
        // full circle, so the software rasteriser fills it in half the time, and at these
        // widths what it leaves out is under a pixel. Offsets of 0.85 of the width along each
        // axis keep straight strokes' rim near the width without fattening the corners much.
        const float d = text.outlineWidth * 0.85f;
        const Engine::Color32 rim = text.outlineColor.ToColor32();
        for (const Engine::Vector2 offset : {Engine::Vector2{d, d}, Engine::Vector2{-d, d},
                                             Engine::Vector2{-d, -d}, Engine::Vector2{d, -d}}) {
            AppendGlyphs(text, offset, rim, out);
        }
    }
    AppendGlyphs(text, {}, text.color.ToColor32(), out);
}

void FontAtlas::AppendGlyphs(const Engine::OverlayText& text, Engine::Vector2 offset,
                             Engine::Color32 color, Engine::OverlayMesh& out) const {
    const float scale = text.size / m_bakeHeight;
    const std::string_view all = text.text;
    float baseline = text.position.y + offset.y;
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, end - start);
        float pen = text.position.x + offset.x;
        if (text.alignment != Engine::TextAlignment::Left) {
            const float w = Engine::MeasureLine(*this, line, text.size, text.bold);
            pen -= text.alignment == Engine::TextAlignment::Center ? w * 0.5f : w;
        }
        for (std::size_t i = 0; i < line.size();) {
            const char32_t cp = Engine::DecodeUtf8(line, i);
            const Glyph& g = Find(cp);
            if (g.x1 > g.x0) {
                const Engine::ScreenRect quad{pen + g.x0 * scale, baseline + g.y0 * scale,
                                              (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale};
                Engine::AppendRect(out, quad, g.uvMin, g.uvMax, color);
                if (text.bold) {
                    Engine::ScreenRect shifted = quad;
                    shifted.x += text.size * Engine::BoldExtraAdvance;
                    Engine::AppendRect(out, shifted, g.uvMin, g.uvMax, color);
                }
            }
            pen += Advance(cp, text.size, text.bold);
        }
        baseline -= LineHeight(text.size);
        start = end + 1;
    }
}

} // namespace Tovel::Frontend
