/*
 * Checks that the controls of the settings panel change the saved settings, the sound tracks, the
 * haptics library and the frame counter, and that they show the state they set. Tests open the
 * panel through its real button, click or drag a control, and compare the saved data with what is
 * drawn. For sound, the manager is destroyed and created again, so that what survives must have
 * come from its file. Calling Init on the panel makes its controls read the current state again,
 * which is needed when that state changed behind the panel's back.
 */
#include "engine/audio/audio_system.h"
#include "game/audio/haptics.h"
#include "game/audio/sound_manager.h"
#include "game/data/game_datas.h"
#include "game/screens/leave_game_popup.h"
#include "game/screens/settings_panel.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Testing::GameScreensFixture;

class SettingsPanelTest : public GameScreensFixture {
protected:
    SettingsPanel& Open() {
        panel->m_settingsBtn->OnClick();
        Advance(0.5);
        SettingsPanel* settings = ui->GetPanel<SettingsPanel>();
        // An EXPECT rather than an ASSERT, because a fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_EQ(ui->currentPanel(), settings);
        return *settings;
    }
    static GameDatas& Datas() { return ApplicationManager::datas(); }
    // The run's sound manager, reading the sound settings file at its first frame as at a start.
    SoundManager& StartSounds() {
        Engine::AudioMixer& mixer = Engine::AudioSystem::Of(GetEngine()).Mixer();
        // Both parameters return to the same starting value, so a new manager cannot inherit the
        // level that the previous one left in the mixer. What it then reports has to come from the
        // settings file.
        for (const char* parameter : {"SfxVolume", "MusicVolume"}) {
            mixer.SetFloat(parameter, 0.0f);
        }
        SoundManager& manager =
            GetEngine().CreateGameObject("SoundManager").AddComponent<SoundManager>(nullptr);
        Step(1);
        return manager;
    }
    // Quits and starts again: the settings are what the file kept.
    SoundManager& RestartSounds(SoundManager& running) {
        // After this the reference passed in is no longer usable, so callers must switch to the
        // returned manager. The step lets the destruction finish before the next manager is
        // created.
        Engine::Destroy(running.GetGameObject());
        Step(1);
        return StartSounds();
    }
    static void Drag(SettingsSoundSliderElement& row, float value) {
        row.m_slider->SetValue(value);
        Engine::PointerEventData finger;
        // Setting the value only moves the slider. Letting go is a separate event, and it is the
        // one after which the level is expected to be kept.
        row.m_slider->OnPointerUp(finger);
    }
    static bool ShowsIcon(const SettingsSoundSliderElement& row, bool on) {
        // The sprite array holds the off icon at index 0 and the on icon at index 1. Ids are
        // compared, so the two icons must differ in id.
        return row.m_icon->GetSprite().id == row.m_offOnSpriteArray[on ? 1 : 0].id;
    }
    // State, track colour and dot position must all agree. The comparison is exact, so during the
    // animation this is false, and callers wait before asking.
    static bool Shows(SettingsRadialElement& element, bool isOn) {
        const Engine::Color colour = element.m_radialBackColorImg->GetColor();
        const Engine::Color expected =
            isOn ? SettingsRadialElement::GREEN : SettingsRadialElement::BACKDARKBLUE;
        const float dotX = element.m_DotRectTfm->GetAnchoredPosition().x;
        // One vector holds both resting places of the dot: its x is the off position and its y the
        // on position.
        return element.IsOn() == isOn && colour == expected &&
               dotX == (isOn ? element.dotXLocalPoses.y : element.dotXLocalPoses.x);
    }
};

