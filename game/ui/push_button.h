#pragma once

#include "engine/canvas/button.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/ui/btn_color_changer.h"
#include "game/ui/counter_pulse.h"
#include "game/ui/push_button_skin.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Tovel::UI {

// The game's one button: the engine button plus the feel of the game's buttons. Screens listen
// to its own `onClick`, never to the engine button's event.
//
// Interactable: the screen's wish (SetInteractable) and, for an ad button, a rewarded video
// ready: interactable = wish and (not ad button or ad available). An ad button follows the
// application manager's rewarded-video availability from its first frame (a subscription that
// ends with the button); in a build without ads it hides itself at its first frame.
//
// A click (the engine's, or a hold repeat), in order: the click sound, `onClick`, the analytics
// event "button_clicked" with "button_name" = the object's name, a Selection haptic straight
// through the haptics library (never dropped by the rate-limited players), then the bounce and
// click particles. Press, release and click bounces run on unscaled time, so buttons answer
// while the game is frozen for an ad.
//
// Hold to repeat (m_repeatOnHold): from the press, once m_holdDelay has passed, a full click
// every m_holdFrequency (every frame when 0), until the press ends or the button stops being
// interactable; the release then gives the ordinary click.
//
// Counter: a float value shown in the skin's counter text. Changes up to
// m_minAmountToBurstUpdate are applied at once (with a burst), larger ones are counted over
// time (with a loop effect).
class PushButton : public Engine::Button {
public:
    // ---- Events ----
    Engine::Event<bool> onInteractableChangeAction;
    // Declared for the unlock effect's users; the button does not raise it.
    Engine::Event<> onUnlockAnimationFinishedAction;
    // Every click, hold repeats included. Hides the engine button's own event on purpose.
    Engine::Event<> onClick;

    // ---- Authored ----
    Engine::Handle<PushButtonSkin> m_skin;
    BtnColorChanger::ButtonType m_buttonType = BtnColorChanger::ButtonType::CallToAction;
    // Target of the bounces when there is no skin.
    Engine::Handle<Engine::RectTransform> m_bounceOnlyRect;
    bool m_useTitleText = false;
    std::string m_configTitleString;
    bool m_useCounterText = false;
    // The counter's currency (authoring use); a registry asset.
    const CurrencyAsset* m_counterCurrencyAsset = nullptr;
    bool m_useBounceOnUpdateValue = false;
    bool m_useParticleOnUpdateValue = true;
    float m_minAmountToBurstUpdate = 3.0f;
    Engine::Vector3 m_burstPunchScale{0.2f, 0.2f, 0.2f};
    float m_burstDuration = 0.4f;
    bool m_useEndLoopBurst = false;
    Engine::Vector3 m_loopTweenScale{1.0f, 1.2f, 1.0f};
    float m_loopDuration = 0.1f;
    std::string m_configCounterString;
    bool m_useTitleIcon = false;
    Engine::Sprite m_configTitleIconSprite;
    Engine::Sprite m_configTitleIconOutlineSprite;
    bool playPSOnClick = false;
    bool hasScrollShine = false;
    bool hasBlinkShine = false;
    bool m_isLoopBouncing = false;
    bool m_bounceOnClick = true;
    bool m_repeatOnHold = false;
    float m_holdDelay = 0.0f;
    float m_holdFrequency = 0.0f;
    bool m_updateOnValidate = true;
    float m_pressScaleDuration = 0.07f;
    Engine::Vector3 m_pressedScale{0.85f, 0.85f, 0.85f};
    Engine::Vector3 m_clickBounceScale{1.1f, 1.1f, 1.1f};

    // The placement every availability check of an ad button asks about.
    static constexpr std::string_view AdPlacement = "RV_WinPanel_GaugeMultiplyReward";

    // ---- Properties ----
    PushButtonSkin* Skin() const { return m_skin.Get(); }
    Engine::ParticleSystemComponent* clickParticleSystem() const;
    Engine::ParticleSystemComponent* currencyLoopParticleSystem() const;
    Engine::ParticleSystemComponent* currencyBurstParticleSystem() const;
    Engine::RectTransform* rectTransform() const;
    bool AdButton() const { return m_adButton; }
    void SetAdButton(bool adButton);
    // The engine button's interactable flag (the effective state).
    bool isInteractable() const { return GetInteractable(); }
    // The screen's wish; the effective state follows (see above). Hides the engine setter so a
    // screen cannot bypass the ad rule.
    void SetInteractable(bool interactable);
    bool ForceBlackVeilInvisible() const { return m_forceBlackVeilInvisible; }
    void SetForceBlackVeilInvisible(bool invisible);
    std::string TitleText() const;
    void SetTitleText(const std::string& text);
    // The counter text.
    std::string ValueText() const;
    void SetValueText(const std::string& text);
    // The counter's target value.
    float CounterValue() const { return m_currencyFinal; }
    // The value the counter shows now.
    float ShownCounterValue() const { return m_counterValue; }
    bool IsCounting() const { return m_currencyUpdateT != NoCount; }
    Engine::Color TitleTextColor() const;
    void SetTitleTextColor(Engine::Color color);
    Engine::Color ValueTextColor() const;
    void SetValueTextColor(Engine::Color color);
    Engine::Sprite TitleIcon() const;
    void SetTitleIcon(const Engine::Sprite& sprite);
    Engine::Color TitleIconColor() const;
    void SetTitleIconColor(Engine::Color color);
    Engine::Sprite TitleIconOutline() const;
    void SetTitleIconOutline(const Engine::Sprite& sprite);
    Engine::Color TitleIconOutlineColor() const;
    void SetTitleIconOutlineColor(Engine::Color color);
    bool UseTitleText() const { return m_useTitleText; }
    bool UseTitleIcon() const { return m_useTitleIcon; }
    bool UseCounterText() const { return m_useCounterText; }
    const std::string& ConfigTitleString() const { return m_configTitleString; }
    const std::string& ConfigCounterString() const { return m_configCounterString; }
    const Engine::Sprite& ConfigTitleIconSprite() const { return m_configTitleIconSprite; }
    const Engine::Sprite& ConfigTitleIconOutlineSprite() const {
        return m_configTitleIconOutlineSprite;
    }
    BtnColorChanger::ButtonType ButtonType() const { return m_buttonType; }
    void SetButtonType(BtnColorChanger::ButtonType type);
    // Sets the skin's currency displays.
    void SetCurrencyAsset(const CurrencyAsset* asset);
    bool IsHolding() const { return m_isHolding; }
    bool IsAdAvailable() const { return m_isAdAvailable; }

