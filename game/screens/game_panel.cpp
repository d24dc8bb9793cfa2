/*
 * Keeps the main scene's gauges current and turns game events into popups, panels and interstitial
 * requests. Awake runs the functions named in awakeFunctions through the call registry, then
 * connects the level and gauge events; AwakeVok adds the buttons and the gameplay events. Handlers
 * that last as long as the panel sit in one connection list, while the upgrade popup's hide
 * handler has its own connection, made at each opening. Screens are opened through the UI manager,
 * and either the manager or the screen it returns may be null.
 */
#include "game/screens/game_panel.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "game/ads/a_world_ad_behaviour.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/app/main_scene_manager.h"
#include "game/characters/character.h"
#include "game/data/game_assets.h"
#include "game/economy/money_top_canvas.h"
#include "game/screens/ad_popup.h"
#include "game/screens/buff_ui_manager.h"
#include "game/screens/item_unlock_popup.h"
#include "game/screens/main_scene_ui_manager.h"
#include "game/screens/offline_earning_popup.h"
#include "game/screens/settings_panel.h"
#include "game/screens/shop_panel.h"
#include "game/screens/upgrade_popup.h"
#include "game/ui/ui_tweens.h"
#include "game/world/interact_area.h"
#include "game/world/interact_behaviour.h"
#include "game/world/level.h"
#include "game/world/player_afk.h"
#include "game/world/trade_behaviour.h"
#include "game/world/water_source.h"
#include "game/world/world_feedback.h"
#include "game/world/world_offline_earning_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Tovel {

const Engine::CallRegistry<GamePanel>& GamePanel::GetCallRegistry() {
    // Built once, on the first call, and shared by all panels. The keys are the strings the
    // authored function lists use, so renaming one here means changing those lists too.
    static const Engine::CallRegistry<GamePanel> registry =
        Engine::CallRegistry<GamePanel>()
            .Register("AwakeVok", &GamePanel::AwakeVok)
            .Register("OnEnableVok", &GamePanel::OnEnableVok)
            .Register("Init", &GamePanel::Init);
    return registry;
}

MainSceneUIManager* GamePanel::UIManager() const {
    // Null when there is no manager or it is of another type, so callers test the result before
    // use.
    return dynamic_cast<MainSceneUIManager*>(UI::AUIPanel::UIManager());
}

void GamePanel::Awake() {
    UI::AUIPanel::Awake();
    // The buttons and gameplay events are wired only if the authored list keeps the name AwakeVok,
    // which it holds by default.
    Engine::CallReflectionFunctions(*this, awakeFunctions);
    m_connections += GameManager::onLevelLoaded.Connect([this] { OnLevelLoaded(); });
    m_connections += WaterSource::onWaterAmountUpdated.Connect(
        [this](float current, float max) { UpdateWaterGaugeFill(current, max); });
    m_connections +=
        Level::onCompletionChange.Connect([this](float fill) { UpdateBloomPlantGauge(fill); });
}

void GamePanel::ResetToHiddenValue() {
    UI::AUIPanel::ResetToHiddenValue();
    Engine::CallReflectionFunctions(*this, resetToHiddenValueFunctions);
}

void GamePanel::OnEnable() {
    UI::AUIPanel::OnEnable();
    Engine::CallReflectionFunctions(*this, onEnableFunctions);
}

void GamePanel::OnDestroy() {
    // The tween drives a gauge image, and the handlers capture this while the events they listen
    // to are static and outlive the panel. Left connected, a later event would call into a
    // destroyed object.
    m_fillTween.Kill();
    m_connections.Clear();
    m_upgradePopupShouldHide.Disconnect();
}

