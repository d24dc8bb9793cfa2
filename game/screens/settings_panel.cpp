/*
 * Runs the settings page and the rows it is built from. A row only turns a press into its own
 * onClick; the panel connects to those events in Awake, flips the saved value and then tells the
 * row what to show, while Init copies the saved values into the controls. Sound state is shown by
 * both switches and sliders, so a press on a switch or mute button, or the release of a slider,
 * ends in RefreshSoundControls, which reads the sound player again. The quality row loads and
 * stores its value by itself.
 */
#include "game/screens/settings_panel.h"

#include "engine/core/engine.h"
#include "engine/platform/platform_system.h"
#include "engine/tween/tween_system.h"
#include "game/app/application_manager.h"
#include "game/audio/haptics.h"
#include "game/audio/sound_player.h"
#include "game/data/game_config.h"
#include "game/data/game_datas.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/ui_tweens.h"

namespace Tovel {

// Switches off the image component and not its object, so the rest of the row stays visible.
void SettingsElement::DisableBackColor() {
    if (Engine::UiImage* back = m_backColorImg.Get()) {
        back->SetEnabled(false);
    }
}

// The press leaves m_isOn alone: the listener works out the new value, stores it and calls
// SetRadialValue, so the switch follows the stored setting.
void SettingsRadialElement::Awake() {
    if (UI::PushButton* button = m_pushButton.Get()) {
        m_press = button->onClick.Connect([this] { onClick.Raise(); });
    }
}

namespace {

constexpr float SwitchDuration = 0.15f;
constexpr float FlashDuration = 0.5f;

// The getter and setter hold the image by reference, so the tween must not outlive it; BindTo ties
// it to the image's object. Real time lets the fade run while game time is stopped.
Engine::Tween TweenColour(Engine::UiImage& image, Engine::Color end, float duration) {
    return Engine::Tweens::To([&image] { return image.GetColor(); },
                              [&image](Engine::Color colour) { image.SetColor(colour); }, end,
                              duration)
        .Tag(&image)
        .BindTo(image.GetGameObject())
        .UseRealTime();
}

} // namespace

void SettingsRadialElement::OnDestroy() {
    m_dotTween.Kill();
    m_colourTween.Kill();
}

// Only draws the state: it neither saves nor raises onClick, so a refresh can call it without
// starting another change. With the default positions the dot ends at x = 40 for on and x = -40
// for off.
void SettingsRadialElement::SetRadialValue(bool isOn, bool instant) {
    m_isOn = isOn;
    // Running tweens are stopped first. Otherwise a quick second press would leave two of them
    // pulling the dot and the colour in opposite directions.
    m_dotTween.Kill();
    m_colourTween.Kill();
    const Engine::Color colour = isOn ? GREEN : BACKDARKBLUE;
    if (Engine::RectTransform* dot = m_DotRectTfm.Get()) {
        // The current position is read so that only x changes and the dot keeps its authored
        // height.
        Engine::Vector2 position = dot->GetAnchoredPosition();
        position.x = isOn ? dotXLocalPoses.y : dotXLocalPoses.x;
        if (instant) {
            dot->SetAnchoredPosition(position);
        } else {
            m_dotTween = UI::TweenAnchorPos(*dot, position, SwitchDuration).UseRealTime();
        }
    }
    if (Engine::UiImage* track = m_radialBackColorImg.Get()) {
        if (instant) {
            track->SetColor(colour);
        } else {
            m_colourTween = TweenColour(*track, colour, SwitchDuration);
        }
    }
}

// Each press runs the row's own step before onClick, so a listener that reads CurrentIndex gets
// the new value.
void SettingsEnumElement::Awake() {
    if (UI::PushButton* left = m_pushButtonArray[0].Get()) {
        m_presses += left->onClick.Connect([this] {
            OnLeftButton();
            onClick.Raise();
        });
    }
    if (UI::PushButton* right = m_pushButtonArray[1].Get()) {
        m_presses += right->onClick.Connect([this] {
            OnRightButton();
            onClick.Raise();
        });
    }
}

void SettingsEnumElement::OnDestroy() {
    m_backColorTween.Kill();
}

void SettingsEnumElement::FlashBackColor() {
    if (Engine::UiImage* back = m_enumBackColorImg.Get()) {
        // A fade still running would overwrite the green on its next step, so it is stopped first;
        // a second press then starts the full half second again.
        m_backColorTween.Kill();
        back->SetColor(SettingsRadialElement::GREEN);
        m_backColorTween = TweenColour(*back, SettingsRadialElement::BACKDARKBLUE, FlashDuration);
    }
}

void SettingsQualityChooseElement::OnEnable() {
    if (!GameDatas::IsInitialized()) {
        return;
    }
    // The saved setting is a single bool, so it maps onto two indices: shadows on gives MID (1),
    // shadows off gives LOW (0).
    m_currentEnumIndex = static_cast<std::int32_t>(
        ApplicationManager::datas().enableShadow() ? QualitySettings::MID : QualitySettings::LOW);
    // Passing true updates the text alone, with no flash and no write of the value that was just
    // read.
    ApplyNewIndex(true);
}

namespace {

constexpr std::int32_t QualityCount = static_cast<std::int32_t>(QualitySettings::COUNT);

} // namespace

void SettingsQualityChooseElement::OnLeftButton() {
    // QualityCount is added first because % keeps the sign of a negative left side in C++. From
    // LOW the sum is (0 + 2 - 1) % 2 = 1, which is MID.
    m_currentEnumIndex = (m_currentEnumIndex + QualityCount - 1) % QualityCount;
    ApplyNewIndex(false);
}

void SettingsQualityChooseElement::OnRightButton() {
    // Wraps past the end: from MID, (1 + 1) % 2 gives 0.
    m_currentEnumIndex = (m_currentEnumIndex + 1) % QualityCount;
    ApplyNewIndex(false);
}

// Expects m_currentEnumIndex to be within QualityNames already; the modulo in both step methods
// keeps it there.
void SettingsQualityChooseElement::ApplyNewIndex(bool isInit) {
    if (!isInit) {
        FlashBackColor();
        ApplicationManager::datas().SetEnableShadow(
            m_currentEnumIndex != static_cast<std::int32_t>(QualitySettings::LOW));
    }
    if (Engine::Label* text = m_valueText.Get()) {
        text->SetText(std::string(QualityNames[static_cast<std::size_t>(m_currentEnumIndex)]));
    }
}

void ClickSoundSlider::OnPointerUp(Engine::PointerEventData& data) {
    // The base class finishes first, so the listener that saves the volume works with the value
    // the release leaves behind.
    Engine::Slider::OnPointerUp(data);
    onPointerUpAction.Raise();
}

void SettingsSoundSliderElement::Awake() {
    if (ClickSoundSlider* slider = m_slider.Get()) {
        // The range is set before the listener is connected, so a value change it may cause is not
        // taken for a move by the player.
        slider->SetRange(0.0f, 1.0f);
        m_connections +=
            slider->onValueChanged.Connect([this](float value) { OnSliderMoved(value); });
        m_connections += slider->onPointerUpAction.Connect([this] { OnSliderReleased(); });
    }
    if (UI::PushButton* mute = pushButton.Get()) {
        m_connections += mute->onClick.Connect([this] { OnMuteButton(); });
    }
}

void SettingsSoundSliderElement::OnDestroy() {
    m_connections.Clear();
}

void SettingsSoundSliderElement::OnSliderMoved(float value) {
    ISoundPlayer& sounds = Sounds::Player();
    // Raising a muted track's slider means the player wants to hear it: without switching
    // it back on, the level would play now but the next start would mute it again.
    if (!sounds.IsTrackOn(m_track) && value > m_muteValue) {
        sounds.UnmuteTrack(m_track);
    }
    // Set after UnmuteTrack, which brings back the earlier level, so that the slider's value has
    // the last word.
    sounds.SetVolumeTrack(m_track, value);
}

void SettingsSoundSliderElement::OnSliderReleased() {
    Sounds::Player().PlayUISound("ClickBtn", 1.0f, 1.0f);
    // Moves are applied at once but saved only here, which keeps a drag from writing the settings
    // at each step.
    Sounds::Player().SaveTrackSettings();
    UpdateIcon();
    onClick.Raise();
}

void SettingsSoundSliderElement::OnMuteButton() {
    ISoundPlayer& sounds = Sounds::Player();
    // Chooses by level and not by IsTrackOn: with the default threshold of 0.01, a track at 0.3 is
    // muted, while one at 0 goes to UnmuteTrack.
    if (sounds.TrackVolume(m_track) > m_muteValue) {
        sounds.MuteTrack(m_track);
    } else {
        sounds.UnmuteTrack(m_track);
    }
    sounds.SaveTrackSettings();
    UpdateSliderValue();
    onClick.Raise();
}

void SettingsSoundSliderElement::UpdateSliderValue() {
    if (ClickSoundSlider* slider = m_slider.Get()) {
        // Setting the value silently keeps OnSliderMoved from running, which would treat this
        // refresh as a player's move and write the volume again.
        slider->SetValueWithoutNotify(Sounds::Player().TrackVolume(m_track));
    }
    // Comes after the slider is set, because the icon is chosen from the slider's value.
    UpdateIcon();
}

void SettingsSoundSliderElement::UpdateIcon() {
    Engine::UiImage* icon = m_icon.Get();
    const ClickSoundSlider* slider = m_slider.Get();
    if (icon && slider) {
        icon->SetSprite(m_offOnSpriteArray[slider->GetValue() > m_muteValue ? 1 : 0]);
    }
}

void SettingsPanel::Awake() {
    UI::AUIPanel::Awake();
    // Starts at 1 and steps by 2, so rows 1, 3, 5 and so on lose their background and row 0 keeps
    // its own.
    for (std::size_t i = 1; i < m_elementArray.size(); i += 2) {
        if (SettingsElement* row = m_elementArray[i].Get()) {
            row->DisableBackColor();
        }
    }
    if (UI::PushButton* close = m_closeBtn.Get()) {
        m_connections += close->onClick.Connect([this] {
            // A popup in front would take the back action for itself; the player asked to
            // leave the page, so the popup closes and the page goes back in one step.
            if (UI::AUIManager* ui = UIManager()) {
                ui->CloseActivePopup(false);
                ui->Back(true);
            }
        });
    }
    // One handler serves the plain switches through pointers to GameDatas members. It holds the
    // handle by reference, which works because the handles passed in are members of this panel and
    // OnDestroy drops the connections.
    const auto wire = [this](Engine::Handle<SettingsRadialElement>& element, Reader read,
                             Writer write, void (*after)(bool)) {
        if (SettingsRadialElement* live = element.Get()) {
            m_connections += live->onClick.Connect([&element, read, write, after] {
                GameDatas& datas = ApplicationManager::datas();
                // The new value is the opposite of the saved one, not of what the switch shows, so
                // a stale switch is corrected by the press.
                const bool isOn = !(datas.*read)();
                (datas.*write)(isOn);
                after(isOn);
                if (SettingsRadialElement* shown = element.Get()) {
                    shown->SetRadialValue(isOn, false);
                }
            });
        }
    };
    const auto nothing = [](bool) {
    };
    // Vibration needs the extra step because the haptics library has its own active flag beside
    // the saved one.
    wire(m_vibrationElement, &GameDatas::isVibrationActive, &GameDatas::SetIsVibrationActive,
         [](bool isOn) { Haptics::Library().SetHapticsActive(isOn); });
    wire(m_joystickVisibilityElement, &GameDatas::isJoystickVisible,
         &GameDatas::SetIsJoystickVisible, nothing);
    wire(m_joystickTypeElement, &GameDatas::joystickIsDynamic, &GameDatas::SetJoystickIsDynamic,
         nothing);
    wire(m_stackingElement, &GameDatas::isStackingVisible, &GameDatas::SetIsStackingVisible,
         nothing);
    wire(m_notificationElement, &GameDatas::enableNotifications, &GameDatas::SetEnableNotifications,
         nothing);
    wire(m_fpsCounterElement, &GameDatas::isFPSCounterVisible, &GameDatas::SetIsFPSCounterVisible,
         nothing);
    WireTrackSwitch(m_soundElement, SoundManagerTracks::Sfx);
    WireTrackSwitch(m_musicElement, SoundManagerTracks::Music);
    // Moving a slider can switch its track back on, so the switches are redrawn too.
    // UpdateSliderValue does not raise onClick, so this cannot loop.
    for (Engine::Handle<SettingsSoundSliderElement>* slider : {&m_sfxSlider, &m_musicSlider}) {
        if (SettingsSoundSliderElement* live = slider->Get()) {
            m_connections += live->onClick.Connect([this] { RefreshSoundControls(); });
        }
    }
    if (UI::PushButton* privacy = m_privacyBtn.Get()) {
        m_connections += privacy->onClick.Connect([this] { OpenAddress(m_privacyURL); });
    }
    if (UI::PushButton* terms = m_termsOfServiceBtn.Get()) {
        m_connections += terms->onClick.Connect([this] { OpenAddress(m_TermOfServiceURL); });
    }
}

void SettingsPanel::Start() {
    if (Engine::Label* version = m_versionText.Get(); version && GameConfig::IsInitialized()) {
        version->SetText(appConfig().buildInfos.PrintableBuildInfos());
    }
}

Engine::Routine SettingsPanel::ShowPanelCR(float delay, bool instant) {
    // This is not a coroutine itself, so the sound plays as soon as it is called and does not wait
    // for the delay, which is left to the base routine.
    Sounds::Player().PlayUISound("SwooshOpen", 1.0f, 1.0f);
    return UI::AUIPanel::ShowPanelCR(delay, instant);
}

Engine::Routine SettingsPanel::HidePanelCR(float delay, bool instant) {
    Sounds::Player().PlayUISound("SwooshClose", 1.0f, 1.0f);
    return UI::AUIPanel::HidePanelCR(delay, instant);
}

void SettingsPanel::OnDestroy() {
    m_connections.Clear();
}

// The quality row is not set here, because it reads its own value in OnEnable. Before the saved
// data exists, the controls keep what they show.
void SettingsPanel::Init() {
    if (!GameDatas::IsInitialized()) {
        return;
    }
    const GameDatas& datas = ApplicationManager::datas();
    const auto set = [](Engine::Handle<SettingsRadialElement>& element, bool isOn) {
        if (SettingsRadialElement* live = element.Get()) {
            live->SetRadialValue(isOn, false);
        }
    };
    set(m_vibrationElement, datas.isVibrationActive());
    set(m_stackingElement, datas.isStackingVisible());
    set(m_notificationElement, datas.enableNotifications());
    set(m_fpsCounterElement, datas.isFPSCounterVisible());
    set(m_joystickVisibilityElement, datas.isJoystickVisible());
    set(m_joystickTypeElement, datas.joystickIsDynamic());
    RefreshSoundControls();
}

// Sound and music take their state from the sound player instead of GameDatas, so they cannot use
// the common handler. A press saves at once, then redraws the sliders along with the switches.
void SettingsPanel::WireTrackSwitch(Engine::Handle<SettingsRadialElement>& element,
                                    SoundManagerTracks track) {
    if (SettingsRadialElement* live = element.Get()) {
        m_connections += live->onClick.Connect([this, track] {
            ISoundPlayer& sounds = Sounds::Player();
            if (sounds.IsTrackOn(track)) {
                sounds.MuteTrack(track);
            } else {
                sounds.UnmuteTrack(track);
            }
            sounds.SaveTrackSettings();
            RefreshSoundControls();
        });
    }
}

void SettingsPanel::RefreshSoundControls() {
    const ISoundPlayer& sounds = Sounds::Player();
    if (SettingsRadialElement* sound = m_soundElement.Get()) {
        sound->SetRadialValue(sounds.IsTrackOn(SoundManagerTracks::Sfx), false);
    }
    if (SettingsRadialElement* music = m_musicElement.Get()) {
        music->SetRadialValue(sounds.IsTrackOn(SoundManagerTracks::Music), false);
    }
    for (Engine::Handle<SettingsSoundSliderElement>* slider : {&m_sfxSlider, &m_musicSlider}) {
        if (SettingsSoundSliderElement* live = slider->Get()) {
            live->UpdateSliderValue();
        }
    }
}

void SettingsPanel::OpenAddress(const std::string& url) {
    if (Engine::Engine* engine = Engine::Engine::TryCurrent()) {
        Engine::PlatformSystem::Of(*engine).OpenUrl(url);
    }
}

} // namespace Tovel
