#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_system_component.h"
#include "engine/tween/tween.h"
#include "game/ui/push_button_skin_parts.h"

#include <functional>
#include <string>
#include <vector>

namespace Tovel::UI {

class PushButton;

// The look of a push button, on a child object: title text and icon, counter with its currency
// icons, the pressable part, the idle bounce, shines, the black veil of a non-interactable
// button, the notification badge, selection and equipped markers, ad decorations and the unlock
// effect. The button calls these operations; every referenced part may be missing, and a
// missing part skips its feature. Tweens run on unscaled time when `ignoreTimeScale`.
class PushButtonSkin final : public Engine::Component {
public:
    // ---- Authored ----
    // Raised near the end of the unlock effect / in its middle.
    std::function<void()> onUnlockAnimationFinishedAction;
    std::function<void()> onUnlockAnimationSetInteractableAction;
    bool ignoreTimeScale = false;
    // The part that scales on press and bounces.
    Engine::Handle<Engine::RectTransform> m_graphicTfm;
    Engine::Handle<Engine::CanvasGroup> m_fadeGroup;
    std::vector<Engine::Handle<Engine::GameObject>> m_titleParentArray;
    std::vector<Engine::Handle<Engine::Label>> m_titleTextArray;
    bool m_titleTextOnlyUseMaxSize = false;
    Engine::Vector2 m_titleTextMinMaxSize{17.0f, 80.0f};
    std::vector<Engine::Handle<Engine::UiImage>> m_titleIcons;
    std::vector<Engine::Handle<Engine::UiImage>> m_titleIconOutlines;
    std::vector<Engine::Handle<Engine::GameObject>> m_counterParentArray;
    // The first label is the animated one.
    std::vector<Engine::Handle<Engine::Label>> m_counterLabelArray;
    bool m_counterLabelOnlyUseMaxSize = false;
    Engine::Vector2 m_counterLabelMinMaxSize{17.0f, 80.0f};
    // Components implementing ISkinCurrencyDisplay; the first supplies the icon rectangle and
    // the loop and burst particles.
    std::vector<Engine::Handle<Engine::Component>> m_currencyDisplayArray;
    // The veil is the colour filter of m_blackVeilCanvas (a component implementing
    // IBlackVeilFilter) instead of veil objects.
    bool m_blackVeilUseTovelCanvas = false;
    Engine::Handle<Engine::Component> m_blackVeilCanvas;
    float m_blackVeilHue = 0.0f;
    float m_blackVeilSaturation = 0.0f;
    float m_blackVeilLuminosityValue = 0.0f;
    float m_blackVeilGreyScale = 0.0f;
    std::vector<Engine::Handle<Engine::GameObject>> m_activeGOArray;
    std::vector<Engine::Handle<Engine::GameObject>> m_blackVeilGOArray;
    bool m_disableActiveGOArrayWhenBV = false;
    std::vector<Engine::Handle<Engine::UiImage>> m_outlines;
    float m_pressScaleDuration = 0.07f;
    Engine::Vector3 m_pressedScale{0.85f, 0.85f, 0.85f};
    Engine::Vector3 m_clickBounceScale{1.1f, 1.1f, 1.1f};
    bool isPressableSkin = false;
    Engine::Handle<Engine::RectTransform> m_pressableMovingPartRectTfm;
    // Anchored y of the moving part: x up, y down.
    Engine::Vector2 m_pressablePartYPosesUpDown;
    Engine::Ease m_pressEase = Engine::Ease::OutQuad;
    float m_pressDuration = 0.35f;
    Engine::Handle<Engine::ParticleSystemComponent> clickParticleSystem;
    bool m_useLoopParticleSystem = false;
    Engine::Handle<Engine::ParticleSystemComponent> loopParticleSystem;
    Engine::Handle<Engine::UiImage> m_scrollShineImage;
    Engine::Vector2 m_scrollShineStartAnchorPos;
    Engine::Vector2 m_scrollShineEndAnchorPos;
    float m_scrollShineStartDelay = 0.5f;
    float m_scrollShinePauseDuration = 2.0f;
    float m_scrollShineDuration = 2.0f;
    Engine::Ease m_scrollShineEase = Engine::Ease::Linear;
    Engine::Handle<Engine::UiImage> m_blinkShineImage;
    float m_blinkShineMinAlpha = 0.0f;
    float m_blinkShineMaxAlpha = 0.025f;
    float m_blinkShineDuration = 1.0f;
    Engine::Ease m_blinkShineEase = Engine::Ease::Linear;
    float m_bounceLoopStartDelay = 0.5f;
    float m_bounceLoopPauseDuration = 2.0f;
    float m_bounceLoopDuration = 0.4f;
    Engine::Vector3 m_bounceLoopPunchScale{0.1f, 0.1f, 0.1f};
    int m_bounceLoopVibrato = 10;
    float m_bounceLoopElasticity = 0.6f;
    Engine::Handle<Engine::GameObject> m_notificationParent;
    Engine::Handle<Engine::Label> m_notificationText;
    Engine::Handle<Engine::GameObject> m_selectorObject;
    std::vector<Engine::Handle<Engine::GameObject>> m_equippedTickGOArray;
    // The skin has an unlock animation exactly when this is set.
    Engine::Handle<Engine::GameObject> m_unlockFXGO;
    Engine::Handle<Engine::ParticleSystemComponent> m_unlockPS;
    std::vector<Engine::Handle<Engine::GameObject>> m_adGOArray;
    Engine::Handle<Engine::Label> reviewModeText;