void GamePanel::AwakeVok() {
    if (UI::PushButton* settings = m_settingsBtn.Get()) {
        m_connections += settings->onClick.Connect([this] { OnClickSettingsBtn(); });
    }
    if (UI::PushButton* shop = m_shopBtn.Get()) {
        m_connections += shop->onClick.Connect([this] { OnClickShopBtn(); });
    }
    // These events belong to classes, not instances, so the panel hears them from any pad, trade
    // spot or collectible without holding a reference to it.
    m_connections += InteractArea::onUpgradePopupShouldShow.Connect(
        [this](const std::vector<const UpgradeAsset*>& list) { OpenUpgradePopup(list); });
    m_connections += UpgradePopup::onUpgradePopupClosed.Connect(
        [this](bool upgradeDone) { ShowInterstitialAfterUpgrade(upgradeDone); });
    m_connections += PlayerAFK::onPlayerStartAFK.Connect([this] { ShowInterstitialAfterAFK(); });
    m_connections +=
        TradeBehaviour::onPlayerStopTrade.Connect([this] { ShowInterstitialAfterTrade(); });
    m_connections += AWorldAdBehaviour::onAdEventTriggered.Connect(
        [this](IAdEvent& adEvent) { ShowAdPopup(adEvent); });
    m_connections += CollectibleInteractEvent::onCollectibleInteract.Connect(
        [this](const HiddenCollectible& collectible) { GrantCollectible(collectible); });
}

void GamePanel::ShowAdPopup(IAdEvent& adEvent) {
    UI::AUIManager* ui = UIManager();
    if (ui == nullptr) {
        return;
    }
    ui->CloseActivePopup(true);
    if (AdPopup* popup = ui->OpenPopup<AdPopup>(0.0f, false)) {
        popup->SetCanClick(true);
        popup->SetAdEvent(adEvent);
    }
}

void GamePanel::GrantCollectible(const HiddenCollectible& collectible) {
    // What amount means depends on the type: a sum of currency for Soft, the number of a
    // CollectibleType for Achievement, and nothing for Loot.
    switch (collectible.type) {
    case HiddenCollectible::Type::Soft:
        ApplicationManager::AddCurrency("Soft", collectible.amount,
                                        FeedbackFlags::Haptic | FeedbackFlags::Sound);
        break;
    case HiddenCollectible::Type::Loot:
        GrantLoot();
        break;
    case HiddenCollectible::Type::Achievement:
        ClaimAchievement(collectible.amount);
        break;
    }
}

void GamePanel::ClaimAchievement(std::uint64_t type) {
    const auto& achievements = ApplicationManager::assets().collectibleAchievementAssetDictionary;
    // The type arrives as a plain integer, so its range is tested before the cast to the enum. A
    // number above MIAMI skips the lookup and ends in the same warning as a missing or null entry.
    const auto found = type <= static_cast<std::uint64_t>(CollectibleType::MIAMI)
                           ? achievements.find(static_cast<CollectibleType>(type))
                           : achievements.end();
    if (found == achievements.end() || found->second == nullptr) {
        Engine::Log::Warning("GamePanel - no collectible achievement of type " +
                             std::to_string(type));
        return;
    }
    UI::AUIManager* ui = UI::AUIPanel::UIManager();
    if (ItemUnlockPopup* card =
            ui != nullptr ? ui->OpenPopup<ItemUnlockPopup>(0.0f, false) : nullptr) {
        card->Init(found->second->description, {}, {});
    }
}

// Collects the usable, still locked content of all types into one list and draws from that, so a
// type with more locked items takes up more of the draw. When nothing is left to unlock, the
// player gets nothing and no card opens.
void GamePanel::GrantLoot() {
    GameDatas& datas = ApplicationManager::datas();
    std::vector<const UnlockableContent*> locked;
    for (const auto& type : kUnlockableContentTypeNames) {
        for (const auto& content : datas.GetUnlockableContentArray(type.value)) {
            if (content->usable && !datas.IsContentUnlocked(*content)) {
                locked.push_back(content.get());
            }
        }
    }
    if (locked.empty()) {
        return;
    }
    // The list size is passed as the upper bound, so this relies on Range leaving that bound out:
    // with 3 entries the index has to be 0, 1 or 2.
    const UnlockableContent& content = *locked[static_cast<std::size_t>(
        GetEngine().GetRandom().Range(0, static_cast<int>(locked.size())))];
    // The unlock comes before the card, so a missing UI manager costs the player only the card and
    // not the content. A failed unlock shows no card.
    if (!datas.UnlockContent(content)) {
        return;
    }
    UI::AUIManager* ui = UI::AUIPanel::UIManager();
    if (ItemUnlockPopup* card =
            ui != nullptr ? ui->OpenPopup<ItemUnlockPopup>(0.0f, false) : nullptr) {
        card->Init(content, {});
    }
}

