/*
 * Runs a button's state, press, click, hold-to-repeat, counter and money effects, with the looks
 * left to a skin that may be absent: then setters leave the looks alone and getters return neutral
 * values. SetInteractable and the ad checks go through UpdateInteractableState, which sets the
 * engine button and passes the result to OnInteractableChange for listeners and skin. Engine
 * clicks and hold repeats meet in OnClick. A counter change first stops the running count, then
 * writes the number at once or counts to it in a routine. Money flies to the top bar's icon, or is
 * credited directly when it cannot fly.
 */
#include "game/ui/push_button.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/analytics/analytics_manager.h"
#include "game/app/application_manager.h"
#include "game/audio/haptics.h"
#include "game/data/currency_asset.h"
#include "game/economy/currency.h"
#include "game/economy/money_top_canvas.h"
#include "game/economy/ui_to_ui_flying_element_pool.h"
#include "game/ui/counter_text_format.h"
#include "game/ui/ui_sounds.h"

#include <cmath>

namespace Tovel::UI {

namespace {

Engine::TweenSystem& Tweens() {
    return Engine::TweenSystem::Of(Engine::Engine::Current());
}

// The counter durations of the configuration, or their defaults without a running manager.
const UISettings& UiConfig() {
    // Static, because the function returns a reference into it, which must stay valid after the
    // call.
    static const GameConfig defaults;
    return ApplicationManager::isInitialized() ? ApplicationManager::config().ui : defaults.ui;
}

void Stretch(Engine::RectTransform& rect) {
    // Anchors on the parent's corners with no offsets make the rectangle as large as its parent
    // and keep it so when the parent resizes.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
}

} // namespace

// ---- Properties ----

Engine::ParticleSystemComponent* PushButton::clickParticleSystem() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->clickParticleSystem.Get() : nullptr;
}

Engine::ParticleSystemComponent* PushButton::currencyLoopParticleSystem() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->currencyLoopParticleSystem() : nullptr;
}

Engine::ParticleSystemComponent* PushButton::currencyBurstParticleSystem() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->currencyBurstParticleSystem() : nullptr;
}

Engine::RectTransform* PushButton::rectTransform() const {
    return GetComponent<Engine::RectTransform>();
}

// Must be set before Start for the button to follow later changes of availability, as Start
// connects to them for ad buttons alone. The last update is forced so that the skin is refreshed
// even when the state stays the same.
void PushButton::SetAdButton(bool adButton) {
    m_adButton = adButton;
    if (adButton) {
        UpdateIsAdAvailable();
    }
    if (PushButtonSkin* skin = Skin()) {
        skin->SetActiveAdContainers(adButton);
    }
    UpdateInteractableState(true);
}

void PushButton::SetInteractable(bool interactable) {
    // Keeps the caller's wish apart from the engine button's state, which UpdateInteractableState
    // takes from EffectiveInteractable.
    m_isInteractable = interactable;
    UpdateInteractableState(false);
}

void PushButton::SetForceBlackVeilInvisible(bool invisible) {
    // The flag makes later changes skip the skin and the listeners. Turning it on draws the skin
    // as interactable by a forced call, which passes the flag and tells no listener; the engine
    // button's own state stays. Turning it off forces an update, since the skin may have missed
    // changes meanwhile.
    m_forceBlackVeilInvisible = invisible;
    if (invisible) {
        OnInteractableChange(true, true);
    } else {
        UpdateInteractableState(true);
    }
}

std::string PushButton::TitleText() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->TitleText() : std::string();
}

void PushButton::SetTitleText(const std::string& text) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetTitleText(text);
    }
}

std::string PushButton::ValueText() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->CounterText() : std::string();
}

void PushButton::SetValueText(const std::string& text) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetCounterText(text);
    }
}

Engine::Color PushButton::TitleTextColor() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->TitleTextColor() : Engine::Color::White();
}

void PushButton::SetTitleTextColor(Engine::Color color) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetTitleTextColor(color);
    }
}

Engine::Color PushButton::ValueTextColor() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->CounterTextColor() : Engine::Color::White();
}

void PushButton::SetValueTextColor(Engine::Color color) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetCounterTextColor(color);
    }
}

