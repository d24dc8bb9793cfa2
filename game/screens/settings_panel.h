#pragma once

#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "game/audio/sound_player.h"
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

enum class QualitySettings : std::int32_t { LOW = 0, MID = 1, COUNT = 2 };

// A left/right chooser over a value shown by name; what the steps mean is the row's own.
class SettingsEnumElement : public SettingsElement {
public:
    Engine::Event<> onClick;
    Engine::Handle<Engine::UiImage> m_enumBackColorImg;
    std::array<Engine::Handle<UI::PushButton>, 2> m_pushButtonArray; // left, right
    Engine::Handle<Engine::Label> m_valueText;

    std::int32_t CurrentIndex() const { return m_currentEnumIndex; }
    virtual void OnLeftButton() {}
    virtual void OnRightButton() {}

protected:
    void Awake() override;
    void OnDestroy() override;
    // Green, fading back to the row's dark blue: the value just changed.
    void FlashBackColor();

    std::int32_t m_currentEnumIndex = 0;
    Engine::Tween m_backColorTween;

private:
    Engine::ConnectionList m_presses;
};

// The quality chooser: LOW draws no shadows, MID draws them.
class SettingsQualityChooseElement final : public SettingsEnumElement {
public:
    static constexpr std::array<std::string_view, static_cast<std::size_t>(QualitySettings::COUNT)>
        QualityNames{"LOW", "MID"};

    void OnLeftButton() override;
    void OnRightButton() override;
    // Shows the saved setting; only a player's change writes it back.
    void ApplyNewIndex(bool isInit);

protected:
    void OnEnable() override;
};

// A slider that also reports the finger leaving it (after its own pointer handling).
class ClickSoundSlider final : public Engine::Slider {
public:
    Engine::Event<> onPointerUpAction;

    void OnPointerUp(Engine::PointerEventData& data) override;
};

// A volume row: the slider sets its track's volume as it moves; the icon button mutes the track
// or brings it back to the level it had. Changes are kept in the sound settings file when the
// finger lets go, so a restart finds them.
class SettingsSoundSliderElement final : public SettingsElement {
public:
    // After a change the other sound controls may show (the track switched on or off).
    Engine::Event<> onClick;
    SoundManagerTracks m_track = SoundManagerTracks::Sfx;
    Engine::Handle<ClickSoundSlider> m_slider;
    Engine::Handle<Engine::UiImage> m_icon;
    std::array<Engine::Sprite, 2> m_offOnSpriteArray; // off, on
    float m_muteValue = 0.01f;
    Engine::Handle<UI::PushButton> pushButton;

    void UpdateSliderValue();
    void UpdateIcon();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSliderMoved(float value);
    void OnSliderReleased();
    void OnMuteButton();

    Engine::ConnectionList m_connections;
};

// The full settings page: sound, music, vibration, stacking, notifications, frame counter and
// joystick switches, the quality chooser, the two volume sliders, the version and the privacy
// and terms links.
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
    Engine::Handle<SettingsRadialElement> m_soundElement;
    Engine::Handle<SettingsRadialElement> m_musicElement;
    Engine::Handle<SettingsQualityChooseElement> m_qualityChooseElement;
    Engine::Handle<SettingsSoundSliderElement> m_musicSlider;
    Engine::Handle<SettingsSoundSliderElement> m_sfxSlider;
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
    Engine::Routine ShowPanelCR(float delay, bool instant) override;
    Engine::Routine HidePanelCR(float delay, bool instant) override;

private:
    using Reader = bool (GameDatas::*)() const;
    using Writer = void (GameDatas::*)(bool);
    static void OpenAddress(const std::string& url);
    void WireTrackSwitch(Engine::Handle<SettingsRadialElement>& element, SoundManagerTracks track);
    // The sound and music switches and both sliders, from the sound settings.
    void RefreshSoundControls();

    Engine::ConnectionList m_connections;
};

} // namespace Tovel
