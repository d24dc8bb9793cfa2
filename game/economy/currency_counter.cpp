/*
 * Shows a currency amount that jumps or counts to a new value, with pulse, shake and particle
 * effects, and brings the counter in and out by sliding, fading or unfolding. An update goes
 * through StartUpdate, which either writes the final number at once or starts CountRoutine to move
 * it frame by frame. ResetAll stops a count and its effects before new ones begin, so they do not
 * fight over the same labels and transforms. Handles to parts are checked at use, and empty ones
 * are skipped.
 */
#include "game/economy/currency_counter.h"

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/tween/tween_system.h"
#include "game/app/application_manager.h"
#include "game/data/currency_asset.h"
#include "game/economy/currency_counter_gain.h"
#include "game/ui/counter_text_format.h"
#include "game/ui/icon_library.h"
#include "game/ui/move_and_fade_rect_transform.h"
#include "game/ui/ui_tweens.h"

#include <cmath>

namespace Tovel {

void CurrencyCounter::Awake() {
    if (!rectTransform) {
        rectTransform = GetComponent<Engine::RectTransform>();
    }
    if (const Engine::RectTransform* box = rectTransform.Get()) {
        // LootApparition folds the box to nothing, so its full height has to be taken before that.
        m_startSize = box->GetSize();
    }
    // The bubble shows with the gains only.
    if (CurrencyCounterGain* gain = m_gainDisplay.Get()) {
        gain->GetGameObject().SetActive(false);
    }
}

// ---- Look ----

void CurrencyCounter::SetType(const CurrencyAsset* _currencyAsset) {
    if (_currencyAsset == nullptr) {
        return;
    }
    if (Engine::UiImage* icon = m_currencyIcon.Get()) {
        UI::ShowIcon(*icon, _currencyAsset->sprite);
    }
    if (Engine::UiImage* outline = m_currencyOutlineIcon.Get()) {
        outline->SetEnabled(m_useOutline);
        if (m_useOutline) {
            UI::ShowIcon(*outline, _currencyAsset->outlineSprite);
        }
    }
}

// SetCounterText writes the same text to all labels, so the first live one can answer for them.
std::string CurrencyCounter::CounterText() const {
    for (const Engine::Handle<Engine::Label>& text : m_counterTextArray) {
        if (const Engine::Label* label = text.Get()) {
            return label->GetText();
        }
    }
    return {};
}

void CurrencyCounter::SetCounterText(const std::string& text) {
    for (const Engine::Handle<Engine::Label>& handle : m_counterTextArray) {
        if (Engine::Label* label = handle.Get()) {
            label->SetText(text);
        }
    }
}

Engine::Color CurrencyCounter::TextColor() const {
    for (const Engine::Handle<Engine::Label>& text : m_counterTextArray) {
        if (const Engine::Label* label = text.Get()) {
            return label->GetColor();
        }
    }
    // The shake's colour tween ends on this colour, so without labels it has nothing to change.
    return m_initColor;
}

void CurrencyCounter::SetTextColor(Engine::Color color) {
    for (const Engine::Handle<Engine::Label>& handle : m_counterTextArray) {
        if (Engine::Label* label = handle.Get()) {
            label->SetColor(color);
        }
    }
}

// ---- The number ----

void CurrencyCounter::ApplyTextToCounterText(float value, const std::string& prefix,
                                             const std::string& suffix, bool useEngineeringNotation,
                                             const std::string& stringFormat) {
    // An empty prefix or suffix means the counter's own one, so a caller cannot suppress
    // m_textPrefix by passing an empty string.
    const std::string& before = prefix.empty() && !m_textPrefix.empty() ? m_textPrefix : prefix;
    const std::string& after = suffix.empty() && !m_textSuffix.empty() ? m_textSuffix : suffix;
    SetCounterText(before + UI::FormatCounterNumber(value, useEngineeringNotation, stringFormat) +
                   after);
}

void CurrencyCounter::SetCurrencyInstant(float _currency, const std::string& _prefix,
                                         const std::string& _suffix, bool _useEngineeringNotation,
                                         const std::string& _stringFormat) {
    // A count still running would overwrite the new value on its next frame.
    ResetAll();
    m_currentCurrency = _currency;
    m_currencyFinal = _currency;
    m_format = {_prefix, _suffix, _useEngineeringNotation, _stringFormat};
    ShowValue(_currency);
}

void CurrencyCounter::UpdateDisplay(std::uint64_t newCurrency, const std::string& prefix,
                                    const std::string& suffix, float time,
                                    bool useEngineeringNotation, const std::string& stringFormat) {
    StartUpdate(static_cast<float>(newCurrency),
                {prefix, suffix, useEngineeringNotation, stringFormat}, time);
}

void CurrencyCounter::UpdateDisplay(float newCurrency, const std::string& prefix,
                                    const std::string& suffix, float time,
                                    const std::string& stringFormat) {
    StartUpdate(newCurrency, {prefix, suffix, false, stringFormat}, time);
}

void CurrencyCounter::StartUpdate(float newCurrency, TextFormat format, float time) {
    ResetAll();
    // The bubble adds up a run of gains: it hears this change when the one before was a gain.
    if (UseGainDisplay() && m_currencyInc > 0.0f) {
        // Has to come before the fields below are overwritten: m_currencyInc is still the previous
        // change and m_currencyFinal the previous target. The gain is thus measured from target to
        // target, so going from 100 to 150 reports 50 even if the count had only reached 60.
        m_gainDisplay->UpdateGain(Engine::Maths::SaturatingToI64(
            static_cast<double>(newCurrency) - static_cast<double>(m_currencyFinal)));
    }
    // Starts from the number on screen, so an interrupted count does not jump: cut at 60 on its
    // way to 100 and sent to 150, it runs from 60 by 90.
    m_currencyStart = m_currentCurrency;
    m_currencyFinal = newCurrency;
    m_currencyInc = newCurrency - m_currencyStart;
    m_format = std::move(format);
    // -1 stands for no time given. A positive m_updateDuration then applies, else the configured
    // gain time.
    const bool timeGiven = time != -1.0f;
    m_timer = timeGiven              ? time
              : m_updateDuration > 0 ? m_updateDuration
                                     : ApplicationManager::config().ui.defaultCounterGainTimer;
    // A counter that is not in the scene's active tree cannot run its count.
    const bool counted = !forceBurstUpdate && std::fabs(m_currencyInc) > m_minAmountToBurstUpdate &&
                         GetGameObject().IsActiveInHierarchy();
    // This path returns before CountRoutine is started, and it is the routine that raises
    // onUpdateFinished.
    if (!counted) {
        m_currentCurrency = m_currencyFinal;
        ShowValue(m_currencyFinal);
        BurstFx(m_currencyInc > 0.0f);
        return;
    }
    m_t = 0.0f;
    if (m_currencyInc > 0.0f) {
        StartLoopTweenAndPS(true);
    } else {
        StartLoopTweenAndPS(false);
        // Without a given time, a decrease takes the configured time for losses, which also
        // replaces m_updateDuration.
        m_timer = timeGiven ? time : ApplicationManager::config().ui.defaultCounterLooseTimer;
    }
    m_countRoutine = StartRoutine(CountRoutine());
}

Engine::Routine CurrencyCounter::CountRoutine() {
    // A timer of 0 or less skips the loop, so there is no division by zero. Otherwise the number
    // follows the elapsed share: from 60 by 90 over 2 seconds, it shows 105 after 1 second.
    while (m_t < m_timer) {
        m_currentCurrency = m_currencyStart + m_t / m_timer * m_currencyInc;
        ShowValue(m_currentCurrency);
        co_await Engine::NextFrame{};
        m_t += GetTime().GetDeltaTime();
    }
    // This routine is ending: the reset below must not stop it from inside.
    m_countRoutine = {};
    m_t = NoCount;
    // The last frame seldom lands exactly on the timer, so the target is written outright.
    m_currentCurrency = m_currencyFinal;
    ShowValue(m_currencyFinal);
    ResetAll();
    if (m_useEndLoopBurst) {
        BurstFx(true);
    }
    // Raised last, so an update started by a listener is not cut off by the reset or the burst
    // above.
    onUpdateFinished.Raise();
}

// ---- Effects ----

UI::CounterPulse::Parts CurrencyCounter::PulseParts() const {
    // Gathered anew from the handles at each call, so a part destroyed in the meantime is not
    // passed on. Only the first label takes part in the pulse.
    UI::CounterPulse::Parts parts;
    if (Engine::RectTransform* icon = m_iconRect.Get()) {
        parts.icon = &icon->GetTransform();
    }
    if (!m_counterTextArray.empty()) {
        if (Engine::Label* text = m_counterTextArray.front().Get()) {
            parts.text = &text->GetTransform();
        }
    }
    parts.burstParticles = m_burstParticleSystem.Get();
    parts.loopParticles = m_loopParticleSystem.Get();
    return parts;
}

void CurrencyCounter::ResetAll() {
    if (m_countRoutine) {
        StopRoutine(m_countRoutine);
        m_countRoutine = {};
    }
    m_t = NoCount;
    m_pulse.Reset(PulseParts());
    // Both tweens are killed before the position and colour are restored, otherwise they would
    // change them again.
    m_shakeTween.Kill();
    m_shakeColorTween.Kill();
    // A shake cut short would leave the counter off its place.
    if (m_shaking) {
        // OnComplete clears this flag, so finding it set means the shake was stopped midway. Only
        // x is put back, as the shake leaves y alone.
        m_shaking = false;
        if (Engine::RectTransform* shaken = m_shakeParent.Get()) {
            shaken->SetAnchoredPosition({m_shakeRestX, shaken->GetAnchoredPosition().y});
        }
    }
    SetTextColor(m_initColor);
}

void CurrencyCounter::BurstFx(bool withPS) {
    // The reset also stops a running count, which is why StartUpdate and CountRoutine write the
    // final number before they call this.
    ResetAll();
    m_pulse.Burst(PulseParts(), m_burstPunchScale, m_burstDuration, withPS, *this);
}

// Does no reset of its own; StartUpdate has done it by then.
void CurrencyCounter::StartLoopTweenAndPS(bool withPS) {
    m_pulse.Loop(PulseParts(), m_loopTweenScale, m_loopDuration, withPS, *this);
}

void CurrencyCounter::ShakeFx() {
    ResetAll();
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(GetEngine());
    if (Engine::RectTransform* shaken = m_shakeParent.Get()) {
        m_shaking = true;
        // Read after ResetAll has put an interrupted shake back, so repeated shakes do not drift
        // away from the rest position.
        m_shakeRestX = shaken->GetAnchoredPosition().x;
        // The tween is bound to this counter and not to the shaken parent, so its accessors hold a
        // handle and check it at each call.
        const Engine::Handle<Engine::RectTransform> target = shaken;
        m_shakeTween =
            tweens
                .To([target] { return target ? target->GetAnchoredPosition().x : 0.0f; },
                    [target](float x) {
                        if (target) {
                            target->SetAnchoredPosition({x, target->GetAnchoredPosition().y});
                        }
                    },
                    m_shakeForceX, m_shakeDuration)
                .Easing(m_shakeCurveX)
                .BindTo(*this)
                .OnComplete([this] { m_shaking = false; });
    }
    // The tween reads its start through TextColor, so the shake colour has to be on the labels
    // first.
    SetTextColor(m_shakeTextColor);
    m_shakeColorTween =
        tweens
            .To([this] { return TextColor(); },
                [this](Engine::Color color) { SetTextColor(color); }, m_initColor, m_shakeDuration)
            .BindTo(*this);
}

// ---- Visibility ----

const std::array<Engine::Vector2, 2>& CurrencyCounter::AnchorPosArray() {
    // Built on first use and then kept, so sliding the box does not shift the poses. Entry 0 is
    // the hidden pose and entry 1 the shown one.
    if (!m_anchorPosesBuilt) {
        m_anchorPosesBuilt = true;
        m_anchorPosesArray = UI::HiddenAndShownPoses(rectTransform.Get(), m_hiddenOffset);
    }
    return m_anchorPosesArray;
}

Engine::Vector2 CurrencyCounter::HiddenPosition() {
    const std::array<Engine::Vector2, 2>& poses = AnchorPosArray();
    if (!m_useDynamicWidthOffset) {
        return poses[0];
    }
    const Engine::RectTransform* box = rectTransform.Get();
    const float width = box != nullptr ? box->GetSize().x : 0.0f;
    // The distance is the box's present width, so it follows the length of the number. With a
    // width of 120, an m_hiddenOffset.x of 10 hides the box 120 to the left of its shown pose, and
    // one of 0 or less 120 to the right.
    return poses[1] + Engine::Vector2{m_hiddenOffset.x > 0.0f ? -width : width, 0.0f};
}

float CurrencyCounter::BoxHeight() const {
    // SetBoxHeight makes the same choice between layout element and box. The two must agree,
    // because the height tween reads through one and writes through the other.
    if (const Engine::LayoutElement* element = m_layoutElement.Get()) {
        return element->GetMinHeight();
    }
    const Engine::RectTransform* box = rectTransform.Get();
    return box != nullptr ? box->GetSize().y : 0.0f;
}

void CurrencyCounter::SetBoxHeight(float height) {
    if (Engine::LayoutElement* element = m_layoutElement.Get()) {
        element->SetMinHeight(height);
    } else if (Engine::RectTransform* box = rectTransform.Get()) {
        box->SetSizeWithCurrentAnchors(1, height);
    }
}

void CurrencyCounter::SetAlpha(float alpha) {
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(alpha);
    }
}

