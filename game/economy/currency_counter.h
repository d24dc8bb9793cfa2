#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_system_component.h"
#include "engine/tween/tween.h"
#include "game/economy/currency_counter_gain.h"
#include "game/ui/counter_pulse.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovel {

struct CurrencyAsset;

// One currency's counter: an icon and a number that counts smoothly to each new amount (small
// changes land at once with a burst), slides or fades in and out, or grows into its list and
// shrinks out of it, and shakes. Flying currency aims at its icon.
//
// The authored fields are read from the first use on; set them before the counter wakes.
class CurrencyCounter : public Engine::Component {
public:
    Engine::Event<> onSetVisible;
    // An animated count has ended.
    Engine::Event<> onUpdateFinished;

    // ---- Authored ----
    // The box that moves, fades and resizes; its layout element (may be absent) sets its height
    // in a list.
    Engine::Handle<Engine::RectTransform> rectTransform;
    Engine::Handle<Engine::LayoutElement> m_layoutElement;
    // Changes up to this size are shown at once.
    float m_minAmountToBurstUpdate = 3.0f;
    bool forceBurstUpdate = false;
    // Counting time of a gain; -1 uses the configuration's.
    float m_updateDuration = -1.0f;
    Engine::Handle<Engine::RectTransform> m_iconRect;
    Engine::Handle<Engine::UiImage> m_currencyIcon;
    Engine::Handle<Engine::UiImage> m_currencyOutlineIcon;
    bool m_useOutline = false;
    // Every text shows the same number.
    std::vector<Engine::Handle<Engine::Label>> m_counterTextArray;
    std::string m_textPrefix;
    std::string m_textSuffix;
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    float m_animationDuration = 0.5f;
    bool m_useLootApparition = false;
    bool m_useMove = false;
    Engine::Vector2 m_hiddenOffset;
    Engine::Ease m_moveEase = Engine::Ease::OutQuad;
    bool m_useFade = false;
    bool m_useEndLoopBurst = false;
    bool m_useDynamicWidthOffset = false;
    Engine::Handle<CurrencyCounterGain> m_gainDisplay;
    bool useGainDisplay = false;
    Engine::Handle<Engine::ParticleSystemComponent> m_burstParticleSystem;
    Engine::Vector3 m_burstPunchScale{0.2f, 0.2f, 0.2f};
    float m_burstDuration = 0.4f;
    Engine::Handle<Engine::ParticleSystemComponent> m_loopParticleSystem;
    Engine::Vector3 m_loopTweenScale{1.0f, 1.2f, 1.0f};
    float m_loopDuration = 0.1f;
    Engine::Handle<Engine::RectTransform> m_shakeParent;
    float m_shakeForceX = 20.0f;
    // Progress of the shake to m_shakeForceX: out and back a few times, ending at rest.
    Engine::AnimationCurve m_shakeCurveX{{{0.0f, 0.0f},
                                          {0.1f, 1.0f},
                                          {0.3f, -0.8f},
                                          {0.5f, 0.5f},
                                          {0.7f, -0.3f},
                                          {0.85f, 0.1f},
                                          {1.0f, 0.0f}}};
    float m_shakeDuration = 1.0f;
    Engine::Color m_initColor = Engine::Color::White();
    Engine::Color m_shakeTextColor = Engine::Color::Red();

    // The last visibility asked for.
    bool isVisible = false;

    void Awake() override;

    void SetType(const CurrencyAsset* _currencyAsset);
    void SetVisible(bool _visible, bool _instant);
    // Only tweens the alpha.
    void Fade(bool visible);
    void BurstFx(bool withPS);
    void StartLoopTweenAndPS(bool withPS);
    void ShakeFx();
    // Stops the count and every effect; the number stays where it was shown.
    void ResetAll();
    void ResetToHiddenPos();

    void SetCurrencyInstant(float _currency, const std::string& _prefix = "",
                            const std::string& _suffix = "", bool _useEngineeringNotation = true,
                            const std::string& _stringFormat = "0");
    // Counts to the new amount over `time` seconds (-1: the counter's or the configuration's
    // time), or shows it at once when the change is small.
    void UpdateDisplay(std::uint64_t newCurrency, const std::string& prefix = "",
                       const std::string& suffix = "", float time = -1.0f,
                       bool useEngineeringNotation = true, const std::string& stringFormat = "0");
    // The same for a value written with `stringFormat` instead of the big-number format.
    void UpdateDisplay(float newCurrency, const std::string& prefix, const std::string& suffix,
                       float time, const std::string& stringFormat);
    void ApplyTextToCounterText(float value, const std::string& prefix = "",
                                const std::string& suffix = "", bool useEngineeringNotation = true,
                                const std::string& stringFormat = "0");

    Engine::UiImage* currencyIcon() const { return m_currencyIcon.Get(); }
    // The first text; setting writes all of them.
    std::string CounterText() const;
    void SetCounterText(const std::string& text);
    Engine::Color TextColor() const;
    void SetTextColor(Engine::Color color);
    bool UseGainDisplay() const { return m_gainDisplay.Get() != nullptr && useGainDisplay; }
    // [0] hidden, [1] shown anchored positions of the box, fixed at the first use.
    const std::array<Engine::Vector2, 2>& AnchorPosArray();

    // The value shown now, and the one a count is heading for.
    float ShownValue() const { return m_currentCurrency; }
    float FinalValue() const { return m_currencyFinal; }
    bool IsCounting() const { return m_t != NoCount; }

private:
    static constexpr float NoCount = 99.0f;

    struct TextFormat {
        std::string prefix;
        std::string suffix;
        bool useEngineeringNotation = true;
        std::string stringFormat = "0";
    };

    void StartUpdate(float newCurrency, TextFormat format, float time);
    Engine::Routine CountRoutine();
    void ShowValue(float value) {
        ApplyTextToCounterText(value, m_format.prefix, m_format.suffix,
                               m_format.useEngineeringNotation, m_format.stringFormat);
    }
    UI::CounterPulse::Parts PulseParts() const;
    Engine::Vector2 HiddenPosition();
    float BoxHeight() const;
    void SetBoxHeight(float height);
    void SetAlpha(float alpha);
    void Fade(bool visible, bool instant);
    void LootApparition(bool visible, bool instant);

    std::array<Engine::Vector2, 2> m_anchorPosesArray{};
    bool m_anchorPosesBuilt = false;
    Engine::Tween m_fadeTween;
    Engine::Tween m_moveTween;
    Engine::Tween m_shakeTween;
    Engine::Tween m_shakeColorTween;
    Engine::Sequence m_apparitionSequence;
    UI::CounterPulse m_pulse;
    // Where the shaken element rests, taken when a shake starts.
    float m_shakeRestX = 0.0f;
    bool m_shaking = false;
    Engine::RoutineHandle m_countRoutine;
    TextFormat m_format;
    float m_currencyStart = 0.0f;
    float m_currencyInc = 0.0f;
    float m_currencyFinal = 0.0f;
    float m_currentCurrency = 0.0f;
    float m_t = NoCount;
    float m_timer = 0.0f;
    Engine::Vector2 m_startSize;
};

} // namespace Tovel
