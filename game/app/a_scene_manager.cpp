#include "game/app/a_scene_manager.h"

#include "game/ads/a_ads_agent.h"
#include "game/app/application_manager.h"

namespace Tovel {

std::string_view ASceneManager::SceneName(Scene scene) {
    return scene == Scene::InitScene ? "InitScene" : "MainScene";
}

void ASceneManager::Awake() {
    if (!ApplicationManager::isInitialized()) {
        ApplicationManager::LoadScene(Scene::InitScene);
        return;
    }
    ApplicationManager::SetCurrentSceneManager(this);
}

void ASceneManager::ShowBanner() {
    if (ApplicationManager::ShouldShowBannerAd()) {
        if (AAdsAgent* agent = ApplicationManager::adsAgent()) {
            agent->ShowBanner();
        }
    }
}

void ASceneManager::HideBanner() {
    if (AAdsAgent* agent = ApplicationManager::adsAgent()) {
        agent->HideBanner();
    }
}

} // namespace Tovel