    // ---- Properties ----
    // The first label's text (empty without one); writing sets every label.
    std::string TitleText() const;
    void SetTitleText(const std::string& text);
    std::string CounterText() const;
    void SetCounterText(const std::string& text);
    const std::vector<Engine::Handle<Engine::Label>>& CounterTextArray() const {
        return m_counterLabelArray;
    }
    Engine::Color TitleTextColor() const;
    void SetTitleTextColor(Engine::Color color);
    Engine::Color CounterTextColor() const;
    void SetCounterTextColor(Engine::Color color);
    // Reads the first icon; writing shows every icon when the sprite is set, hides every icon
    // when it is empty, and sets the sprite.
    Engine::Sprite TitleIconSprite() const;
    void SetTitleIconSprite(const Engine::Sprite& sprite);
    Engine::Color TitleIconColor() const;
    void SetTitleIconColor(Engine::Color color);
    Engine::Sprite TitleIconOutlineSprite() const;
    void SetTitleIconOutlineSprite(const Engine::Sprite& sprite);
    Engine::Color TitleIconOutlineColor() const;
    void SetTitleIconOutlineColor(Engine::Color color);
    // Of the first currency display; null without one.
    Engine::ParticleSystemComponent* currencyLoopParticleSystem() const;
    Engine::ParticleSystemComponent* currencyBurstParticleSystem() const;
    // The first display's currency; writing sets it on every display.
    const CurrencyAsset* GetCurrencyAsset() const;
    void SetCurrencyAsset(const CurrencyAsset* asset);
    ISkinCurrencyDisplay* CurrencyDisplay() const;
    Engine::RectTransform* CounterIconRect() const;
    bool HasUnlockAnimation() const { return static_cast<bool>(m_unlockFXGO); }
    bool HasNotification() const { return static_cast<bool>(m_notificationParent); }
    Engine::Vector4 BlackVeilHsvg() const { return m_blackVeilHsvg; }

    // ---- Operations ----
    void UpdateBlackVeil(bool interactable);
    void SetAllGraphicsActive(bool active);
    void SetActiveAdContainers(bool active);
    void OnPointerDownResetClickBounceScale();
    void OnPointerUpBounceScale(bool isClicked);
    void OnClickBounce();
    void StartLoopBouncing();
    void ActivateLoopBouncing();
    void StopLoopBouncing();
    void StopPressAnimation();
    void ResetPressableMovingPart(bool isUp);
    void StartReleasePressAnimation();
    void StartScrollShine();
    void ActivateScrollShine();
    void StopScrollShine();
    void StartBlinkShine();
    void StopBlinkShine();
    void PlayClickParticles();
    void ChangeUseLoopParticleSystem(bool use, bool isInteractable);
    void SetActiveLoopParticleSystem(bool active);
    void Fade(float fadeValue, float time);
    void ShowNotification(const std::string& notificationTxt);
    void HideNotification();
    void SetSelected(bool active);
    void SetEquipped(bool active);
    // Starts the unlock routine: one frame, the effect shows; 0.7 s, particles and
    // onUnlockAnimationSetInteractableAction; 0.3 s, a punch; 0.25 s,
    // onUnlockAnimationFinishedAction; 0.25 s, the effect hides (game time).
    void LaunchUnlockAnimation();
    void UpdateColors();
    // Shows the parts the button uses and applies its configured texts and sprites.
    void UpdateAspect(const PushButton& btn);
    void UpdateBlackVeilRects();
    void UpdateFromPushButtonParent();
    void SetupHSVGVector();
    void SetTextFontSizeMinMax();

    // Authoring conveniences.
    bool IsBlackVeilActive() const;
    void ToggleBlackVeil();
    void ToggleNotification();
    void ToggleSelector();
    void ToggleEquippedTick();
    void ToggleOutlines();
    void TogglePressablePos();
    void ToggleReviewModeTxt();

    bool IsLoopBouncing() const { return m_bounceLoopSequence.IsActive(); }
    bool IsScrollShining() const { return m_scrollShineSequence.IsActive(); }
    bool IsBlinkShining() const { return m_blinkShineSequence.IsActive(); }

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine UnlockRoutine();
    // A fresh sequence of the skin, on unscaled time when ignoreTimeScale, linked to the skin.
    Engine::Sequence NewSequence();
    Engine::Tween Linked(Engine::Tween tween);
    std::string ParentName() const;

    Engine::Vector4 m_blackVeilHsvg{0.0f, 1.0f, 1.0f, 1.0f};
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Sequence m_scrollShineSequence;
    Engine::Sequence m_scrollShineStartDelaySequence;
    Engine::Sequence m_blinkShineSequence;
    Engine::Sequence m_bounceLoopSequence;
    Engine::Sequence m_bounceSequenceOnPointer;
    Engine::Sequence m_bounceSequenceOnClick;
    Engine::Sequence m_bounceLoopStartDelaySequence;
    Engine::Sequence m_pressSequence;
    Engine::Tween m_fadeTween;
};

} // namespace Tovel::UI
