#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/ui/a_ui_manager.h"

namespace Tovel {

class MainSceneManager;

// The main scene's UI manager. Its screens sit on three layers: the panels, the top canvases
// (the currency bar) and the popups; an ad popup fades the first two away while it is open.
// The frame-rate read-out runs only while the saved settings ask for it. The back action at
// the root panel asks whether to leave the game.
class MainSceneUIManager final : public UI::AUIManager {
public:
    static constexpr float GameUIFadeDuration = 0.3f;

    // Authored set-up.
    void SetLayers(Engine::CanvasGroup* panels, Engine::CanvasGroup* topCanvases,
                   Engine::CanvasGroup* popups);
    void SetFpsCounterText(Engine::Label* label) { m_fpsCounterText = label; }
    Engine::Label* fpsCounterText() const { return m_fpsCounterText.Get(); }
    Engine::CanvasGroup* panelLayer() const { return m_panelCanvasGroup.Get(); }
    Engine::CanvasGroup* topCanvasLayer() const { return m_topUiCanvasGroup.Get(); }
    Engine::CanvasGroup* popupLayer() const { return m_popUpCanvasGroup.Get(); }

    // The scene manager as the main scene's; null for another kind.
    MainSceneManager* mainSceneManager() const;

    // Fade the panel and top-canvas layers in or out; touches still reach them.
    void ShowGameUI();
    void HideGameUI();
    // Starts or stops the frame counter as the saved settings say.
    void onFPSVisibilityChange();
    bool IsFpsCounterRunning() const { return IsRoutineRunning(m_fpsRoutine); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnLeaveRootPanel() override;

private:
    void FadeGameUI(float alpha);
    Engine::Routine FpsCounterCR();

    Engine::Handle<Engine::CanvasGroup> m_panelCanvasGroup;
    Engine::Handle<Engine::CanvasGroup> m_topUiCanvasGroup;
    Engine::Handle<Engine::CanvasGroup> m_popUpCanvasGroup;
    Engine::Handle<Engine::Label> m_fpsCounterText;
    Engine::Sequence m_sequence;
    Engine::RoutineHandle m_fpsRoutine;
    Engine::Connection m_fpsVisibility;
};

} // namespace Tovel