void GamePanel::OnEnableVok() {
    UI::AUIManager* ui = UI::AUIPanel::UIManager();
    // The settings read below come from the config, so an enable that happens before it is
    // initialized changes neither the top canvas nor the buffs.
    if (ui == nullptr || !GameConfig::IsInitialized()) {
        return;
    }
    if (ApplicationManager::config().ui.showCurrencyTopCanvas) {
        ui->ShowTopCanvas<MoneyTopCanvas>();
    } else {
        ui->HideTopCanvas<MoneyTopCanvas>();
    }
    if (BuffUIManager* buffs = m_buffUIManager.Get()) {
        buffs->RefreshAllBuffAvailability();
    }
}

void GamePanel::OnLevelLoaded() {
    // Only the first level load seen by this panel makes the offer; later ones come from
    // OnApplicationPause when the game resumes.
    if (!m_offlineEarningChecked) {
        m_offlineEarningChecked = true;
        ShowOfflineEarning();
    }
    const Level* level = Level::current();
    // The ratio scales the gauge length: at 0.5 the marker sits 150 units along x.
    if (Engine::RectTransform* marker = m_completionMarkerImage.Get(); marker && level) {
        // From the gauge's left end, where the marker is anchored.
        marker->SetAnchoredPosition(
            {level->completionRatioToNextWorld * CompletionGaugeLength, 0.0f});
    }
}

void GamePanel::UpdateWaterGaugeFill(float currentWater, float maxWater) {
    if (Engine::Label* text = m_waterGaugeText.Get()) {
        // The casts drop the fraction while the gauge keeps it: 9.7 of 20 reads "9 / 20" but fills
        // 0.485.
        text->SetText(std::to_string(static_cast<std::int32_t>(currentWater)) + " / " +
                      std::to_string(static_cast<std::int32_t>(maxWater)));
    }
    const float ratio = currentWater / maxWater;
    if (Engine::UiImage* gauge = m_waterGaugeImage.Get()) {
        gauge->SetFillAmount(ratio);
    }
    if (Engine::GameObject* outOfWater = m_outOfWaterText.Get()) {
        // Empty means a ratio of exactly 0. With 0.4 of 20 the text already reads "0 / 20", yet
        // the ratio is 0.02 and the warning stays off.
        outOfWater->SetActive(ratio == 0.0f);
    }
    // Not limited to the moment the reserve runs dry: each update that reports it empty spawns the
    // feedback again, as long as there is a player to place it at.
    if (ratio == 0.0f) {
        if (const Character* player = GameManager::player()) {
            WorldFeedback::Spawn(WorldFeedback::Kind::OutOfWater,
                                 player->GetGameObject().GetTransform().GetPosition(), 0);
        }
    }
}

void GamePanel::UpdateBloomPlantGauge(float fill) {
    // Completion can change again before the last fill has finished. Without this, the old tween
    // and the new one would both drive the same image.
    m_fillTween.Kill();
    if (Engine::UiImage* gauge = m_completionGaugeImage.Get()) {
        m_fillTween = UI::TweenFill(*gauge, fill, CompletionFillDuration);
    }
}

void GamePanel::OnClickShopBtn() {
    MainSceneUIManager* ui = UIManager();
    if (ui == nullptr) {
        return;
    }
    ui->CloseActivePopup(false);
    ui->OpenPanel<ShopPanel>(0.0f, false, true, false, false, true);
}

void GamePanel::OnClickSettingsBtn() {
    MainSceneUIManager* ui = UIManager();
    if (ui == nullptr) {
        return;
    }
    ui->CloseActivePopup(false);
    if (SettingsPanel* settings =
            ui->OpenPanel<SettingsPanel>(0.0f, false, true, true, false, true)) {
        settings->Init();
    }
}

