/*
 * Connects game events to the prompts that the main scene opens by itself. Start makes the
 * connections once the application is initialized; from then on the handlers check the current
 * state before they open anything, because the scene, its UI or the game data may be absent when
 * an event arrives. A rating takes two steps: AskForRating makes the request, and the popup opens
 * when the prompt raises onPromptShown.
 */
#include "game/screens/main_scene_prompts.h"

#include "game/app/application_manager.h"
#include "game/data/upgrade_asset.h"
#include "game/screens/gdpr_popup.h"
#include "game/screens/network_alert_popup.h"
#include "game/screens/rating_popup.h"
#include "game/screens/upgrade_popup.h"
#include "game/ui/a_ui_manager.h"

namespace Tovel {

namespace {

UI::AUIManager* SceneUI() {
    ASceneManager* scene = ApplicationManager::currentSceneManager();
    return scene != nullptr ? scene->UI() : nullptr;
}

} // namespace

void MainScenePrompts::Start() {
    if (!ApplicationManager::isInitialized()) {
        return;
    }
    // This registration is not in m_connections, so OnDestroy can't remove it; the handle lets a
    // late callback find the component gone and do nothing.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<MainScenePrompts>(this)] {
        if (MainScenePrompts* prompts = self.Get()) {
            prompts->ShowConsentIfUnanswered();
        }
    });
    m_connections += ApplicationManager::onNetworkReachabilityChange.Connect(
        [this](bool reachable) { OnNetworkReachabilityChange(reachable); });
    // Listening starts after the handler is connected, so a first report can't slip by.
    ApplicationManager::singleton()->ListenToNetworkReachability();
    if (IRatingPrompt* prompt = ApplicationManager::ratingPrompt()) {
        m_connections += prompt->onPromptShown.Connect([this] { OpenRatingPopup(); });
        // Looks the prompt up at the time of the upgrade instead of keeping the pointer from
        // Start.
        m_connections += UpgradeAsset::onUpgradeDone.Connect([](const std::string&) {
            if (IRatingPrompt* live = ApplicationManager::ratingPrompt()) {
                live->RegisterCustomEvent();
            }
        });
        // The event covers popups of other kinds too, so the cast picks out the upgrade popup.
        m_connections += UI::AUIPopup::onPopupClosed.Connect([this](UI::AUIPopup& popup) {
            if (dynamic_cast<UpgradePopup*>(&popup) != nullptr) {
                AskForRating();
            }
        });
    }
}

void MainScenePrompts::OnDestroy() {
    m_connections.Clear();
}

void MainScenePrompts::ShowConsentIfUnanswered() {
    GDPRPopup* popup = m_gdprPopup.Get();
    if (popup == nullptr || ApplicationManager::datas().gdprAnswered()) {
        return;
    }
    // Captures nothing, so the answer can still be stored after this component is gone. It is set
    // before the popup is activated.
    popup->onGDPRAnswered = [](bool accepted) {
        if (ApplicationManager::isInitialized()) {
            ApplicationManager::datas().SetGdprAnswer(accepted);
            ApplicationManager::SaveGameDatas();
        }
    };
    popup->GetGameObject().SetActive(true);
}

void MainScenePrompts::OnNetworkReachabilityChange(bool reachable) {
    UI::AUIManager* ui = SceneUI();
    NetworkAlertPopup* alert = ui != nullptr ? ui->GetPopup<NetworkAlertPopup>() : nullptr;
    // An alert already shown (or closing) is not asked for twice.
    if (reachable || alert == nullptr || alert->GetGameObject().IsActiveSelf()) {
        return;
    }
    ui->OpenPopup<NetworkAlertPopup>(0.0f, false);
}

void MainScenePrompts::AskForRating() {
    // Rated once is enough. Popups also close while the game shuts down, after its data.
    if (!ApplicationManager::isInitialized() || ApplicationManager::datas().rateboxShown() > 0) {
        return;
    }
    ApplicationManager::ShowRatebox();
}

void MainScenePrompts::OpenRatingPopup() {
    UI::AUIManager* ui = SceneUI();
    if (ui != nullptr && ui->GetPopup<RatingPopup>() != nullptr) {
        ui->OpenPopup<RatingPopup>(0.0f, false);
    }
}

} // namespace Tovel