TEST_F(SettingsPanelTest, EachSwitchFlipsItsSavedSettingAndShowsIt) {
    SettingsPanel& settings = Open();
    // Pairs a switch with the getter of its setting as a member function pointer, so one loop can
    // check them all.
    struct Case {
        const char* name;
        Engine::Handle<SettingsRadialElement> element;
        bool (GameDatas::*read)() const;
    };
    for (const Case& c :
         {Case{"vibration", settings.m_vibrationElement, &GameDatas::isVibrationActive},
          Case{"notifications", settings.m_notificationElement, &GameDatas::enableNotifications},
          Case{"stacking", settings.m_stackingElement, &GameDatas::isStackingVisible},
          Case{"frame counter", settings.m_fpsCounterElement, &GameDatas::isFPSCounterVisible},
          Case{"joystick shown", settings.m_joystickVisibilityElement,
               &GameDatas::isJoystickVisible},
          Case{"joystick type", settings.m_joystickTypeElement, &GameDatas::joystickIsDynamic}}) {
        SCOPED_TRACE(c.name);
        SettingsRadialElement& element = *c.element;
        // The starting value is read, not assumed, so a row works whether its setting is on or off
        // by default.
        const bool before = (Datas().*c.read)();
        EXPECT_TRUE(Shows(element, before)) << "opened on the saved state";
        element.m_pushButton->OnClick();
        // The setting must flip at the click itself. Only the drawing is given time, by the wait
        // that follows.
        EXPECT_EQ((Datas().*c.read)(), !before);
        Advance(0.2);
        EXPECT_TRUE(Shows(element, !before)) << "the dot slides over and the track recolours";
        // The second click proves that the switch works both ways, and it leaves the setting as it
        // was found.
        element.m_pushButton->OnClick();
        EXPECT_EQ((Datas().*c.read)(), before);
        Advance(0.2);
        EXPECT_TRUE(Shows(element, before));
    }
}

TEST_F(SettingsPanelTest, SoundAndMusicSwitchesMuteTheirTracksAndARestartKeepsThem) {
    // Held as a pointer because every restart replaces the manager, and a reference could not be
    // moved to the new one.
    SoundManager* sounds = &StartSounds();
    SettingsPanel& settings = Open();
    struct Case {
        const char* name;
        Engine::Handle<SettingsRadialElement> toggle;
        Engine::Handle<SettingsSoundSliderElement> slider;
        SoundManagerTracks track;
    };
    for (const Case& c :
         {Case{"sound", settings.m_soundElement, settings.m_sfxSlider, SoundManagerTracks::Sfx},
          Case{"music", settings.m_musicElement, settings.m_musicSlider,
               SoundManagerTracks::Music}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sounds->IsTrackOn(c.track));
        // Brings the controls in line with the current manager, which in the second row is one
        // created after the panel was opened.
        settings.Init();
        Advance(0.2);
        EXPECT_TRUE(Shows(*c.toggle, true));
        c.toggle->m_pushButton->OnClick();
        Advance(0.2);
        EXPECT_FALSE(sounds->IsTrackOn(c.track));
        EXPECT_TRUE(Shows(*c.toggle, false));
        // Switching the track off also pulls its slider down to the mute value or below, so the
        // two controls do not contradict each other.
        EXPECT_LE(c.slider->m_slider->GetValue(), c.slider->m_muteValue) << "the slider drops";
        EXPECT_TRUE(ShowsIcon(*c.slider, false));

        sounds = &RestartSounds(*sounds);
        EXPECT_FALSE(sounds->IsTrackOn(c.track)) << "still off after a restart";
        // The switch has to read the new manager's state first, so that the click starts from off
        // and turns the track on.
        settings.Init();
        c.toggle->m_pushButton->OnClick();
        EXPECT_TRUE(sounds->IsTrackOn(c.track));
        EXPECT_FLOAT_EQ(sounds->TrackVolume(c.track), 1.0f) << "back at the level it had";
        EXPECT_TRUE(ShowsIcon(*c.slider, true));
        // The first restart showed that off is kept; this one shows the same for on.
        sounds = &RestartSounds(*sounds);
        EXPECT_TRUE(sounds->IsTrackOn(c.track));
    }
}

