/*
 * Lays a text out in its rectangle and emits one overlay text per run, and gives layouts the size
 * the text would like. The drawing layout and the preferred sizes are cached separately. A setter
 * that can alter the measured size goes through Changed, which drops the drawing layout and asks
 * for a new layout pass unless the preferred size is known to be the same. Preferred sizes use the
 * set font size, while auto sizing affects the drawing layout alone.
 */
#include "engine/canvas/label.h"

#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovel::Engine {
namespace {

constexpr float MaxFontSize = 1000.0f;
// Room enough that nothing wraps or truncates when asking for the unconstrained size.
constexpr float Unbounded = 1e7f;

} // namespace

const IFontMetrics& Label::Metrics() const {
    const auto* system = GetEngine().GetSystem<CanvasSystem>();
    return system != nullptr ? system->GetFontMetrics() : BuiltinFontMetrics::Instance();
}

// A value counts only for the exact width and metrics object it was measured with, and while the
// metrics serial stays the same.
bool Label::Holds(const Measured& measured, float width, const IFontMetrics& metrics) {
    return measured.valid && measured.width == width && measured.metrics == &metrics &&
           measured.metricsSerial == CanvasSystem::MetricsSerial();
}

Label::Measured Label::Remember(float value, float width, const IFontMetrics& metrics) {
    return {true, value, width, &metrics, CanvasSystem::MetricsSerial()};
}

// Measures the text with the new properties and compares with the values kept from before the
// change, so it must run before Changed marks them invalid.
bool Label::PreferredSizeKept(const IFontMetrics& metrics) const {
    // Both measured means a layout reads the label (and its rectangle is there).
    if (!m_preferredWidth.valid || !m_preferredHeight.valid) {
        return false;
    }
    const float width = GetRectTransform().GetSize().x;
    return Holds(m_preferredWidth, 0.0f, metrics) && Holds(m_preferredHeight, width, metrics) &&
           MeasureWidth(metrics) == m_preferredWidth.value &&
           MeasureHeight(width, metrics) == m_preferredHeight.value;
}

// Layouts read the preferred sizes only: a text that measures the same moves nothing.
void Label::Changed() {
    // Dropped even if the size is kept: the cached runs still hold the old text or style.
    m_layoutValid = false;
    if (PreferredSizeKept(Metrics())) {
        return;
    }
    m_preferredWidth.valid = false;
    m_preferredHeight.valid = false;
    SetLayoutDirty();
}

void Label::SetText(std::string text) {
    if (text != m_text) {
        m_text = std::move(text);
        Changed();
    }
}

void Label::SetFontSize(float size) {
    // Clamping would let NaN through, so non-finite sizes fall back to 32; 0 becomes 1 and 5000
    // becomes 1000.
    m_fontSize = std::isfinite(size) ? std::clamp(size, 1.0f, MaxFontSize) : 32.0f;
    Changed();
}

void Label::SetBold(bool bold) {
    m_bold = bold;
    Changed();
}

void Label::SetOutline(Color color, float width) {
    m_outlineColor = color;
    // NaN draws none.
    m_outlineWidth = width > 0.0f ? width : 0.0f;
    SetVerticesDirty();
}

void Label::SetAlignment(TextAnchor alignment) {
    m_alignment = alignment;
    // Alignment shifts the runs but not the preferred size, so no layout pass is asked for.
    m_layoutValid = false;
}

void Label::SetRichText(bool rich) {
    m_richText = rich;
    Changed();
}

void Label::SetHorizontalOverflow(HorizontalOverflow overflow) {
    m_horizontal = overflow;
    Changed();
}

void Label::SetVerticalOverflow(VerticalOverflow overflow) {
    m_vertical = overflow;
    Changed();
}

void Label::SetLineSpacing(float spacing) {
    m_lineSpacing = std::isfinite(spacing) ? std::clamp(spacing, 0.0f, 10.0f) : 1.0f;
    Changed();
}

void Label::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    Changed();
}

void Label::SetAutoSizeRange(int minSize, int maxSize) {
    const int top = static_cast<int>(MaxFontSize);
    m_minSize = std::clamp(minSize, 1, top);
    // Uses the clamped minimum as its lower bound: a range of 40 to 20 becomes 40 to 40.
    m_maxSize = std::clamp(maxSize, m_minSize, top);
    Changed();
}

