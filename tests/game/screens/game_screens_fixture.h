#pragma once

#include "game/ads/a_ads_agent.h"
#include "game/app/game_interface.h"
#include "game/app/main_scene_manager.h"
#include "game/data/currency_asset.h"
#include "game/data/upgrade_asset.h"
#include "game/screens/game_panel.h"
#include "game/screens/main_scene_ui_manager.h"
#include "game/screens/upgrade_popup.h"
#include "game/world/interact_area.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scripted_ad_agent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovel::Testing {

// The main scene's real interface over a booted application manager with ads on (and every
// interstitial the game panel may ask for switched on), its game panel open.
class GameScreensFixture : public GameFixture {
protected:
    // `beforeScreens` runs on the booted data, before the interface is built (a save as it
    // would have been read at start).
    explicit GameScreensFixture(const std::function<void()>& beforeScreens = {}) {
        agent = &GetEngine().CreateGameObject("Ads").AddComponent<ScriptedAdAgent>();
        CreateApplicationManager(
            [](GameConfig& c) {
                c.application.enableAds = true;
                c.ads.useInterstitial = true;
                c.ads.useUpgradeInterstitial = true;
                c.ads.needToUpgradeToShowInterstitial = true;
                c.ads.useInterstitialAfterTrade = true;
                c.ads.useAFKInterstitial = true;
            },
            agent);
        Boot();
        if (beforeScreens) {
            beforeScreens();
        }
        const GameInterface built = BuildGameInterface(GetEngine().GetActiveScene());
        Engine::GameObject& object = GetEngine().CreateGameObject("MainSceneManager");
        object.SetActive(false);
        sceneManager = &object.AddComponent<MainSceneManager>();
        sceneManager->SetUIManager(built.ui);
        sceneManager->SetPanelToOpen(built.firstPanel);
        object.SetActive(true);
        ui = dynamic_cast<MainSceneUIManager*>(built.ui);
        panel = dynamic_cast<GamePanel*>(built.firstPanel);
        popup = ui->GetPopup<UpgradePopup>();
        Advance(0.5);
    }

    // An upgrade of the test's own, priced in Soft unless told: 100, then 200, 300... (linear).
    const UpgradeAsset& MakeUpgrade(const std::string& name, std::uint64_t firstPrice = 100,
                                    std::int32_t maxLevel = -1,
                                    const std::string& currency = "Soft") {
        auto upgrade = std::make_unique<UpgradeAsset>();
        upgrade->name = name;
        upgrade->upgradeDisplayName = name;
        upgrade->upgradeCurrencyAsset = ApplicationManager::assets().GetCurrencyAsset(currency);
        upgrade->firstUpgradePrice = firstPrice;
        upgrade->maxUpgradeLevel = maxLevel;
        upgrade->upgradeBaseValue = 10.0f;
        m_upgrades.push_back(std::move(upgrade));
        return *m_upgrades.back();
    }
    void SetLevel(const UpgradeAsset& upgrade, std::int32_t level) {
        while (ApplicationManager::datas().GetUpgradeLevel(upgrade.name) < level) {
            ApplicationManager::datas().IncreaseUpgradeLevel(upgrade.name);
        }
    }
    static std::uint64_t Soft() { return ApplicationManager::datas().GetCurrencyValue("Soft"); }
    static void SetSoft(std::uint64_t amount) {
        ApplicationManager::SetCurrency("Soft", amount, FeedbackFlags::None);
    }

    // The pad asks for the popup and the popup has finished showing.
    void OpenAtPad(const std::vector<const UpgradeAsset*>& upgrades) {
        InteractArea::onUpgradePopupShouldShow.Raise(upgrades);
        Advance(0.6);
    }
    ProgressBarUpgrader& Row(std::size_t index) { return *popup->m_gameUpgrades.at(index).Get(); }
    static bool Active(const Engine::Component* component) {
        return component != nullptr && component->GetGameObject().IsActiveSelf();
    }

    ScriptedAdAgent* agent = nullptr;
    MainSceneManager* sceneManager = nullptr;
    MainSceneUIManager* ui = nullptr;
    GamePanel* panel = nullptr;
    UpgradePopup* popup = nullptr;

private:
    std::vector<std::unique_ptr<UpgradeAsset>> m_upgrades;
};

} // namespace Tovel::Testing