    // ---- Interactable state ----
    void UpdateInteractableState(bool force);
    virtual void OnInteractableChange(bool interactable, bool force);

    // ---- Clicks ----
    // Drops every onClick listener.
    void ResetOnClick() { onClick.Clear(); }
    // Raises onClick alone: no sound, haptic, analytics or animation.
    void InvokeOnClick() { onClick.Raise(); }
    virtual void OnClick();
    void SwapInteractableState() {}

    // ---- Skin forwards ----
    void Fade(float fadeValue, float time);
    void LaunchUnlockAnimation();
    void SetUseLoopParticleSystem(bool use);
    void ShowNotification(const std::string& notificationTxt);
    void HideNotification();
    void SetSelected(bool active);
    void SetEquipped(bool active);
    void SetAllGraphicsActive(bool active);
    void UpdateColor();
    void UpdateBlackVeilRects();
    // Refreshes the ad availability only.
    void UpdateIsAdAvailable();
    // The application manager's availability event (its value is not used: asked again).
    void OnRewardedVideoAvailabilityChange(bool value);

    // ---- Counter ----
    void SetCounterValueInstant(float value, const std::string& prefix = "",
                                bool useEngineeringNotation = true,
                                const std::string& stringFormat = "0");
    // time -1: the configuration's default gain (or loss) duration.
    void UpdateCounterValue(float newCurrency, const std::string& prefix = "", float time = -1.0f,
                            bool useEngineeringNotation = true,
                            const std::string& stringFormat = "0");
    void BurstFx(bool withPS);
    void StartLoopTweenAndPS(bool withPS);
    void ResetAllCurrencyAnimations();

    // ---- Money ----
    // Shows the amount on the counter and sends it, as an icon flying from the counter's
    // currency icon, to that currency's counter on the currency bar, where it is credited. The
    // first form sends the counter's value.
    void SpawnFlyingCurrencyToUI();
    void SpawnFlyingCurrencyToUI(float value);
    // Credits what a flying piece brought to the player's money.
    static void AddCurrencyOnFlyingArrived(const std::string& currencyName, std::uint64_t amount);

    // ---- Layout ----
    void SetSkinInChildrenAndResetHitbox();
    void SetHitbox();

    // ---- Engine hooks ----
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

private:
    static constexpr float NoCount = 99.0f;

    bool EffectiveInteractable() const {
        return m_isInteractable && (!m_adButton || m_isAdAvailable);
    }
    static bool RewardedVideoAvailable();
    void PlayNoSkinPointerUpBounce(bool isClicked);
    void OnClickBounce();
    Engine::Sequence NewBounceSequence();
    Engine::Routine HoldRoutine();
    Engine::Routine FloatCounterCR(std::string prefix, bool useEngineeringNotation,
                                   std::string stringFormat);
    CounterPulse::Parts CounterParts() const;
    void WriteCounterText(float value, const std::string& prefix, bool useEngineeringNotation,
                          const std::string& stringFormat);
    void StartHoldRoutine();
    void EndHold() { m_isHolding = false; }

    bool m_adButton = false;
    bool m_isInteractable = true;
    bool m_isAdAvailable = false;
    bool m_isHolding = false;
    bool m_isClicked = false;
    float m_holdTimer = 0.0f;
    float m_holdFrequencyTimer = 0.0f;
    bool m_forceBlackVeilInvisible = false;
    Engine::Sequence m_bounceOnlySequenceOnPointer;
    Engine::Sequence m_bounceOnlySequenceOnClick;
    Engine::Tween m_bounceOnlyPressTween;
    CounterPulse m_counterPulse;
    float m_currencyStart = 0.0f;
    float m_currencyInc = 0.0f;
    float m_currencyFinal = 0.0f;
    float m_counterValue = 0.0f;
    float m_currencyUpdateT = NoCount;
    float m_currencyUpdateTimer = 0.0f;
    Engine::RoutineHandle m_floatCounterCR;
    Engine::RoutineHandle m_holdCR;
    Engine::Connection m_engineClickConnection;
    Engine::Connection m_adAvailabilityConnection;
};

// Shows or hides a button that may already be gone.
inline void SetShown(const Engine::Handle<PushButton>& button, bool shown) {
    if (PushButton* live = button.Get()) {
        live->GetGameObject().SetActive(shown);
    }
}

} // namespace Tovel::UI