Engine::Sprite PushButton::TitleIcon() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->TitleIconSprite() : Engine::Sprite{};
}

void PushButton::SetTitleIcon(const Engine::Sprite& sprite) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetTitleIconSprite(sprite);
    }
}

Engine::Color PushButton::TitleIconColor() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->TitleIconColor() : Engine::Color::White();
}

void PushButton::SetTitleIconColor(Engine::Color color) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetTitleIconColor(color);
    }
}

Engine::Sprite PushButton::TitleIconOutline() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->TitleIconOutlineSprite() : Engine::Sprite{};
}

void PushButton::SetTitleIconOutline(const Engine::Sprite& sprite) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetTitleIconOutlineSprite(sprite);
    }
}

Engine::Color PushButton::TitleIconOutlineColor() const {
    PushButtonSkin* skin = Skin();
    return skin != nullptr ? skin->TitleIconOutlineColor() : Engine::Color::White();
}

void PushButton::SetTitleIconOutlineColor(Engine::Color color) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetTitleIconOutlineColor(color);
    }
}

void PushButton::SetButtonType(BtnColorChanger::ButtonType type) {
    m_buttonType = type;
    UpdateColor();
}

void PushButton::SetCurrencyAsset(const CurrencyAsset* asset) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetCurrencyAsset(asset);
    }
}

// ---- Interactable state ----

bool PushButton::RewardedVideoAvailable() {
    return ApplicationManager::isInitialized() &&
           ApplicationManager::CanWatchRewardedVideo(AdPlacement);
}

void PushButton::UpdateIsAdAvailable() {
    m_isAdAvailable = RewardedVideoAvailable();
}

void PushButton::OnRewardedVideoAvailabilityChange(bool /*value*/) {
    // The event's value is not used; the answer is asked for again with this button's own
    // placement.
    UpdateIsAdAvailable();
    UpdateInteractableState(false);
}

// Here force means apply even without a change. It isn't handed on: OnInteractableChange gets
// false, so listeners are told and a veil forced invisible still holds. Without force, an
// unchanged state does nothing, so repeated calls don't restart the skin's animations.
void PushButton::UpdateInteractableState(bool force) {
    const bool state = EffectiveInteractable();
    if (state != GetInteractable() || force) {
        Engine::Button::SetInteractable(state);
        OnInteractableChange(state, false);
    }
}

// Here force means redraw past the invisible-veil flag without telling listeners. Listeners are
// told before the skin is looked up, so they hear of the change without a skin too.
void PushButton::OnInteractableChange(bool interactable, bool force) {
    if (m_forceBlackVeilInvisible && !force) {
        return;
    }
    if (!force) {
        onInteractableChangeAction.Raise(interactable);
    }
    PushButtonSkin* skin = Skin();
    if (skin == nullptr) {
        return;
    }
    // Each animation is stopped under the same condition that starts it, so a new one needs both
    // branches here and a stop in OnDisable.
    if (interactable) {
        if (skin->isPressableSkin) {
            skin->StartReleasePressAnimation();
        }
        if (m_isLoopBouncing) {
            skin->StartLoopBouncing();
        }
        if (hasScrollShine) {
            skin->StartScrollShine();
        }
        if (hasBlinkShine) {
            skin->StartBlinkShine();
        }
    } else {
        if (skin->isPressableSkin) {
            skin->ResetPressableMovingPart(false);
        }
        if (m_isLoopBouncing) {
            skin->StopLoopBouncing();
        }
        if (hasScrollShine) {
            skin->StopScrollShine();
        }
        if (hasBlinkShine) {
            skin->StopBlinkShine();
        }
        EndHold();
    }
    skin->UpdateBlackVeil(interactable);
}

// ---- Lifecycle ----

void PushButton::Awake() {
    // The engine's click is turned into OnClick, which raises this class's own onClick. Hold
    // repeats call OnClick directly, so a listener on the engine's event would miss them.
    m_engineClickConnection = Engine::Button::onClick.Connect([this] { OnClick(); });
}

