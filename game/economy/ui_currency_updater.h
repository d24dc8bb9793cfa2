#pragma once

#include "engine/canvas/label.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

#include <cstdint>

namespace Tovel {

// A plain whole-number counter on a text ("12,345" in the player's culture) that counts from
// one value to another over animDuration seconds, or jumps there.
class UICurrencyUpdater : public Engine::Component {
public:
    float animDuration = 1.0f;
    Engine::Event<> onAnimationEndEvent;
    std::int32_t lastDisplayedValue = 0;
    std::int32_t toDisplayValue = 0;
    // The value shown.
    std::int32_t currentDisplayedValue = 0;
    bool animateOnEnable = false;

    void Awake() override;
    void OnEnable() override;

    // Without `animate` the shown value becomes `to` at once (written when next enabled or
    // updated).
    void UpdateValue(std::int32_t from, std::int32_t to, bool animate);
    void TriggerUpdate(float duration);
    void SetAmount(std::int32_t amount);

    bool IsCounting() const { return static_cast<bool>(m_routine); }

private:
    void Refresh();
    Engine::Routine CountRoutine(std::int32_t from);

    Engine::Handle<Engine::Label> field;
    // The whole part written last while counting.
    std::int32_t currentDisplayed = 0;
    Engine::RoutineHandle m_routine;
};

} // namespace Tovel
