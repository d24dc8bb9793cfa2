#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Tovel::Engine {

// How the texts of one pool move: each feedback template of the game is a pool with its style.
struct FloatingTextStyle {
    float duration = 1.0f;   // seconds from spawn to gone
    float riseHeight = 1.5f; // world units climbed over the duration, fast at first
    float fadeStart = 0.5f;  // fraction of the duration after which the alpha falls to 0
    Color color = Color::White();
    float scale = 1.0f;
};

inline constexpr int kNoIcon = -1;

struct FloatingText {
    Vector3 origin;
    Vector3 position; // where to draw it now
    std::uint64_t value = 0;
    int iconId = kNoIcon;                   // a currency icon drawn next to the number
    Vector4 iconUv{0.0f, 0.0f, 1.0f, 1.0f}; // its part of its texture
    float age = 0.0f;
    Color color; // style colour with the current alpha
    float scale = 1.0f;
};

// A fixed-size pool of rising, fading world numbers. Spawning into a full pool reuses the oldest
// text; nothing is allocated after construction.
class FloatingTextPool {
public:
    explicit FloatingTextPool(std::size_t capacity = 32, FloatingTextStyle style = {});

    void SetStyle(const FloatingTextStyle& style);
    const FloatingTextStyle& Style() const { return m_style; }

    void Spawn(Vector3 position, std::uint64_t value, int iconId = kNoIcon,
               Vector4 iconUv = {0.0f, 0.0f, 1.0f, 1.0f});
    void Update(float deltaTime);
    void Clear() { m_texts.clear(); }

    // The live texts, oldest first.
    std::span<const FloatingText> Texts() const { return m_texts; }
    std::size_t Capacity() const { return m_capacity; }

private:
    void Place(FloatingText& text) const;

    FloatingTextStyle m_style;
    std::size_t m_capacity;
    std::vector<FloatingText> m_texts;
};

} // namespace Tovel::Engine