void PushButton::OnEnable() {
    // Enabling applies the state again even if it didn't change, since OnDisable stopped the
    // skin's animations. Listeners are therefore told on each enable as well, unless the veil is
    // forced invisible.
    if (m_adButton) {
        UpdateIsAdAvailable();
        UpdateInteractableState(true);
    } else {
        OnInteractableChange(GetInteractable(), false);
    }
    // A hold still marked from before the button was disabled goes on from its timers.
    if (m_repeatOnHold && m_isHolding && Skin() != nullptr) {
        StartHoldRoutine();
    }
    Engine::Button::OnEnable();
}

void PushButton::Start() {
    // Without a running manager there is no ad service: ad buttons hide as in a build
    // without ads.
    const bool adsEnabled =
        ApplicationManager::isInitialized() && ApplicationManager::config().application.enableAds;
    if (m_adButton) {
        if (adsEnabled) {
            // Lasts until OnDestroy, so the button keeps following availability while disabled.
            m_adAvailabilityConnection =
                ApplicationManager::onRewardedVideoAvailabilityChange.Connect(
                    [this](bool value) { OnRewardedVideoAvailabilityChange(value); });
        } else {
            GetGameObject().SetActive(false);
        }
    }
    if (PushButtonSkin* skin = Skin()) {
        if (Engine::Label* reviewText = skin->reviewModeText.Get()) {
            const bool reviewMode =
                ApplicationManager::isInitialized() && ApplicationManager::config().ads.reviewMode;
            reviewText->GetGameObject().SetActive(m_adButton && reviewMode);
        }
    }
}

void PushButton::OnDisable() {
    PushButtonSkin* skin = Skin();
    if (GetInteractable()) {
        if (skin != nullptr) {
            if (skin->isPressableSkin) {
                skin->StopPressAnimation();
            }
            if (m_isLoopBouncing) {
                skin->StopLoopBouncing();
            }
            if (hasScrollShine) {
                skin->StopScrollShine();
            }
            if (hasBlinkShine) {
                skin->StopBlinkShine();
            }
        }
        EndHold();
    }
    // A count cut off here is not resumed: its target becomes the present value.
    if (skin != nullptr && m_useCounterText) {
        ResetAllCurrencyAnimations();
    }
    Engine::Button::OnDisable();
}

void PushButton::OnDestroy() {
    m_engineClickConnection.Disconnect();
    m_adAvailabilityConnection.Disconnect();
}

void PushButton::OnApplicationPause(bool paused) {
    if (paused && m_repeatOnHold) {
        EndHold();
    }
}

// ---- Press, release, click ----

Engine::Sequence PushButton::NewBounceSequence() {
    Engine::Sequence sequence = Tweens().CreateSequence();
    // Real time, so the bounce also plays while the game's time is stopped.
    sequence.UseRealTime().BindTo(*this);
    return sequence;
}

void PushButton::OnPointerDown(Engine::PointerEventData& data) {
    // Cleared even when the button can't be pressed. During the press only a hold repeat sets it,
    // since the engine's click comes after the release; OnPointerUp uses it to choose the bounce.
    m_isClicked = false;
    if (IsInteractable()) {
        if (PushButtonSkin* skin = Skin()) {
            if (skin->isPressableSkin) {
                skin->ResetPressableMovingPart(false);
            }
            if (m_bounceOnClick) {
                if (m_isLoopBouncing) {
                    skin->StopLoopBouncing();
                }
                skin->OnPointerDownResetClickBounceScale();
            }
        } else if (Engine::RectTransform* rect = m_bounceOnlyRect.Get();
                   rect != nullptr && m_bounceOnClick) {
            // Both sequences scale the same transform, so an older release or click bounce must
            // end before the press scale starts.
            m_bounceOnlySequenceOnPointer.Kill();
            m_bounceOnlySequenceOnClick.Kill();
            m_bounceOnlySequenceOnPointer = NewBounceSequence();
            m_bounceOnlySequenceOnPointer.Append(
                Engine::TweenScale(rect->GetTransform(), m_pressedScale, m_pressScaleDuration)
                    .Easing(Engine::Ease::OutQuad));
        }
        if (m_repeatOnHold) {
            m_isHolding = true;
            m_holdTimer = 0.0f;
            // Starts full, so the first repeat comes as soon as the delay has passed, without
            // waiting a further interval.
            m_holdFrequencyTimer = m_holdFrequency;
            StartHoldRoutine();
        }
    }
    Engine::Button::OnPointerDown(data);
}