TEST_F(SettingsPanelTest, VolumeSlidersSetTheirTrackAndTheIconButtonMutesAndRestoresIt) {
    SoundManager* sounds = &StartSounds();
    SettingsPanel& settings = Open();
    SettingsSoundSliderElement& row = *settings.m_musicSlider;
    Drag(row, 0.5f);
    EXPECT_NEAR(sounds->TrackVolume(SoundManagerTracks::Music), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(sounds->TrackVolume(SoundManagerTracks::Sfx), 1.0f) << "only its own track";
    EXPECT_TRUE(ShowsIcon(row, true));

    row.pushButton->OnClick();
    EXPECT_FALSE(sounds->IsTrackOn(SoundManagerTracks::Music));
    EXPECT_TRUE(ShowsIcon(row, false));
    EXPECT_FALSE(settings.m_musicElement->IsOn()) << "the music switch follows";
    // The icon button works as a toggle: the first press muted the track at 0.5, and this one
    // brings both the slider and the music switch back.
    row.pushButton->OnClick();
    EXPECT_NEAR(row.m_slider->GetValue(), 0.5f, 1e-4f);
    EXPECT_TRUE(settings.m_musicElement->IsOn());

    // A drag this low counts as muting but must not become the level to return to. The next press
    // restores 0.5, not 0.005.
    Drag(row, 0.005f);
    EXPECT_TRUE(ShowsIcon(row, false)) << "below the mute level it reads as off";
    row.pushButton->OnClick();
    EXPECT_TRUE(sounds->IsTrackOn(SoundManagerTracks::Music));
    EXPECT_NEAR(sounds->TrackVolume(SoundManagerTracks::Music), 0.5f, 1e-4f)
        << "unmuted to the level it was muted at";
    EXPECT_TRUE(ShowsIcon(row, true));

    // Another value than 0.5 is chosen, so the level read after the restart cannot be the one
    // remembered from the earlier mute.
    Drag(row, 0.25f);
    sounds = &RestartSounds(*sounds);
    EXPECT_NEAR(sounds->TrackVolume(SoundManagerTracks::Music), 0.25f, 1e-4f)
        << "kept when the finger lets go";
}

TEST_F(SettingsPanelTest, RaisingTheSliderOfAMutedTrackSwitchesItBackOn) {
    SoundManager* sounds = &StartSounds();
    SettingsPanel& settings = Open();
    settings.m_soundElement->m_pushButton->OnClick();
    ASSERT_FALSE(sounds->IsTrackOn(SoundManagerTracks::Sfx));
    // No switch is clicked here. The drag alone must turn the track back on, move the sound switch
    // with it and store both for the next start.
    Drag(*settings.m_sfxSlider, 0.6f);
    EXPECT_TRUE(sounds->IsTrackOn(SoundManagerTracks::Sfx));
    EXPECT_TRUE(settings.m_soundElement->IsOn());
    sounds = &RestartSounds(*sounds);
    EXPECT_TRUE(sounds->IsTrackOn(SoundManagerTracks::Sfx)) << "heard after a restart too";
    EXPECT_NEAR(sounds->TrackVolume(SoundManagerTracks::Sfx), 0.6f, 1e-4f);
}

TEST_F(SettingsPanelTest, VibrationSwitchSetsTheHapticsLibrarySwitch) {
    SettingsPanel& settings = Open();
    ASSERT_TRUE(Datas().isVibrationActive());
    settings.m_vibrationElement->m_pushButton->OnClick();
    EXPECT_FALSE(Datas().isVibrationActive());
    EXPECT_FALSE(Haptics::Library().IsHapticsActive());
    // The cast throws std::bad_cast if another haptics library is in use, so the test needs the
    // silent one, which counts what it is asked to play.
    auto& silent = dynamic_cast<SilentHaptics&>(Haptics::Library());
    // Counted after the switch was clicked, so a haptic from that click would not disturb the
    // comparison with the close button.
    const int played = silent.PlayedCount();
    settings.m_closeBtn->OnClick();
    EXPECT_EQ(silent.PlayedCount(), played) << "a button press plays no haptic while off";
    Advance(0.5);
    Open();
    settings.m_vibrationElement->m_pushButton->OnClick();
    EXPECT_TRUE(Haptics::Library().IsHapticsActive());
}

TEST_F(SettingsPanelTest, FrameCounterSwitchShowsAndHidesTheCounter) {
    SettingsPanel& settings = Open();
    // Sets a known starting point in the data. The panel is already open, so Init has to follow
    // for the switch to show it, and the first click then turns the counter on.
    Datas().SetIsFPSCounterVisible(false);
    settings.Init();
    settings.m_fpsCounterElement->m_pushButton->OnClick();
    EXPECT_TRUE(ui->fpsCounterText()->GetGameObject().IsActiveSelf());
    settings.m_fpsCounterElement->m_pushButton->OnClick();
    EXPECT_FALSE(ui->fpsCounterText()->GetGameObject().IsActiveSelf());
}

TEST_F(SettingsPanelTest, AlternateRowsHaveNoBackground) {
    SettingsPanel& settings = Open();
    // Guards the loop below, which would pass without a single check on an empty array.
    ASSERT_GE(settings.m_elementArray.size(), 6u);
    for (std::size_t i = 0; i < settings.m_elementArray.size(); ++i) {
        SCOPED_TRACE(i);
        // Counting from zero, rows 0, 2 and 4 have a background and rows 1, 3 and 5 have none.
        EXPECT_EQ(settings.m_elementArray[i]->m_backColorImg->IsEnabled(), i % 2 == 0);
    }
}

TEST_F(SettingsPanelTest, ShadowChooserStepsBetweenLowAndMidAndSavesIt) {
    // MID stands for shadows on and LOW for shadows off, so the chooser must open on MID.
    Datas().SetEnableShadow(true);
    SettingsPanel& settings = Open();
    SettingsQualityChooseElement& quality = *settings.m_qualityChooseElement;
    EXPECT_EQ(quality.m_valueText->GetText(), "MID");

    // Index 1 is the right arrow and index 0 the left. With two values to step through, either
    // arrow lands on the other one and wraps at the ends.
    quality.m_pushButtonArray[1]->OnClick();
    EXPECT_EQ(quality.m_valueText->GetText(), "LOW");
    EXPECT_FALSE(Datas().enableShadow());
    // The green is checked before any time passes, because it starts to fade right after the
    // click.
    EXPECT_EQ(quality.m_enumBackColorImg->GetColor(), SettingsRadialElement::GREEN);
    Advance(0.6);
    EXPECT_EQ(quality.m_enumBackColorImg->GetColor(), SettingsRadialElement::BACKDARKBLUE)
        << "the flash fades back";
    quality.m_pushButtonArray[1]->OnClick();
    EXPECT_EQ(quality.m_valueText->GetText(), "MID") << "right wraps from MID to LOW and back";
    EXPECT_TRUE(Datas().enableShadow());
    quality.m_pushButtonArray[0]->OnClick();
    EXPECT_FALSE(Datas().enableShadow());
    quality.m_pushButtonArray[0]->OnClick();
    EXPECT_TRUE(Datas().enableShadow()) << "left wraps from LOW to MID";
}

TEST_F(SettingsPanelTest, PrivacyAndTermsOpenTheirAddresses) {
    SettingsPanel& settings = Open();
    settings.m_privacyBtn->OnClick();
    settings.m_termsOfServiceBtn->OnClick();
    // Comparing the whole list checks the order too, and that each button opened one address.
    EXPECT_EQ(GetPlatform().Urls().Recorded(),
              (std::vector<std::string>{settings.m_privacyURL, settings.m_TermOfServiceURL}));
}

TEST_F(SettingsPanelTest, CloseGoesBackEvenWithAPopupInFront) {
    SettingsPanel& settings = Open();
    UI::AUIPopup* inFront = ui->OpenPopup<LeaveGamePopup>(0.0f, false);
    Advance(0.5);
    ASSERT_EQ(ui->activePopup(), inFront);
    // One click does two things here: it closes the popup in front and also leaves the panel, so
    // the home panel is current afterwards.
    settings.m_closeBtn->OnClick();
    Advance(0.5);
    EXPECT_EQ(ui->activePopup(), nullptr);
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_FALSE(Active(&settings));
}

} // namespace
} // namespace Tovel
