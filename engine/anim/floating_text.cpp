/*
 * Ages a pool of rising, fading numbers. Each text keeps its origin and age, and its position,
 * colour and scale are worked out afresh from those and the shared style, at spawn and on each
 * update, so a new text can be drawn before its first update.
 */
#include "engine/anim/floating_text.h"

#include <algorithm>

namespace Tovel::Engine {

FloatingTextPool::FloatingTextPool(std::size_t capacity, FloatingTextStyle style)
    : m_capacity(capacity) {
    SetStyle(style);
    m_texts.reserve(capacity);
}

void FloatingTextPool::SetStyle(const FloatingTextStyle& style) {
    m_style = style;
    // A zero or NaN duration would divide by zero; such texts vanish on their first update.
    if (!(m_style.duration > 0.0f)) {
        m_style.duration = 1e-3f;
    }
    // Kept below 1 so that the divisor 1 - fadeStart in Place stays above zero.
    m_style.fadeStart = Maths::Clamp(m_style.fadeStart, 0.0f, 0.999f);
}

void FloatingTextPool::Place(FloatingText& text) const {
    const float t = Maths::Clamp01(text.age / m_style.duration);
    // Ease-out: at half the duration, 1 - 0.5 * 0.5 puts the text at 0.75 of its climb.
    const float rise = 1.0f - (1.0f - t) * (1.0f - t);
    text.position = text.origin + Vector3::Up() * (m_style.riseHeight * rise);
    const float alpha =
        t <= m_style.fadeStart ? 1.0f : 1.0f - (t - m_style.fadeStart) / (1.0f - m_style.fadeStart);
    text.color = m_style.color.WithAlpha(m_style.color.a * alpha);
    text.scale = m_style.scale;
}

void FloatingTextPool::Spawn(Vector3 position, std::uint64_t value, int iconId, Vector4 iconUv) {
    if (m_capacity == 0) {
        return;
    }
    if (m_texts.size() == m_capacity) {
        // New texts go to the back, so the front is the oldest.
        m_texts.erase(m_texts.begin());
    }
    FloatingText text;
    text.origin = position;
    text.value = value;
    text.iconId = iconId;
    text.iconUv = iconUv;
    Place(text);
    m_texts.push_back(text);
}

void FloatingTextPool::Update(float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return;
    }
    for (FloatingText& text : m_texts) {
        text.age += deltaTime;
        Place(text);
    }
    // The style is shared, so a shortened duration also ends texts already in flight.
    std::erase_if(m_texts, [&](const FloatingText& t) { return !(t.age < m_style.duration); });
}

} // namespace Tovel::Engine
