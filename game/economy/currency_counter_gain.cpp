/*
 * UpdateGain drives everything here: it adds to a running total, writes the text, and either
 * brings the bubble in through Show or keeps the present one up. HideRoutine counts m_currentTimer
 * down, fades the bubble and clears the total. Its handle doubles as the visible flag, and
 * m_fading tells whether it is past its wait. Both directions of fading share m_fadeTween, so each
 * kills the other before it starts.
 */
#include "game/economy/currency_counter_gain.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "game/ui/move_and_fade_rect_transform.h"
#include "game/ui/ui_tweens.h"
#include "game/util/math_helper.h"

#include <charconv>
#include <limits>

namespace Tovel {

namespace {

// Addition overflows only when both operands have the same sign, so the sign of b alone picks the
// limit: the maximum plus 1 stays at the maximum.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// Without a precision, to_chars writes the fewest digits that read back as the same double, such
// as 2.5; that takes at most 24 characters, so 32 are enough.
std::string Shortest(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

} // namespace

// The poses are measured once and kept, since Show moves this same rect: measuring again in
// mid-slide would take a passing position for the resting one. Later changes to m_hideOffset have
// no effect.
const std::array<Engine::Vector2, 2>& CurrencyCounterGain::PosesArray() {
    if (!m_posesBuilt) {
        m_posesBuilt = true;
        m_posesArray = UI::HiddenAndShownPoses(m_rectTfm.Get(), m_hideOffset);
    }
    return m_posesArray;
}

float CurrencyCounterGain::Alpha() const {
    const Engine::CanvasGroup* group = m_canvasGroup.Get();
    return group != nullptr ? group->GetAlpha() : 1.0f;
}

void CurrencyCounterGain::SetAlpha(float alpha) {
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(alpha);
    }
}

void CurrencyCounterGain::UpdateGain(std::int64_t gainValue) {
    // Its own flag goes on first, so that the check below fails only because of a parent. A gain
    // that arrives then is dropped, not added to the total.
    GetGameObject().SetActive(true);
    // Under a hidden counter there is nothing to show the gain on.
    if (!GetGameObject().IsActiveInHierarchy()) {
        GetGameObject().SetActive(false);
        return;
    }
    m_currentGain = SaturatingAdd(m_currentGain, gainValue);
    if (IsVisible()) {
        // The routine has already left its wait loop here. The old total still counts, because it
        // is cleared only after the fade has ended.
        if (m_fading) {
            m_fadeTween.Kill();
            SetAlpha(1.0f);
            StopRoutine(m_hideRoutine);
            m_hideRoutine = StartRoutine(HideRoutine());
        }
        // A routine still waiting reads this field every frame, so writing it prolongs the wait:
        // with 2.5 seconds, a gain after 2 seconds leaves 2.5 again, not 0.5.
        m_currentTimer = m_visibleTimer;
        if (Engine::RectTransform* bubble = m_bubbleRect.Get()) {
            m_scaleTween.Kill(true);
            m_scaleTween = Engine::PunchScale(bubble->GetTransform(),
                                              Engine::Vector3::One() * m_punchScale, 0.5f, 5, 0.5f)
                               .BindTo(*this);
        }
    } else {
        m_currentTimer = m_visibleTimer;
        Engine::Log::Info("SET CURRENT TIMER :" + Shortest(m_currentTimer) +
                          "   TIME: " + Shortest(GetTime().GetTime()));
        Show();
        m_hideRoutine = StartRoutine(HideRoutine());
    }
    if (Engine::Label* text = m_gainText.Get()) {
        // The magnitude of the most negative gain does not fit: it saturates.
        const std::int64_t magnitude = m_currentGain >= 0 ? m_currentGain
                                       : m_currentGain == std::numeric_limits<std::int64_t>::min()
                                           ? std::numeric_limits<std::int64_t>::max()
                                           : -m_currentGain;
        // The sign is written apart from the magnitude: 1500 followed by -2000 gives "-" and the
        // text for 500. A total of zero gets a plus.
        text->SetText((m_currentGain >= 0 ? "+" : "-") +
                      MathHelper::ConvertToEngineeringNotation(magnitude, 3, 3));
    }
}

void CurrencyCounterGain::Show() {
    const std::array<Engine::Vector2, 2>& poses = PosesArray();
    m_showTween.Kill();
    m_fadeTween.Kill();
    m_spikeTween.Kill();
    SetAlpha(0.0f);
    if (Engine::RectTransform* rect = m_rectTfm.Get()) {
        rect->SetAnchoredPosition(poses[0]);
        m_showTween = UI::TweenAnchorPos(*rect, poses[1], m_showDuration).Easing(m_showEase);
    }
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        m_fadeTween = UI::TweenAlpha(*group, 1.0f, m_showDuration).Easing(Engine::Ease::Linear);
    }
    if (Engine::RectTransform* spike = m_spikeRect.Get()) {
        spike->SetAnchoredPosition(m_spikeHiddenPos);
        m_spikeTween =
            UI::TweenAnchorPos(*spike, m_spikeFinalPos, m_showDuration).Easing(m_showEase);
    }
}

Engine::Routine CurrencyCounterGain::HideRoutine() {
    m_fading = false;
    while (m_currentTimer > 0.0f) {
        co_await Engine::NextFrame{};
        m_currentTimer -= GetTime().GetDeltaTime();
    }
    m_fading = true;
    // A fade-in may still be running if the visible time is shorter than m_showDuration.
    m_fadeTween.Kill();
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        m_fadeTween = UI::TweenAlpha(*group, 0.0f, m_hideDuration).Easing(Engine::Ease::Linear);
        co_await m_fadeTween;
    }
    m_fading = false;
    // With the handle empty IsVisible turns false, so the next gain goes through Show and counts
    // from zero.
    m_hideRoutine = {};
    m_currentGain = 0;
    GetGameObject().SetActive(false);
}

} // namespace Tovel