void PushButton::OnPointerUp(Engine::PointerEventData& data) {
    if (IsInteractable()) {
        if (PushButtonSkin* skin = Skin()) {
            if (skin->isPressableSkin) {
                skin->StartReleasePressAnimation();
            }
            if (m_bounceOnClick) {
                if (m_isLoopBouncing) {
                    skin->StartLoopBouncing();
                }
                skin->OnPointerUpBounceScale(m_isClicked);
            }
        } else if (m_bounceOnlyRect && m_bounceOnClick) {
            PlayNoSkinPointerUpBounce(m_isClicked);
        }
        EndHold();
    }
    m_isClicked = false;
    Engine::Button::OnPointerUp(data);
}

// Needs m_bounceOnlyRect, which the caller checks. After a click during the press the scale goes
// to m_clickBounceScale and then to 1, taking twice m_pressScaleDuration; without one it goes
// straight to 1 in a single m_pressScaleDuration.
void PushButton::PlayNoSkinPointerUpBounce(bool isClicked) {
    Engine::Transform& transform = m_bounceOnlyRect->GetTransform();
    m_bounceOnlySequenceOnPointer.Kill();
    m_bounceOnlySequenceOnPointer = NewBounceSequence();
    if (isClicked) {
        m_bounceOnlySequenceOnPointer.Append(
            Engine::TweenScale(transform, m_clickBounceScale, m_pressScaleDuration)
                .Easing(Engine::Ease::OutQuad));
    }
    m_bounceOnlySequenceOnPointer.Append(
        Engine::TweenScale(transform, 1.0f, m_pressScaleDuration).Easing(Engine::Ease::OutQuad));
}

// Goes to m_clickBounceScale and then to 1. The caller must have checked m_bounceOnlyRect, which
// is used here without a test.
void PushButton::OnClickBounce() {
    Engine::Log::Info("BOUNCE");
    Engine::Transform& transform = m_bounceOnlyRect->GetTransform();
    // The click follows the release: its bounce takes over from the release's.
    m_bounceOnlySequenceOnPointer.Kill();
    m_bounceOnlySequenceOnClick.Kill();
    m_bounceOnlySequenceOnClick = NewBounceSequence();
    m_bounceOnlySequenceOnClick
        .Append(Engine::TweenScale(transform, m_clickBounceScale, m_pressScaleDuration)
                    .Easing(Engine::Ease::OutQuad))
        .Append(Engine::TweenScale(transform, 1.0f, m_pressScaleDuration)
                    .Easing(Engine::Ease::OutQuad));
}

// Runs for engine clicks and for each hold repeat, so a held button plays the sound, sends the
// event and gives the haptic with every repeat. The flag is set before the listeners run, for
// OnPointerUp to read.
void PushButton::OnClick() {
    m_isClicked = true;
    UISounds::PlayClickSound();
    onClick.Raise();
    AnalyticsManager::SendEvent("button_clicked", {{"button_name", GetGameObject().GetName()}},
                                false);
    Haptics::Library().Play(HapticType::Selection);
    if (PushButtonSkin* skin = Skin()) {
        if (m_bounceOnClick) {
            skin->OnClickBounce();
        }
        if (playPSOnClick) {
            skin->PlayClickParticles();
        }
    } else if (m_bounceOnlyRect && m_bounceOnClick) {
        OnClickBounce();
    }
}

// ---- Hold to repeat ----

void PushButton::StartHoldRoutine() {
    // One routine at a time: a second press while it runs just resets the timers in OnPointerDown.
    if (!IsRoutineRunning(m_holdCR) && GetGameObject().IsActiveInHierarchy()) {
        m_holdCR = StartRoutine(HoldRoutine());
    }
}