void CurrencyCounter::SetVisible(bool _visible, bool _instant) {
    // Showing needs an active object before any animation starts. Hiding leaves it active, except
    // at the end of an animated LootApparition.
    if (_visible) {
        GetGameObject().SetActive(true);
    }
    // Changed before any animation, so listeners of onSetVisible read the new state while the
    // counter is still moving.
    isVisible = _visible;
    onSetVisible.Raise();
    // The unfolding replaces the slide and the fade; those two can run together.
    if (m_useLootApparition) {
        LootApparition(_visible, _instant);
        return;
    }
    if (m_useMove) {
        // Killed for an instant change too, or the old slide would pull the box off its new place.
        m_moveTween.Kill();
        const Engine::Vector2 target = _visible ? AnchorPosArray()[1] : HiddenPosition();
        if (Engine::RectTransform* box = rectTransform.Get()) {
            if (_instant) {
                box->SetAnchoredPosition(target);
            } else {
                m_moveTween = UI::TweenAnchorPos(*box, target, m_animationDuration)
                                  .Easing(m_moveEase)
                                  .UseRealTime();
            }
        }
    }
    if (m_useFade) {
        Fade(_visible, _instant);
    }
}

void CurrencyCounter::Fade(bool visible) {
    Fade(visible, false);
}

