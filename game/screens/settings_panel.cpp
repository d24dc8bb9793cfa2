#include "game/screens/settings_panel.h"

#include "engine/core/engine.h"
#include "engine/platform/platform_system.h"
#include "engine/tween/tween_system.h"
#include "game/app/application_manager.h"
#include "game/audio/haptics.h"
#include "game/data/game_config.h"
#include "game/data/game_datas.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/ui_tweens.h"

namespace Tovel {

void SettingsElement::DisableBackColor() {
    if (Engine::UiImage* back = m_backColorImg.Get()) {
        back->SetEnabled(false);
    }
}

void SettingsRadialElement::Awake() {
    if (UI::PushButton* button = m_pushButton.Get()) {
        m_press = button->onClick.Connect([this] { onClick.Raise(); });
    }
}

namespace {

constexpr float SwitchDuration = 0.15f;
constexpr float FlashDuration = 0.5f;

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

void SettingsRadialElement::SetRadialValue(bool isOn, bool instant) {
    m_isOn = isOn;
    m_dotTween.Kill();
    m_colourTween.Kill();
    const Engine::Color colour = isOn ? GREEN : BACKDARKBLUE;
    if (Engine::RectTransform* dot = m_DotRectTfm.Get()) {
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

void SettingsQualityChooseElement::Awake() {
    if (UI::PushButton* left = m_pushButtonArray[0].Get()) {
        m_presses += left->onClick.Connect([this] { OnLeftButton(); });
    }
    if (UI::PushButton* right = m_pushButtonArray[1].Get()) {
        m_presses += right->onClick.Connect([this] { OnRightButton(); });
    }
}

void SettingsQualityChooseElement::OnEnable() {
    if (!GameDatas::IsInitialized()) {
        return;
    }
    m_currentEnumIndex = ApplicationManager::datas().enableShadow() ? 1 : 0;
    ApplyNewIndex(true);
}

// Two qualities: stepping either way from one lands on the other.
void SettingsQualityChooseElement::OnLeftButton() {
    m_currentEnumIndex = m_currentEnumIndex == 0 ? 1 : m_currentEnumIndex - 1;
    ApplyNewIndex(false);
}

void SettingsQualityChooseElement::OnRightButton() {
    m_currentEnumIndex = m_currentEnumIndex == 1 ? 0 : m_currentEnumIndex + 1;
    ApplyNewIndex(false);
}

void SettingsQualityChooseElement::ApplyNewIndex(bool isInit) {
    if (!isInit) {
        if (Engine::UiImage* back = m_enumBackColorImg.Get()) {
            m_flashTween.Kill();
            back->SetColor(SettingsRadialElement::GREEN);
            m_flashTween = TweenColour(*back, SettingsRadialElement::BACKDARKBLUE, FlashDuration);
        }
        ApplicationManager::datas().SetEnableShadow(m_currentEnumIndex != 0);
    }
    if (Engine::Label* text = m_valueText.Get()) {
        text->SetText(std::string(QualityNames[static_cast<std::size_t>(m_currentEnumIndex)]));
    }
}

void SettingsPanel::Awake() {
    UI::AUIPanel::Awake();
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
    const auto wire = [this](Engine::Handle<SettingsRadialElement>& element, Reader read,
                             Writer write, void (*after)(bool)) {
        if (SettingsRadialElement* live = element.Get()) {
            m_connections += live->onClick.Connect([&element, read, write, after] {
                GameDatas& datas = ApplicationManager::datas();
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

void SettingsPanel::OnDestroy() {
    m_connections.Clear();
}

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
}

void SettingsPanel::OpenAddress(const std::string& url) {
    if (Engine::Engine* engine = Engine::Engine::TryCurrent()) {
        Engine::PlatformSystem::Of(*engine).OpenUrl(url);
    }
}

} // namespace Tovel
