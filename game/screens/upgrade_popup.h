#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "game/ads/a_ads_agent.h"
#include "game/screens/main_scene_ui_manager.h"
#include "game/ui/a_closable_popup.h"
#include "game/ui/push_button.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

class UpgradeAsset;

// One segment of an upgrade gauge: its colour when filled, an outline only then.
class UpgradeGaugePart final : public Engine::Component {
public:
    Engine::Color m_emptyColor{0.78f, 0.79f, 0.76f, 1.0f};
    Engine::Handle<Engine::UiImage> m_img;
    Engine::Handle<Engine::UiImage> m_outlineImage;

    void SetFilled(bool filled, Engine::Color filledColor);
    bool IsFilled() const { return m_filled; }

private:
    bool m_filled = false;
};

// The segmented gauge of an upgrade row: one segment per level of a group of five.
class ProgressBar final : public Engine::Component {
public:
    // The template of one segment (an UpgradeGaugePart at its root).
    Engine::Template m_progressImgTemplate;
    std::vector<Engine::Handle<UpgradeGaugePart>> m_progressGaugePart;
    // Played on a purchase; may be empty.
    Engine::Handle<Engine::ParticleSystemComponent> m_fx;

    // Shows `maxProgress` segments, the first `progress` filled; a purchase punches the filled
    // ones and plays the effect.
    void SetProgress(std::int32_t progress, std::int32_t maxProgress,
                     const UpgradeAsset& upgradeAsset, bool onUpgrade);
    // The segments shown and, of them, the filled ones.
    std::int32_t ShownCount() const;
    std::int32_t FilledCount() const;
};

// One row of the upgrade popup: the upgrade's name, icon and colour, its value now and after the
// next level, its gauge, and the button that buys the next level, with money or, when the money
// is short and ads are on, with a rewarded video.
class ProgressBarUpgrader final : public Engine::Component {
public:
    static constexpr std::string_view RewardedPlacementPrefix = "RV_UpgradePopup_GameUpgrade";
    // Raised when the row wants its upgrade applied.
    static inline Engine::Event<const UpgradeAsset&> onUpgradeRequested;

    // ---- Authored ----
    Engine::Handle<UI::PushButton> m_rvUpgradeButton;
    Engine::Handle<UI::PushButton> m_moneyUpgradeButton;
    Engine::Handle<Engine::Label> m_upgradeName;
    Engine::Handle<Engine::Label> m_baseStat;
    Engine::Handle<Engine::Label> m_newStat;
    Engine::Handle<ProgressBar> m_progressBar;
    Engine::Handle<Engine::UiImage> m_upgradeBackgroundImage;
    Engine::Handle<Engine::UiImage> m_upgradeImage;
    Engine::Handle<Engine::UiImage> m_outlineUpgradeImage;
    // Enabled only while levels are left.
    std::vector<Engine::Handle<Engine::GameObject>> m_componentsToDisable;
    Engine::Handle<Engine::GameObject> m_blockClickGO;

    void SetUIManager(MainSceneUIManager* manager) { m_UIManager = manager; }

    bool UpgradeLeft() const { return m_upgradeLeft; }
    void SetUpgradeLeft(bool upgradeLeft);
    std::uint64_t UpgradePrice() const { return m_upgradePrice; }
    void SetUpgradePrice(std::uint64_t price);
    bool CanClick() const;
    void SetCanClick(bool canClick);
    const UpgradeAsset* upgradeAsset() const { return m_upgradeAsset; }
    std::int32_t upgradeLevel() const { return m_upgradeLevel; }

    void InitGameUpgrade(const UpgradeAsset& asset);
    void Reset();
    void ComputeLevel();
    void SetupUpgradeLevel();
    void RefreshButtonStatus();
    void Upgrade();
    void OnClickMoneyUpgradeBtn();
    void OnClickRVUpgradeBtn();
    void GameUpgradeRV(RewardedVideoEvent adEvent);
    void OnCurrencyChanged(const std::string& type, std::uint64_t value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Handle<MainSceneUIManager> m_UIManager;
    const UpgradeAsset* m_upgradeAsset = nullptr;
    bool m_upgradeLeft = false;
    bool m_isUpgrading = false;
    std::uint64_t m_upgradePrice = 0;
    std::int32_t m_upgradeLevel = 0;
    std::int32_t m_currentLevelProgress = 0;
    std::int32_t m_currentLevelThreshold = 0;
    Engine::ConnectionList m_clicks;
    Engine::Connection m_currencyChange;
};

// The upgrade pad's popup: one row per upgrade the pad sells. It reports, as it closes, whether
// anything was bought during this opening.
class UpgradePopup final : public UI::AClosablePopup {
public:
    static constexpr float CompletedGroupRefreshDelay = 0.3f;
    static inline Engine::Event<> onUpgradePopupOpened;
    static inline Engine::Event<bool> onUpgradePopupClosed;

    // ---- Authored ----
    Engine::Handle<Engine::Label> m_upgradeTitleText;
    std::vector<Engine::Handle<ProgressBarUpgrader>> m_gameUpgrades;
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;

    // Shows the list's upgrades, one per row; an upgrade beyond the rows is left out.
    void Init(const std::vector<const UpgradeAsset*>& upgradeAssets);
    void RefreshProgress();
    void DoUpgrade(const UpgradeAsset& upgradeAsset);
    void ResetGameUpgrades();

    bool isInit() const { return m_isInit; }
    bool upgradeMade() const { return m_upgradeMade; }
    const std::vector<const UpgradeAsset*>& upgradeAssets() const { return m_upgradeAssets; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Engine::Routine ShowPopupCR(float delay, bool instant) override;
    Engine::Routine HidePopupCR(float delay, bool instant) override;

private:
    Engine::Routine DelayedRefresh();

    std::vector<const UpgradeAsset*> m_upgradeAssets;
    bool m_upgradeMade = false;
    bool m_isInit = false;
    Engine::Sequence m_tweenSequence;
    Engine::RoutineHandle m_delayedRefresh;
    Engine::Connection m_upgradeRequested;
};

} // namespace Tovel