Engine::Routine PushButton::HoldRoutine() {
    while (true) {
        co_await Engine::NextFrame{};
        // The repeats stop with the press, and never click a button that cannot be pressed.
        if (!m_isHolding || !IsInteractable()) {
            EndHold();
            break;
        }
        const float deltaTime = GetTime().GetDeltaTime();
        m_holdTimer += deltaTime;
        // Take a delay of 0.5 s, an interval of 0.1 s and frames of 0.016 s. The first frame at or
        // past 0.5 s takes the interval timer from 0.1 to 0.116 and clicks. The timer drops to 0
        // and passes 0.1 again at 0.112, seven frames later. One frame clicks once at most,
        // however long it is.
        if (m_holdTimer >= m_holdDelay) {
            m_holdFrequencyTimer += deltaTime;
            if (m_holdFrequencyTimer > m_holdFrequency) {
                m_holdFrequencyTimer = 0.0f;
                OnClick();
            }
        }
    }
    m_holdCR = {};
}

// ---- Skin forwards ----

void PushButton::Fade(float fadeValue, float time) {
    if (PushButtonSkin* skin = Skin()) {
        skin->Fade(fadeValue, time);
    }
}

void PushButton::LaunchUnlockAnimation() {
    PushButtonSkin* skin = Skin();
    if (skin != nullptr && skin->HasUnlockAnimation()) {
        skin->LaunchUnlockAnimation();
    }
}

void PushButton::SetUseLoopParticleSystem(bool use) {
    if (PushButtonSkin* skin = Skin()) {
        skin->ChangeUseLoopParticleSystem(use, GetInteractable());
    }
}

void PushButton::ShowNotification(const std::string& notificationTxt) {
    PushButtonSkin* skin = Skin();
    if (skin != nullptr && skin->HasNotification()) {
        skin->ShowNotification(notificationTxt);
    }
}

void PushButton::HideNotification() {
    if (PushButtonSkin* skin = Skin()) {
        skin->HideNotification();
    }
}

void PushButton::SetSelected(bool active) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetSelected(active);
    }
}

void PushButton::SetEquipped(bool active) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetEquipped(active);
    }
}

void PushButton::SetAllGraphicsActive(bool active) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetAllGraphicsActive(active);
    }
}

void PushButton::UpdateColor() {
    if (PushButtonSkin* skin = Skin()) {
        skin->UpdateColors();
    }
}

void PushButton::UpdateBlackVeilRects() {
    if (PushButtonSkin* skin = Skin()) {
        skin->UpdateBlackVeilRects();
    }
}

// ---- Counter ----

void PushButton::WriteCounterText(float value, const std::string& prefix,
                                  bool useEngineeringNotation, const std::string& stringFormat) {
    if (PushButtonSkin* skin = Skin()) {
        skin->SetCounterText(prefix +
                             FormatCounterNumber(value, useEngineeringNotation, stringFormat));
    }
}

void PushButton::SetCounterValueInstant(float value, const std::string& prefix,
                                        bool useEngineeringNotation,
                                        const std::string& stringFormat) {
    // Stops a running count first, which would otherwise write over this number on a later frame.
    ResetAllCurrencyAnimations();
    m_currencyFinal = value;
    m_counterValue = value;
    WriteCounterText(value, prefix, useEngineeringNotation, stringFormat);
}

void PushButton::UpdateCounterValue(float newCurrency, const std::string& prefix, float time,
                                    bool useEngineeringNotation, const std::string& stringFormat) {
    // The reset moves m_counterValue on to the old target, so the new count starts there and not
    // at the number shown. A count from 100 to 200 that is cut off at 150 by 300 goes on from 200
    // with a change of 100.
    ResetAllCurrencyAnimations();
    m_currencyStart = m_counterValue;
    m_currencyFinal = newCurrency;
    m_currencyInc = newCurrency - m_currencyStart;
    // -1 asks for the configured duration: the gain time here, replaced below by the loss time
    // when the value falls. A duration given by the caller serves both directions.
    const bool useDefault = time == -1.0f;
    m_currencyUpdateTimer = useDefault ? UiConfig().defaultCounterGainTimer : time;

    // Small changes skip the count. With a minimum of 5, going from 100 to 103 is written at once
    // and its burst asks for particles; from 100 to 97 it bursts without them, as does no change
    // at all.
    if (std::fabs(m_currencyInc) <= m_minAmountToBurstUpdate) {
        m_counterValue = m_currencyFinal;
        WriteCounterText(m_currencyFinal, prefix, useEngineeringNotation, stringFormat);
        if (m_useBounceOnUpdateValue) {
            BurstFx(m_currencyInc > 0.0f);
        }
        return;
    }

    m_currencyUpdateT = 0.0f;
    // The pulse loops in both directions, but asks for particles only on a gain.
    if (m_currencyInc > 0.0f) {
        if (m_useBounceOnUpdateValue) {
            StartLoopTweenAndPS(true);
        }
    } else {
        if (m_useBounceOnUpdateValue) {
            StartLoopTweenAndPS(false);
        }
        if (useDefault) {
            m_currencyUpdateTimer = UiConfig().defaultCounterLooseTimer;
        }
    }
    if (GetGameObject().IsActiveInHierarchy()) {
        m_floatCounterCR =
            StartRoutine(FloatCounterCR(prefix, useEngineeringNotation, stringFormat));
    } else {
        // No count is started on an inactive object: the pulse just begun is reset and the final
        // number written.
        ResetAllCurrencyAnimations();
        WriteCounterText(m_currencyFinal, prefix, useEngineeringNotation, stringFormat);
    }
}

