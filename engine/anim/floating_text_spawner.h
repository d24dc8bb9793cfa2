#pragma once

#include "engine/anim/floating_text.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/render_frame.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Tovel::Engine {

// World feedback numbers (a number, or a number with a currency icon) that rise and fade, in a
// fixed-size pool advanced each frame on scaled time. One spawner per feedback look.
class FloatingTextSpawner final : public Component {
public:
    explicit FloatingTextSpawner(FloatingTextStyle style = {}, std::size_t capacity = 32);

    void Spawn(Vector3 position, std::uint64_t value);
    // An invalid icon spawns the bare number; `iconUv` is the icon's part of its texture.
    void Spawn(Vector3 position, std::uint64_t value, SpriteId icon,
               Vector4 iconUv = {0.0f, 0.0f, 1.0f, 1.0f});
    void Clear() { m_pool.Clear(); }

    FloatingTextPool& GetPool() { return m_pool; }
    std::span<const FloatingText> GetTexts() const { return m_pool.Texts(); }

    // Pixel height of a line at the style's scale 1.
    float textSize = 32.0f;
    // Appends one world text per live text: the number in decimal, its colour, size and icon.
    void FillTexts(std::vector<WorldText>& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    FloatingTextPool m_pool;
    // Draws the live texts into each frame while enabled.
    Connection m_frameConnection;
};

} // namespace Tovel::Engine
