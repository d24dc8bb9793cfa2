#include "game/audio/haptics.h"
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
        EXPECT_EQ(ui->currentPanel(), settings);
        return *settings;
    }
    static GameDatas& Datas() { return ApplicationManager::datas(); }
    static bool Shows(SettingsRadialElement& element, bool isOn) {
        const Engine::Color colour = element.m_radialBackColorImg->GetColor();
        const Engine::Color expected =
            isOn ? SettingsRadialElement::GREEN : SettingsRadialElement::BACKDARKBLUE;
        const float dotX = element.m_DotRectTfm->GetAnchoredPosition().x;
        return element.IsOn() == isOn && colour == expected &&
               dotX == (isOn ? element.dotXLocalPoses.y : element.dotXLocalPoses.x);
    }
};

TEST_F(SettingsPanelTest, EachSwitchFlipsItsSavedSettingAndShowsIt) {
    SettingsPanel& settings = Open();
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
        const bool before = (Datas().*c.read)();
        EXPECT_TRUE(Shows(element, before)) << "opened on the saved state";
        element.m_pushButton->OnClick();
        EXPECT_EQ((Datas().*c.read)(), !before);
        Advance(0.2);
        EXPECT_TRUE(Shows(element, !before)) << "the dot slides over and the track recolours";
        element.m_pushButton->OnClick();
        EXPECT_EQ((Datas().*c.read)(), before);
        Advance(0.2);
        EXPECT_TRUE(Shows(element, before));
    }
}

TEST_F(SettingsPanelTest, VibrationSwitchSetsTheHapticsLibrarySwitch) {
    SettingsPanel& settings = Open();
    ASSERT_TRUE(Datas().isVibrationActive());
    settings.m_vibrationElement->m_pushButton->OnClick();
    EXPECT_FALSE(Datas().isVibrationActive());
    EXPECT_FALSE(Haptics::Library().IsHapticsActive());
    auto& silent = dynamic_cast<SilentHaptics&>(Haptics::Library());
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
    Datas().SetIsFPSCounterVisible(false);
    settings.Init();
    settings.m_fpsCounterElement->m_pushButton->OnClick();
    EXPECT_TRUE(ui->fpsCounterText()->GetGameObject().IsActiveSelf());
    settings.m_fpsCounterElement->m_pushButton->OnClick();
    EXPECT_FALSE(ui->fpsCounterText()->GetGameObject().IsActiveSelf());
}

TEST_F(SettingsPanelTest, AlternateRowsHaveNoBackground) {
    SettingsPanel& settings = Open();
    ASSERT_GE(settings.m_elementArray.size(), 6u);
    for (std::size_t i = 0; i < settings.m_elementArray.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(settings.m_elementArray[i]->m_backColorImg->IsEnabled(), i % 2 == 0);
    }
}

TEST_F(SettingsPanelTest, ShadowChooserStepsBetweenLowAndMidAndSavesIt) {
    Datas().SetEnableShadow(true);
    SettingsPanel& settings = Open();
    SettingsQualityChooseElement& quality = *settings.m_qualityChooseElement;
    EXPECT_EQ(quality.m_valueText->GetText(), "MID");

    quality.m_pushButtonArray[1]->OnClick();
    EXPECT_EQ(quality.m_valueText->GetText(), "LOW");
    EXPECT_FALSE(Datas().enableShadow());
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
    EXPECT_EQ(GetPlatform().Urls().Recorded(),
              (std::vector<std::string>{settings.m_privacyURL, settings.m_TermOfServiceURL}));
}

TEST_F(SettingsPanelTest, CloseGoesBackEvenWithAPopupInFront) {
    SettingsPanel& settings = Open();
    UI::AUIPopup* inFront = ui->OpenPopup<LeaveGamePopup>(0.0f, false);
    Advance(0.5);
    ASSERT_EQ(ui->activePopup(), inFront);
    settings.m_closeBtn->OnClick();
    Advance(0.5);
    EXPECT_EQ(ui->activePopup(), nullptr);
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_FALSE(Active(&settings));
}

} // namespace
} // namespace Tovel
