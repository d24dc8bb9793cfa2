/*
 * Counts a label's number towards a target in a routine that advances once per frame. UpdateValue
 * stores the range without touching the text; TriggerUpdate, or OnEnable with animateOnEnable set,
 * then starts the count through Refresh. Text is written through SetAmount, which keeps
 * currentDisplayedValue in step.
 */
#include "game/economy/ui_currency_updater.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/util/math_helper.h"

#include <cmath>

namespace Tovel {

void UICurrencyUpdater::Awake() {
    field = GetComponent<Engine::Label>();
}

void UICurrencyUpdater::OnEnable() {
    if (currentDisplayedValue != toDisplayValue && animateOnEnable) {
        Refresh();
    } else {
        SetAmount(toDisplayValue);
    }
}

void UICurrencyUpdater::UpdateValue(std::int32_t from, std::int32_t to, bool animate) {
    lastDisplayedValue = from;
    toDisplayValue = to;
    if (!animate) {
        currentDisplayedValue = to;
    }
}

void UICurrencyUpdater::TriggerUpdate(float duration) {
    animDuration = duration;
    Refresh();
}

void UICurrencyUpdater::Refresh() {
    // Nothing counts while inactive; whoever waits for the end hears it at once.
    if (!IsActiveAndEnabled()) {
        onAnimationEndEvent.Raise();
        return;
    }
    if (currentDisplayedValue == toDisplayValue) {
        SetAmount(toDisplayValue);
        return;
    }
    std::int32_t from = lastDisplayedValue;
    if (m_routine) {
        // Goes on from what is shown.
        StopRoutine(m_routine);
        m_routine = {};
        from = currentDisplayedValue;
    }
    if (from == toDisplayValue) {
        SetAmount(toDisplayValue);
        return;
    }
    m_routine = StartRoutine(CountRoutine(from));
}

Engine::Routine UICurrencyUpdater::CountRoutine(std::int32_t from) {
    const double target = toDisplayValue;
    // Taken in double, since the difference of two 32-bit values can overflow 32 bits.
    const double difference = target - from;
    double value = from;
    currentDisplayed = from;
    SetAmount(from);
    while (animDuration > 0.0f) {
        co_await Engine::EndOfFrame{};
        // Fractions add up across frames: 0 to 10 over 2 s at 0.02 s a frame gains 0.1 each time,
        // so the text changes about every tenth frame.
        value += difference / animDuration * GetTime().GetDeltaTime();
        // A long frame may overshoot; the exact target is written after the loop.
        if ((difference > 0.0) ? value >= target : value <= target) {
            break;
        }
        const auto whole = static_cast<std::int32_t>(std::trunc(value));
        if (whole != currentDisplayed) {
            currentDisplayed = whole;
            SetAmount(whole);
        }
    }
    // Cleared before the event, so a listener sees IsCounting false and can start a new count
    // without Refresh stopping this routine.
    m_routine = {};
    SetAmount(toDisplayValue);
    onAnimationEndEvent.Raise();
}

void UICurrencyUpdater::SetAmount(std::int32_t amount) {
    currentDisplayedValue = amount;
    if (Engine::Label* label = field.Get()) {
        label->SetText(MathHelper::FormatGroupedInteger(amount));
    }
}

} // namespace Tovel
