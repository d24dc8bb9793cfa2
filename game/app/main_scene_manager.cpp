/*
 * Starts the main scene's interface once the configuration is ready: it opens the authored first
 * panel, sets up the rating prompt and shows the banner. Start registers OpenFirstPanel as the
 * configuration's callback and then marks the scene ready.
 */
#include "game/app/main_scene_manager.h"

#include "engine/core/log.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/app/rating_prompt.h"
#include "game/ui/a_ui_manager.h"

namespace Tovel {

void MainSceneManager::SetPanelToOpen(UI::AUIPanel* panel) {
    m_panelToOpen = panel;
}

void MainSceneManager::Start() {
    if (!IsRegistered()) {
        return;
    }
    // A handle is captured because the manager may be gone when the configuration arrives.
    GameConfig::RegisterOnInitializedCallback([self = Engine::Handle<MainSceneManager>(this)] {
        if (MainSceneManager* manager = self.Get()) {
            manager->OpenFirstPanel();
        }
    });
    SetSceneReady();
}

void MainSceneManager::OpenFirstPanel() {
    UI::AUIPanel* panel = m_panelToOpen.Get();
    UI::AUIManager* ui = UI();
    if (panel != nullptr && ui != nullptr) {
        ui->OpenPanel(panel->GetType(), 0.0f, false, true, false, false, true);
    } else {
        // A missing panel or UI manager is logged and the rest still runs, so the rating prompt
        // and banner do not depend on it.
        Engine::Log::Error("First Panel is missing");
    }
    if (IRatingPrompt* prompt = ApplicationManager::ratingPrompt()) {
        const RateBoxSettings& ratebox = ApplicationManager::config().ratebox;
        RatingPromptSettings settings;
        settings.minCustomEventsCount = ratebox.minEventCount;
        // This interval is taken as hours already, unlike the two delays below.
        settings.postponeCooldownInHours = static_cast<float>(ratebox.intervalBetweenShow);
        // Authored in minutes; whole hours would turn 90 minutes into one hour.
        settings.delayAfterInstallInHours = static_cast<float>(ratebox.delayFirstShow) / 60.0f;
        settings.delayAfterLaunchInHours = static_cast<float>(ratebox.delayAfterLaunch) / 60.0f;
        prompt->Configure(settings);
        prompt->Init();
    }
    ShowBanner();
}

void MainSceneManager::OnQuit() {
    ApplicationManager::Quit();
}

} // namespace Tovel
