#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/call_registry.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/push_button.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

class BuffUIManager;
class IAdEvent;
struct HiddenCollectible;
class MainSceneUIManager;
class UpgradeAsset;

// The heads-up panel over the world, the main scene's root panel: the water reserve and the
// world's completion, the settings button, and the hub that turns gameplay events into screens
// (the upgrade popup at an upgrade pad; interstitials after an upgrade visit, a trade and an
// idle spell, each where the ad settings allow it).
class GamePanel final : public UI::AUIPanel {
public:
    // The gauge's length in canvas units, along which the completion marker is placed.
    static constexpr float CompletionGaugeLength = 300.0f;
    static constexpr float CompletionFillDuration = 0.4f;
    static constexpr std::string_view UpgradeInterstitialPlacement = "I_after_upgrade";
    static constexpr std::string_view TradeInterstitialPlacement = "I_after_trade";
    static constexpr std::string_view AFKInterstitialPlacement = "I_after_afk";

    // ---- Authored ----
    Engine::Handle<Engine::CanvasGroup> m_gamePanelGroup;
    // The panel's own operations called at creation, at reset and when enabled.
    std::vector<std::string> awakeFunctions{"AwakeVok"};
    std::vector<std::string> resetToHiddenValueFunctions;
    std::vector<std::string> onEnableFunctions{"OnEnableVok"};
    Engine::Handle<Engine::Label> m_waterGaugeText;
    Engine::Handle<Engine::UiImage> m_waterGaugeImage;
    Engine::Handle<Engine::UiImage> m_completionGaugeImage;
    Engine::Handle<Engine::RectTransform> m_completionMarkerImage;
    Engine::Handle<Engine::GameObject> m_outOfWaterText;
    Engine::Handle<UI::PushButton> m_settingsBtn;
    Engine::Handle<UI::PushButton> m_shopBtn;
    Engine::Handle<BuffUIManager> m_buffUIManager;

    static const Engine::CallRegistry<GamePanel>& GetCallRegistry();

    MainSceneUIManager* UIManager() const;
    bool upgradePopupShowed() const { return m_upgradePopupShowed; }

    void Init() {}
    void AwakeVok();
    void OnEnableVok();
    void OnLevelLoaded();
    void UpdateWaterGaugeFill(float currentWater, float maxWater);
    void UpdateBloomPlantGauge(float fill);
    void OnClickSettingsBtn();
    // The shop replaces the game panel; the back action brings the game panel back.
    void OnClickShopBtn();
    void OpenUpgradePopup(const std::vector<const UpgradeAsset*>& upgradeList);
    void HideUpgradePopup();
    void ShowInterstitialAfterUpgrade(bool upgradeDone);
    void ShowInterstitialAfterTrade();
    void ShowInterstitialAfterAFK();
    // A world offer was walked into: its popup replaces whatever popup was open.
    void ShowAdPopup(IAdEvent& adEvent);
    // Offers what the time away earned, once per launch and per return to the game; pays once
    // the card is closed through one of its buttons, then tells what was paid.
    void ShowOfflineEarning();
    // What a picked-up collectible gives the player.
    void GrantCollectible(const HiddenCollectible& collectible);
    // Unlocks a random content not owned yet and shows it on the item-unlock card.
    void GrantLoot();
    // Shows the collectible achievement whose type the amount names on the item-unlock card.
    void ClaimAchievement(std::uint64_t type);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void ResetToHiddenValue() override;

private:
    static void ShowInterstitial(std::string_view placement);

    Engine::Tween m_fillTween;
    bool m_upgradePopupShowed = false;
    bool m_offlineEarningChecked = false;
    Engine::ConnectionList m_connections;
    Engine::Connection m_upgradePopupShouldHide;
};

} // namespace Tovel