// The strings come by value because the routine outlives the call that started it: its frame keeps
// copies, where references could dangle.
Engine::Routine PushButton::FloatCounterCR(std::string prefix, bool useEngineeringNotation,
                                           std::string stringFormat) {
    // A duration of 0 or less skips the loop, so the division below never has a zero divisor. From
    // 100 with a change of 100 over 0.5 s, 0.25 s gives 150.
    while (m_currencyUpdateT < m_currencyUpdateTimer) {
        m_counterValue =
            m_currencyStart + m_currencyUpdateT / m_currencyUpdateTimer * m_currencyInc;
        WriteCounterText(m_counterValue, prefix, useEngineeringNotation, stringFormat);
        co_await Engine::NextFrame{};
        m_currencyUpdateT += GetTime().GetDeltaTime();
    }
    // This routine is ending: the reset below must not stop it from inside.
    m_floatCounterCR = {};
    m_currencyUpdateT = NoCount;
    // Set exactly, since the last step in the loop stops short of the target.
    m_counterValue = m_currencyFinal;
    WriteCounterText(m_currencyFinal, prefix, useEngineeringNotation, stringFormat);
    ResetAllCurrencyAnimations();
    if (m_useEndLoopBurst) {
        BurstFx(true);
    }
}

// Collects from the skin what the pulse animates. Parts the skin lacks stay at their defaults, and
// of the counter labels just the first is taken.
UI::CounterPulse::Parts PushButton::CounterParts() const {
    UI::CounterPulse::Parts parts;
    PushButtonSkin* skin = Skin();
    if (skin == nullptr) {
        return parts;
    }
    if (Engine::RectTransform* icon = skin->CounterIconRect()) {
        parts.icon = &icon->GetTransform();
    }
    if (!skin->m_counterLabelArray.empty()) {
        if (Engine::Label* label = skin->m_counterLabelArray.front().Get()) {
            parts.text = &label->GetTransform();
        }
    }
    parts.burstParticles = skin->currencyBurstParticleSystem();
    parts.loopParticles = skin->currencyLoopParticleSystem();
    return parts;
}

void PushButton::BurstFx(bool withPS) {
    // Comes first, so the count is stopped and the looping pulse reset before the burst begins.
    ResetAllCurrencyAnimations();
    m_counterPulse.Burst(CounterParts(), m_burstPunchScale, m_burstDuration,
                         m_useParticleOnUpdateValue && withPS, *this);
}

void PushButton::StartLoopTweenAndPS(bool withPS) {
    m_counterPulse.Loop(CounterParts(), m_loopTweenScale, m_loopDuration,
                        m_useParticleOnUpdateValue && withPS, *this);
}

// Ends at the target: the running count is stopped and m_counterValue takes m_currencyFinal, so
// the next UpdateCounterValue starts from it. The label isn't touched, so a caller that wants the
// number shown must write it.
void PushButton::ResetAllCurrencyAnimations() {
    if (m_floatCounterCR) {
        StopRoutine(m_floatCounterCR);
        m_floatCounterCR = {};
    }
    m_currencyUpdateT = NoCount;
    m_counterValue = m_currencyFinal;
    m_counterPulse.Reset(CounterParts());
}

// ---- Money ----

void PushButton::SpawnFlyingCurrencyToUI() {
    SpawnFlyingCurrencyToUI(m_currencyFinal);
}

