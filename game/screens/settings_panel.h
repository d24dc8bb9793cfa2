#pragma once

#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/push_button.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tovel {

class GameDatas;

// A row of the settings page; alternate rows drop their background.
class SettingsElement : public Engine::Component {
public:
    Engine::Handle<Engine::UiImage> m_backColorImg;

    void DisableBackColor();
};

// An on/off switch: a dot that sits left when off and right when on, over a coloured track.
class SettingsRadialElement final : public SettingsElement {
public:
    static constexpr Engine::Color GREEN{0.2f, 0.8f, 0.3f, 1.0f};
    static constexpr Engine::Color BACKDARKBLUE{0.15f, 0.2f, 0.4f, 1.0f};

    Engine::Event<> onClick;
    Engine::Handle<Engine::RectTransform> m_DotRectTfm;
    Engine::Handle<Engine::UiImage> m_radialBackColorImg;
    Engine::Handle<UI::PushButton> m_pushButton;
    Engine::Vector2 dotXLocalPoses{-40.0f, 40.0f};

    void SetRadialValue(bool isOn, bool instant);
    bool IsOn() const { return m_isOn; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_isOn = false;
    Engine::Connection m_press;
    Engine::Tween m_dotTween;
    Engine::Tween m_colourTween;
};

// The shadow quality chooser: LOW (no shadows) or MID (shadows), stepped left or right.
class SettingsQualityChooseElement final : public SettingsElement {
public:
    static constexpr std::array<std::string_view, 2> QualityNames{"LOW", "MID"};

    Engine::Handle<Engine::UiImage> m_enumBackColorImg;
    std::array<Engine::Handle<UI::PushButton>, 2> m_pushButtonArray; // left, right
    Engine::Handle<Engine::Label> m_valueText;

    std::int32_t CurrentIndex() const { return m_currentEnumIndex; }
    void OnLeftButton();
    void OnRightButton();
    // Shows the saved setting; only a player's change writes it back.
    void ApplyNewIndex(bool isInit);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::int32_t m_currentEnumIndex = 0;
    Engine::ConnectionList m_presses;
    Engine::Tween m_flashTween;
};

// The full settings page: vibration, stacking, notifications, frame counter and joystick
// switches, the shadow chooser, the version and the privacy and terms links.
class SettingsPanel final : public UI::AUIPanel {
public:
    Engine::Handle<UI::PushButton> m_closeBtn;
    std::vector<Engine::Handle<SettingsElement>> m_elementArray;
    Engine::Handle<SettingsRadialElement> m_vibrationElement;
    Engine::Handle<SettingsRadialElement> m_joystickVisibilityElement;
    Engine::Handle<SettingsRadialElement> m_joystickTypeElement;
    Engine::Handle<SettingsRadialElement> m_stackingElement;
    Engine::Handle<SettingsRadialElement> m_notificationElement;
    Engine::Handle<SettingsRadialElement> m_fpsCounterElement;
    Engine::Handle<SettingsQualityChooseElement> m_qualityChooseElement;
    Engine::Handle<UI::PushButton> m_privacyBtn;
    Engine::Handle<UI::PushButton> m_termsOfServiceBtn;
    Engine::Handle<Engine::Label> m_versionText;
    std::string m_privacyURL;
    std::string m_TermOfServiceURL;

    // Sets every control from the saved settings.
    void Init();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using Reader = bool (GameDatas::*)() const;
    using Writer = void (GameDatas::*)(bool);
    static void OpenAddress(const std::string& url);

    Engine::ConnectionList m_connections;
};

} // namespace Tovel