TextLayoutSettings Label::Settings(Vector2 extents, float size) const {
    TextLayoutSettings s;
    s.style = {size, GetColor(), m_bold};
    s.richText = m_richText;
    s.alignment = m_alignment;
    s.wrap = m_horizontal == HorizontalOverflow::Wrap;
    s.truncate = m_vertical == VerticalOverflow::Truncate;
    s.lineSpacing = m_lineSpacing;
    s.extents = extents;
    return s;
}

float Label::GetEffectiveFontSize() {
    GetLayout();
    return m_layoutSize;
}

const TextLayout& Label::GetLayout() {
    const Vector2 extents = GetRectTransform().GetSize();
    const IFontMetrics& metrics = Metrics();
    // The runs carry the colour, and SetColor does not go through Changed, so the colour is
    // compared here along with the size.
    if (m_layoutValid && extents == m_layoutExtents && GetColor() == m_layoutColor &&
        &metrics == m_layoutMetrics) {
        return m_layout;
    }
    float size = m_fontSize;
    if (m_autoSize) {
        size = BestFitSize(m_text, Settings(extents, size), metrics, m_minSize, m_maxSize);
    }
    m_layout = LayoutText(m_text, Settings(extents, size), metrics);
    m_layoutValid = true;
    m_layoutExtents = extents;
    m_layoutColor = GetColor();
    m_layoutMetrics = &metrics;
    m_layoutSize = size;
    return m_layout;
}

// Wrapping is off, so the result does not depend on the rectangle; its cache entry is therefore
// keyed with width 0.
float Label::MeasureWidth(const IFontMetrics& metrics) const {
    TextLayoutSettings s = Settings({Unbounded, Unbounded}, m_fontSize);
    s.wrap = false;
    s.truncate = false;
    return LayoutText(m_text, s, metrics).size.x;
}

// Wrapping stays as set, so the height depends on the width and is measured again when that
// changes.
float Label::MeasureHeight(float width, const IFontMetrics& metrics) const {
    TextLayoutSettings s = Settings({width, Unbounded}, m_fontSize);
    s.truncate = false;
    return LayoutText(m_text, s, metrics).size.y;
}

float Label::GetPreferredWidth() const {
    const IFontMetrics& metrics = Metrics();
    if (!Holds(m_preferredWidth, 0.0f, metrics)) {
        m_preferredWidth = Remember(MeasureWidth(metrics), 0.0f, metrics);
    }
    return m_preferredWidth.value;
}

float Label::GetPreferredHeight() const {
    const IFontMetrics& metrics = Metrics();
    const float width = GetRectTransform().GetSize().x;
    if (!Holds(m_preferredHeight, width, metrics)) {
        m_preferredHeight = Remember(MeasureHeight(width, metrics), width, metrics);
    }
    return m_preferredHeight.value;
}

void Label::Draw(OverlayBuilder& out, const GraphicDrawState& state) {
    const TextLayout& layout = GetLayout();
    const Rect rect = GetRectTransform().GetRect();
    const Transform& t = GetGameObject().GetTransform();
    // Run sizes and outlines are in the element's units, so the vertical scale turns them into
    // screen pixels; zero or less draws nothing.
    const float scale = t.GetLossyScale().y;
    if (!(scale > 0.0f)) {
        return;
    }
    const Color tint = GetStateTint() * Color{1.0f, 1.0f, 1.0f, state.alpha};
    const bool outlined = m_outlineWidth > 0.0f && m_outlineColor.a > 0.0f;
    for (const TextRun& run : layout.runs) {
        const Vector3 p = t.TransformPoint({rect.x + run.x, rect.y + run.baseline, 0.0f});
        OverlayText text;
        text.position = {p.x, p.y};
        text.size = run.style.size * scale;
        text.text = run.text;
        text.bold = run.style.bold;
        text.clip = state.clip;
        const Color color = run.style.color * tint;
        // With size 32, width 10 and scale 2 the outline is min(10, 8) * 2 = 16 pixels.
        if (outlined) {
            // Wider than about a glyph's stroke only smears the text.
            text.outlineWidth = std::min(m_outlineWidth, run.style.size * 0.25f) * scale;
            // Takes in the text's final alpha, so the outline fades with it.
            text.outlineColor = m_outlineColor * Color{1.0f, 1.0f, 1.0f, color.a};
        }
        text.color = color;
        out.AddText(std::move(text));
    }
}

} // namespace Tovel::Engine