void CurrencyCounter::Fade(bool visible, bool instant) {
    m_fadeTween.Kill();
    const float alpha = visible ? 1.0f : 0.0f;
    Engine::CanvasGroup* group = m_canvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    if (instant) {
        group->SetAlpha(alpha);
    } else {
        m_fadeTween = UI::TweenAlpha(*group, alpha, m_animationDuration).UseRealTime();
    }
}

void CurrencyCounter::LootApparition(bool visible, bool instant) {
    m_apparitionSequence.Kill();
    const float fullHeight = m_startSize.y;
    if (instant) {
        // An instant hide leaves the object active, only transparent and without height.
        SetAlpha(visible ? 1.0f : 0.0f);
        SetBoxHeight(visible ? fullHeight : 0.0f);
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(GetEngine());
    // The halves run one after the other: showing opens the height and then fades in, hiding does
    // the reverse. A duration of 0.6 gives 0.3 to each.
    const float half = m_animationDuration * 0.5f;
    // `tweens` can be held by reference because this lambda is only used within the call. The
    // inner accessors run later and hold just `this`, which the BindTo below ties to the counter's
    // life.
    const auto height = [this, &tweens](float to, float duration) {
        return tweens
            .To([this] { return BoxHeight(); }, [this](float h) { SetBoxHeight(h); }, to, duration)
            .Easing(m_moveEase);
    };
    const auto fade = [this, &tweens](float to, float duration) {
        return tweens
            .To([this] { return m_canvasGroup ? m_canvasGroup->GetAlpha() : 1.0f; },
                [this](float a) { SetAlpha(a); }, to, duration)
            .Easing(Engine::Ease::Linear);
    };
    m_apparitionSequence = tweens.CreateSequence();
    if (visible) {
        // An interrupted sequence may have left the box half open, so each direction first sets
        // its own starting height and alpha.
        SetBoxHeight(0.0f);
        SetAlpha(0.0f);
        m_apparitionSequence.Append(height(fullHeight, half)).Append(fade(1.0f, half));
    } else {
        SetBoxHeight(fullHeight);
        SetAlpha(1.0f);
        // The object is switched off only once it has folded. Showing it again midway kills the
        // sequence, and the callback with it.
        m_apparitionSequence.Append(fade(0.0f, half))
            .Append(height(0.0f, half))
            .AppendCallback([this] { GetGameObject().SetActive(false); });
    }
    m_apparitionSequence.UseRealTime().BindTo(*this);
}

// Sets the hidden look directly, without raising onSetVisible or switching the object off.
// m_useLootApparition plays no part here.
void CurrencyCounter::ResetToHiddenPos() {
    if (m_useMove) {
        if (Engine::RectTransform* box = rectTransform.Get()) {
            box->SetAnchoredPosition(HiddenPosition());
        }
    }
    if (m_useFade) {
        SetAlpha(0.0f);
    }
    isVisible = false;
}

} // namespace Tovel