void GamePanel::OpenUpgradePopup(const std::vector<const UpgradeAsset*>& upgradeList) {
    MainSceneUIManager* ui = UIManager();
    // The flag follows the pad, not the popup. If the popup is closed in some other way, the flag
    // stays set until the hide event arrives, so further show events in between do not open it
    // again.
    if (m_upgradePopupShowed || ui == nullptr) {
        return;
    }
    m_upgradePopupShouldHide =
        InteractArea::onUpgradePopupShouldHide.Connect([this] { HideUpgradePopup(); });
    if (UpgradePopup* popup = ui->OpenPopup<UpgradePopup>(0.0f, false)) {
        popup->Init(upgradeList);
    }
    // Set whether or not OpenPopup returned a popup, so that the hide event still gets as far as
    // ClosePopup.
    m_upgradePopupShowed = true;
}

void GamePanel::HideUpgradePopup() {
    MainSceneUIManager* ui = UIManager();
    if (!m_upgradePopupShowed || ui == nullptr) {
        return;
    }
    m_upgradePopupShouldHide.Disconnect();
    // Also drops the popup from the queue when another popup kept it waiting: the player has
    // left the pad.
    ui->ClosePopup<UpgradePopup>(0.0f, false);
    m_upgradePopupShowed = false;
}

void GamePanel::OnApplicationPause(bool paused) {
    if (!paused) {
        ShowOfflineEarning();
    }
}

void GamePanel::ShowOfflineEarning() {
    MainSceneUIManager* ui = UIManager();
    if (ui == nullptr || !WorldOfflineEarningManager::HasOfflineEarningToClaim()) {
        return;
    }
    OfflineEarningPopup* card = ui->GetPopup<OfflineEarningPopup>();
    const std::vector<UI::AUIPopup*> queued = ui->QueuedPopups();
    // A card already on screen or waiting in the queue is left as it is; going on would open it
    // again and replace its value and its onClosed.
    if (card == nullptr || card->GetGameObject().IsActiveSelf() ||
        std::ranges::find(queued, card) != queued.end()) {
        return;
    }
    // Until it is claimed, leaving the game keeps the time away as it is.
    ApplicationManager::s.oeNeedToBeClaimed = true;
    ui->OpenPopup(*card, 0.0f, false);
    card->SetValue(WorldOfflineEarningManager::PendingOfflineEarning());
    // Either object may be gone when the card closes, so both are held by handle. Without the card
    // nothing is claimed; without the panel the claim still goes through and only the notice is
    // left out.
    card->onClosed = [self = Engine::Handle<GamePanel>(this), card = Engine::Handle(card)] {
        // Closing the card with neither the coins collected nor a video rewarded skips the claim
        // altogether.
        if (!card || (!card->hasCollectCoins() && !card->rewardedVideoRewarded())) {
            return;
        }
        const std::uint64_t paid =
            WorldOfflineEarningManager::ClaimOfflineEarning(card->rewardedVideoRewarded());
        GamePanel* panel = self.Get();
        if (panel == nullptr || panel->UIManager() == nullptr || paid == 0) {
            return;
        }
        if (auto* notice =
                panel->UIManager()->OpenPopup<OfflineEarningNotificationPopup>(0.0f, false)) {
            notice->SetPaid(paid);
        }
    };
}

void GamePanel::ShowInterstitial(std::string_view placement) {
    if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
        scene->ShowInterstitial(placement);
    }
}

void GamePanel::ShowInterstitialAfterUpgrade(bool upgradeDone) {
    const AdsSettings& ads = ApplicationManager::config().ads;
    // With needToUpgradeToShowInterstitial set, a visit without an upgrade shows nothing; with it
    // clear, closing the popup is enough. In both cases useUpgradeInterstitial has to be on.
    if ((!ads.needToUpgradeToShowInterstitial || upgradeDone) && ads.useUpgradeInterstitial) {
        ShowInterstitial(UpgradeInterstitialPlacement);
    }
}

void GamePanel::ShowInterstitialAfterTrade() {
    if (ApplicationManager::config().ads.useInterstitialAfterTrade) {
        ShowInterstitial(TradeInterstitialPlacement);
    }
}

void GamePanel::ShowInterstitialAfterAFK() {
    if (ApplicationManager::config().ads.useAFKInterstitial) {
        ShowInterstitial(AFKInterstitialPlacement);
    }
}

} // namespace Tovel
