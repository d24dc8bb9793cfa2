/*
 * Connects a scene to its UI and puts a curtain around full-screen ads. Awake registers the
 * manager or sends the game back to the start-up scene. Both ad methods follow one path: ask
 * whether the ad may be watched, open the curtain, hand the agent a callback, and close the
 * curtain when it fires. That callback holds a handle instead of a pointer, because the scene may
 * be gone by then.
 */
#include "game/app/a_scene_manager.h"

#include "engine/core/engine.h"
#include "game/ads/a_ads_agent.h"
#include "game/app/application_manager.h"
#include "game/audio/sound_player.h"
#include "game/ui/a_ui_manager.h"

namespace Tovel {

namespace {

constexpr std::string_view kLoadingAdMessage = "Loading ad";

} // namespace

std::string_view ASceneManager::SceneName(Scene scene) {
    // Any value other than InitScene gives "MainScene", so a new scene needs its own case here.
    return scene == Scene::InitScene ? "InitScene" : "MainScene";
}

void ASceneManager::SetUIManager(UI::AUIManager* manager) {
    m_UIManager = manager;
}

UI::AUIManager* ASceneManager::UI() const {
    return m_UIManager.Get();
}

void ASceneManager::Awake() {
    if (!ApplicationManager::isInitialized()) {
        ApplicationManager::LoadScene(Scene::InitScene);
        return;
    }
    // Not reached on the way back to the start-up scene, so IsRegistered stays false there.
    m_registered = true;
    ApplicationManager::SetCurrentSceneManager(this);
    // The UI manager is told about this scene here and not in SetUIManager, so it has to be set
    // before Awake.
    if (UI::AUIManager* ui = m_UIManager.Get()) {
        ui->SetSceneManager(this);
    }
}

void ASceneManager::OpenAdCurtain() {
    if (UI::AUIManager* ui = m_UIManager.Get()) {
        ui->OpenProcessingPopup(kLoadingAdMessage);
    }
    GetTime().SetTimeScale(0.0f);
    Sounds::Player().PauseAllSounds();
}

void ASceneManager::CloseAdCurtain(Engine::Handle<ASceneManager> manager) {
    // Without a live manager just the popup step is skipped; time and sound belong to the engine
    // and the sound player and are restored regardless.
    if (ASceneManager* live = manager.Get()) {
        if (UI::AUIManager* ui = live->m_UIManager.Get()) {
            ui->CloseProcessingPopup();
        }
    }
    if (Engine::Engine* engine = Engine::Engine::TryCurrent()) {
        // Sets a fixed 1 and not the scale from before the ad, so a slowed game comes back at full
        // speed.
        engine->GetTime().SetTimeScale(1.0f);
    }
    Sounds::Player().ResumeAllSounds();
}

bool ASceneManager::ShowInterstitial(std::string_view _placement) {
    if (!ApplicationManager::CanWatchInterstitial(_placement)) {
        return false;
    }
    // Opened before the request, so that an agent answering within the call finds a curtain to
    // close.
    OpenAdCurtain();
    ApplicationManager::adsAgent()->ShowInterstitial(
        _placement,
        [self = Engine::Handle<ASceneManager>(this)](InterstitialEvent) { CloseAdCurtain(self); });
    return true;
}

bool ASceneManager::ShowRewardedVideo(RewardedVideoCallback _adEvent, std::string_view _placement) {
    // One callback is held at a time, so a new request replaces the one before it, even if the new
    // request is then refused.
    m_rewardedAdCallback = std::move(_adEvent);
    // Raised before the availability check, so listeners hear of refused requests too.
    AAdsAgent::onAdAsked.Raise(std::string(_placement));
    if (!ApplicationManager::CanWatchRewardedVideo(_placement)) {
        return false;
    }
    OpenAdCurtain();
    ApplicationManager::adsAgent()->ShowRewardedVideo(
        _placement, [self = Engine::Handle<ASceneManager>(this)](RewardedVideoEvent event) {
            // Closed first, so the reward callback runs with time and sound already restored.
            CloseAdCurtain(self);
            ASceneManager* live = self.Get();
            if (live == nullptr) {
                return;
            }
            // Forgotten before the call, so a callback that asks for another video keeps its own.
            RewardedVideoCallback callback = std::move(live->m_rewardedAdCallback);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly.
            live->m_rewardedAdCallback = nullptr;
            if (callback) {
                callback(event);
            }
        });
    return true;
}

void ASceneManager::ShowBanner() {
    if (ApplicationManager::ShouldShowBannerAd()) {
        if (AAdsAgent* agent = ApplicationManager::adsAgent()) {
            agent->ShowBanner();
        }
    }
}

// Unlike ShowBanner this does not ask the ad switches, so a banner can still be hidden after they
// are turned off.
void ASceneManager::HideBanner() {
    if (AAdsAgent* agent = ApplicationManager::adsAgent()) {
        agent->HideBanner();
    }
}

void ASceneManager::CloseActivePopup(bool _force) {
    if (UI::AUIManager* ui = m_UIManager.Get()) {
        ui->CloseActivePopup(_force);
    }
}

} // namespace Tovel
