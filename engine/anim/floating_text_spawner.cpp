/*
 * Joins a text pool to the renderer. Spawn calls fill the pool, the component's update ages it,
 * and while the component is enabled a callback on the frame-building event turns the live texts
 * into world texts.
 */
#include "engine/anim/floating_text_spawner.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"

#include <charconv>
#include <limits>

namespace Tovel::Engine {

FloatingTextSpawner::FloatingTextSpawner(FloatingTextStyle style, std::size_t capacity)
    : m_pool(capacity, style) {}

void FloatingTextSpawner::Spawn(Vector3 position, std::uint64_t value) {
    m_pool.Spawn(position, value);
}

void FloatingTextSpawner::Spawn(Vector3 position, std::uint64_t value, SpriteId icon,
                                Vector4 iconUv) {
    // The pool keeps icons as int; an id beyond that cannot come from the asset table.
    const bool fits =
        icon.Valid() && icon.value <= static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    // An icon that does not fit costs only the icon: the number is still shown.
    m_pool.Spawn(position, value, fits ? static_cast<int>(icon.value) : kNoIcon, iconUv);
}

void FloatingTextSpawner::FillTexts(std::vector<WorldText>& out) const {
    for (const FloatingText& text : m_pool.Texts()) {
        // The largest 64-bit value has 20 digits, so the conversion cannot run out of room and its
        // error code needs no check.
        char digits[24];
        const auto result = std::to_chars(std::begin(digits), std::end(digits), text.value);
        WorldText& world = out.emplace_back();
        world.position = text.position;
        // to_chars writes no terminator, so the end pointer gives the length.
        world.text.assign(digits, result.ptr);
        world.color = text.color;
        world.size = textSize * text.scale;
        world.icon =
            text.iconId == kNoIcon ? SpriteId{} : SpriteId{static_cast<std::uint32_t>(text.iconId)};
        world.iconUv = text.iconUv;
    }
}

void FloatingTextSpawner::OnEnable() {
    m_frameConnection = RenderSystem::Of(GetEngine()).onBuildFrame.Connect([this](RenderFrame& f) {
        FillTexts(f.worldTexts);
    });
}

void FloatingTextSpawner::OnDisable() {
    // The callback captures this object, so it must not stay connected. The pool is not cleared
    // here.
    m_frameConnection.Disconnect();
}

void FloatingTextSpawner::Update() {
    m_pool.Update(GetTime().GetDeltaTime());
}

} // namespace Tovel::Engine
