/*
 * Runs the main scene's interface layers: it sets up the popup layer from the configuration, fades
 * the game layers and drives the frame-rate read-out. Start applies the saved read-out setting
 * once, and a connection made in Awake applies later changes through the same method. The fades
 * share one sequence, so a new fade replaces the one in progress.
 */
#include "game/screens/main_scene_ui_manager.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "game/app/application_manager.h"
#include "game/app/main_scene_manager.h"
#include "game/screens/leave_game_popup.h"
#include "game/ui/ui_tweens.h"

#include <string>

namespace Tovel {

void MainSceneUIManager::SetLayers(Engine::CanvasGroup* panels, Engine::CanvasGroup* topCanvases,
                                   Engine::CanvasGroup* popups) {
    m_panelCanvasGroup = panels;
    m_topUiCanvasGroup = topCanvases;
    m_popUpCanvasGroup = popups;
}

MainSceneManager* MainSceneUIManager::mainSceneManager() const {
    return dynamic_cast<MainSceneManager*>(sceneManager());
}

void MainSceneUIManager::Awake() {
    UI::AUIManager::Awake();
    m_fpsVisibility =
        GameDatas::onFPSCounterVisibilityUpdated.Connect([this] { onFPSVisibilityChange(); });
}

void MainSceneUIManager::Start() {
    if (Engine::CanvasGroup* popups = m_popUpCanvasGroup.Get();
        popups && GameConfig::IsInitialized()) {
        const bool useUIPopup = ApplicationManager::config().game.useUIPopup;
        // A switched-off popup layer stays active but is invisible, and neither takes nor blocks
        // touches.
        popups->SetAlpha(useUIPopup ? 1.0f : 0.0f);
        popups->SetInteractable(useUIPopup);
        popups->SetBlocksRaycasts(useUIPopup);
    }
    if (Engine::Label* label = m_fpsCounterText.Get()) {
        label->SetText({});
    }
    onFPSVisibilityChange();
}

void MainSceneUIManager::OnDestroy() {
    m_fpsVisibility.Disconnect();
    m_sequence.Kill();
    UI::AUIManager::OnDestroy();
}

void MainSceneUIManager::OnLeaveRootPanel() {
    OpenPopup<LeaveGamePopup>(0.0f, false);
}

// Compares the wanted state with the running one, so a repeated call neither starts a second
// counter nor stops one twice. Without game data the counter counts as unwanted.
void MainSceneUIManager::onFPSVisibilityChange() {
    const bool visible =
        GameDatas::IsInitialized() && ApplicationManager::datas().isFPSCounterVisible();
    if (visible && !IsFpsCounterRunning()) {
        m_fpsRoutine = StartRoutine(FpsCounterCR());
    } else if (!visible && IsFpsCounterRunning()) {
        StopRoutine(m_fpsRoutine);
        if (Engine::Label* label = m_fpsCounterText.Get()) {
            label->SetText({});
            label->GetGameObject().SetActive(false);
        }
        m_fpsRoutine = {};
    }
}

// Shows how many frames went by in about one real second: a count going from 1200 to 1260 reads
// "60fps". The loop has no end of its own; onFPSVisibilityChange stops the routine.
Engine::Routine MainSceneUIManager::FpsCounterCR() {
    Engine::Label* label = m_fpsCounterText.Get();
    if (label == nullptr) {
        co_return;
    }
    label->GetGameObject().SetActive(true);
    label->SetText({});
    for (;;) {
        const std::uint64_t start = GetTime().GetFrameCount();
        co_await Engine::WaitRealtime{1.0f};
        // Looked up afresh after the wait, as the label may have gone meanwhile; counting goes on
        // without it.
        if (Engine::Label* live = m_fpsCounterText.Get()) {
            live->SetText(std::to_string(GetTime().GetFrameCount() - start) + "fps");
        }
    }
}

void MainSceneUIManager::ShowGameUI() {
    FadeGameUI(1.0f);
}

void MainSceneUIManager::HideGameUI() {
    FadeGameUI(0.0f);
}

void MainSceneUIManager::FadeGameUI(float alpha) {
    // Killed first, or a fade in and a fade out could pull the same alpha both ways. The top layer
    // joins the panels' fade, so the two move together.
    m_sequence.Kill();
    m_sequence = Engine::Tweens::CreateSequence();
    m_sequence.BindTo(*this);
    if (Engine::CanvasGroup* panels = m_panelCanvasGroup.Get()) {
        m_sequence.Append(
            UI::TweenAlpha(*panels, alpha, GameUIFadeDuration).Easing(Engine::Ease::OutQuart));
    }
    if (Engine::CanvasGroup* top = m_topUiCanvasGroup.Get()) {
        m_sequence.Join(
            UI::TweenAlpha(*top, alpha, GameUIFadeDuration).Easing(Engine::Ease::OutQuart));
    }
}

} // namespace Tovel
