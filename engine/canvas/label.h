#pragma once

#include "engine/canvas/graphic.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/text_layout.h"

#include <cstdint>
#include <string>

namespace Tovel::Engine {

// Text in the element's rectangle: rich-text tags (see ParseRichText), '\n' line breaks, word
// wrap to the width, alignment in the rectangle, auto-size between a minimum and a maximum size,
// and what to do with text that does not fit (wrap or run on horizontally; truncate or run on
// vertically). Measured with the canvas system's font metrics; drawn as overlay texts, one per
// run of one style.
class Label : public Graphic, public ILayoutElement {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    float GetFontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    bool GetBold() const { return m_bold; }
    void SetBold(bool bold);
    TextAnchor GetAlignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment);
    bool GetRichText() const { return m_richText; }
    void SetRichText(bool rich);
    HorizontalOverflow GetHorizontalOverflow() const { return m_horizontal; }
    void SetHorizontalOverflow(HorizontalOverflow overflow);
    VerticalOverflow GetVerticalOverflow() const { return m_vertical; }
    void SetVerticalOverflow(VerticalOverflow overflow);
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    // Auto-size: the largest whole size from min to max at which the text fits.
    bool GetAutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    int GetMinSize() const { return m_minSize; }
    int GetMaxSize() const { return m_maxSize; }
    void SetAutoSizeRange(int minSize, int maxSize);

    // A rim of `width` (in the label's units) round every glyph, so the text reads on any ground;
    // a clear colour or a width of 0 draws none (the default).
    Color GetOutlineColor() const { return m_outlineColor; }
    float GetOutlineWidth() const { return m_outlineWidth; }
    void SetOutline(Color color, float width);

    // The size the text is drawn at (the font size, or the auto size).
    float GetEffectiveFontSize();
    // The text laid out in the current rectangle (runs in the rectangle's space, from its
    // bottom-left corner).
    const TextLayout& GetLayout();

    float GetPreferredWidth() const override;
    float GetPreferredHeight() const override;
    int GetLayoutPriority() const override { return 0; }

    void Draw(OverlayBuilder& out, const GraphicDrawState& state) override;

private:
    // A preferred size as measured last, for the width it was measured at (heights wrap) and
    // the font metrics.
    struct Measured {
        bool valid = false;
        float value = 0.0f;
        float width = 0.0f;
        const IFontMetrics* metrics = nullptr;
        std::uint64_t metricsSerial = 0;
    };

    TextLayoutSettings Settings(Vector2 extents, float size) const;
    const IFontMetrics& Metrics() const;
    float MeasureWidth(const IFontMetrics& metrics) const;
    float MeasureHeight(float width, const IFontMetrics& metrics) const;
    static bool Holds(const Measured& measured, float width, const IFontMetrics& metrics);
    static Measured Remember(float value, float width, const IFontMetrics& metrics);
    // Whether the preferred sizes layouts read last still hold after a change of the text or
    // its settings.
    bool PreferredSizeKept(const IFontMetrics& metrics) const;
    void Changed();

    std::string m_text;
    float m_fontSize = 32.0f;
    bool m_bold = false;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_richText = true;
    HorizontalOverflow m_horizontal = HorizontalOverflow::Wrap;
    VerticalOverflow m_vertical = VerticalOverflow::Truncate;
    float m_lineSpacing = 1.0f;
    bool m_autoSize = false;
    int m_minSize = 10;
    int m_maxSize = 40;
    Color m_outlineColor = Color::Clear();
    float m_outlineWidth = 0.0f;

    // The layout of the last query, valid while nothing it depends on changed.
    bool m_layoutValid = false;
    Vector2 m_layoutExtents;
    Color m_layoutColor;
    const IFontMetrics* m_layoutMetrics = nullptr;
    float m_layoutSize = 0.0f;
    TextLayout m_layout;

    // Layouts ask for the preferred sizes many times a pass.
    mutable Measured m_preferredWidth;
    mutable Measured m_preferredHeight;
};

} // namespace Tovel::Engine