void PushButton::SpawnFlyingCurrencyToUI(float value) {
    // Shows the amount without a prefix and makes it the counter's value before the checks below,
    // so the label changes even when nothing can be sent.
    SetCounterValueInstant(value, "", true, "0");
    const PushButtonSkin* skin = Skin();
    const CurrencyAsset* currency = skin != nullptr ? skin->GetCurrencyAsset() : nullptr;
    if (currency == nullptr) {
        Engine::Log::Warning("PushButton - " + GetGameObject().GetName() +
                             " has no currency to send");
        return;
    }
    const std::uint64_t amount = Engine::Maths::SaturatingToU64(value);
    UIToUIFlyingElementPool* pool = UIToUIFlyingElementPool::Instance();
    MoneyTopCanvas* bar = MoneyTopCanvas::Instance();
    Engine::Transform* target =
        bar != nullptr ? bar->GetCurrencyIconTransform(currency->name) : nullptr;
    if (pool == nullptr || target == nullptr) {
        // Nowhere to fly to: the money is the player's all the same.
        AddCurrencyOnFlyingArrived(currency->name, amount);
        return;
    }
    const ISkinCurrencyDisplay* display = skin->CurrencyDisplay();
    const Engine::RectTransform* icon = display != nullptr ? display->GetIconRect() : nullptr;
    // The flight starts at the currency icon when the skin shows one, else at the button.
    const Engine::Vector3 start =
        (icon != nullptr ? icon->GetGameObject() : GetGameObject()).GetTransform().GetPosition();
    // One icon carries the whole amount, so a save while it flies finds all of it to settle.
    const auto credit = [](const Currency& carried) {
        AddCurrencyOnFlyingArrived(carried.type, carried.amount);
    };
    // Arrival and non-delivery end in the same credit; if the pool gives no piece, the amount is
    // credited here.
    if (UIToUIFlyingElement* piece = pool->Spawn(currency->name, amount, {start.x, start.y},
                                                 &target->GetGameObject(), credit)) {
        piece->SetOnUndelivered(credit);
    } else {
        AddCurrencyOnFlyingArrived(currency->name, amount);
    }
}

void PushButton::AddCurrencyOnFlyingArrived(const std::string& currencyName, std::uint64_t amount) {
    ApplicationManager::AddCurrency(currencyName, amount);
}

// ---- Layout ----

void PushButton::SetSkinInChildrenAndResetHitbox() {
    // Cleared first because the loop runs only while there is no skin. The first child to yield
    // one wins, and a skin on the button itself is not looked at.
    m_skin = {};
    for (std::size_t i = 0; i < GetGameObject().GetChildCount() && !m_skin; ++i) {
        m_skin = GetGameObject().GetChild(i).FindInChildren<PushButtonSkin>(true);
    }
    if (PushButtonSkin* skin = Skin()) {
        Stretch(Engine::EnsureRectTransform(skin->GetGameObject()));
    }
    SetHitbox();
}

// Gives the button an invisible image over its whole area to catch the pointer. The last direct
// child with an image is taken, renamed and made transparent, so an image meant to be seen must
// not be that child. One is created when there is none.
void PushButton::SetHitbox() {
    Engine::GameObject& self = GetGameObject();
    Engine::GameObject* hitbox = nullptr;
    for (std::size_t i = self.GetChildCount(); i-- > 0;) {
        if (self.GetChild(i).GetComponent<Engine::UiImage>() != nullptr) {
            hitbox = &self.GetChild(i);
            break;
        }
    }
    if (hitbox == nullptr) {
        hitbox = &self.CreateChild("Hitbox");
        Engine::EnsureRectTransform(*hitbox);
        hitbox->AddComponent<Engine::UiImage>();
    }
    hitbox->SetName("Hitbox");
    hitbox->SetParent(&self, false);
    hitbox->GetTransform().SetLocalScale(Engine::Vector3::One());
    Stretch(Engine::EnsureRectTransform(*hitbox));
    Engine::UiImage& image = *hitbox->GetComponent<Engine::UiImage>();
    image.SetRaycastTarget(true);
    image.SetColor(Engine::Color::Clear());
}

} // namespace Tovel::UI
