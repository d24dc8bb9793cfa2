/*
 * Shows a list of upgrades, takes payment in currency or by a rewarded video, and redraws the
 * levels afterwards. Init hands one asset to each row, and a row works out its level first and
 * then its bar, price and buttons. A paid click raises a shared event that the popup answers by
 * writing the upgrade into the game data and refreshing the rows, at once or after a pause when a
 * group of levels is completed. Clicks are held back by blocker objects while something is
 * pending. The show routine waits for Init, which is needed again after each disable.
 */
#include "game/screens/upgrade_popup.h"

#include "engine/core/engine.h"
#include "engine/particles/particle_system_component.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/audio/sound_player.h"
#include "game/camera/camera_manager.h"
#include "game/data/currency_asset.h"
#include "game/data/upgrade_asset.h"
#include "game/screens/main_scene_ui_manager.h"
#include "game/ui/icon_library.h"
#include "game/ui/ui_tweens.h"
#include "game/util/math_helper.h"

#include <algorithm>
#include <cctype>

namespace Tovel {

namespace {

std::string UpperCase(std::string text) {
    // The character is taken as unsigned because toupper is undefined for negative values, which
    // plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string PriceText(std::uint64_t price) {
    return MathHelper::ConvertToEngineeringNotation(price, 3, 3);
}

void SetActive(const Engine::Handle<UI::PushButton>& button, bool active) {
    if (UI::PushButton* live = button.Get()) {
        live->GetGameObject().SetActive(active);
    }
}

} // namespace

// ---- UpgradeGaugePart ----

void UpgradeGaugePart::SetFilled(bool filled, Engine::Color filledColor) {
    // The state is stored apart from the images, so FilledCount stays right even when a segment
    // has no live image.
    m_filled = filled;
    if (Engine::UiImage* outline = m_outlineImage.Get()) {
        outline->SetEnabled(filled);
    }
    if (Engine::UiImage* image = m_img.Get()) {
        image->SetColor(filled ? filledColor : m_emptyColor);
    }
}

// ---- ProgressBar ----

void ProgressBar::SetProgress(std::int32_t progress, std::int32_t maxProgress,
                              const UpgradeAsset& upgradeAsset, bool onUpgrade) {
    // A negative maximum becomes 0 before the cast; cast directly, it would turn into a huge count
    // and the loop below would keep creating segments.
    const auto wanted = static_cast<std::size_t>(std::max(maxProgress, 0));
    // Segments are only added and later reused. Going from 10 to 6 hides four of them, and going
    // back to 10 creates nothing.
    while (m_progressGaugePart.size() < wanted) {
        Engine::GameObject& segment =
            GetEngine().Instantiate(m_progressImgTemplate, &GetGameObject());
        m_progressGaugePart.emplace_back(segment.GetComponent<UpgradeGaugePart>());
    }
    for (std::size_t i = 0; i < m_progressGaugePart.size(); ++i) {
        if (UpgradeGaugePart* part = m_progressGaugePart[i].Get()) {
            part->GetGameObject().SetActive(i < wanted);
            // Every segment is emptied first, so a bar that starts a new group keeps no fill from
            // the last one.
            part->SetFilled(false, upgradeAsset.upgradeColor);
        }
    }
    if (Engine::ParticleSystemComponent* fx = m_fx.Get(); onUpgrade && fx != nullptr) {
        // Stopping first lets the effect start over when upgrades follow each other quickly.
        fx->Stop();
        fx->Play();
    }
    // Clamped at both ends: with 10 wanted, a progress of 12 fills 10 and -1 fills none. This also
    // keeps the index below inside the list.
    const auto filled = std::min(static_cast<std::size_t>(std::max(progress, 0)), wanted);
    for (std::size_t i = 0; i < filled; ++i) {
        UpgradeGaugePart* part = m_progressGaugePart[i].Get();
        if (part == nullptr) {
            continue;
        }
        part->SetFilled(true, upgradeAsset.upgradeColor);
        if (onUpgrade) {
            Engine::Transform& transform = part->GetGameObject().GetTransform();
            // An interrupted punch would leave the segment at an odd scale, and the next one would
            // start from there. The old tween is killed and the scale put back to 1 first.
            Engine::Tweens::KillByTarget(&transform);
            transform.SetLocalScale({1.0f, 1.0f, 1.0f});
            Engine::PunchScale(transform, {0.1f, 0.1f, 0.1f}, 0.4f, 5, 0.6f).BindTo(*part);
        }
    }
}

std::int32_t ProgressBar::ShownCount() const {
    return static_cast<std::int32_t>(
        std::count_if(m_progressGaugePart.begin(), m_progressGaugePart.end(), [](const auto& part) {
            // Tests the segment's own flag, so the count does not depend on whether the bar or the
            // popup above it is hidden.
            return part && part->GetGameObject().IsActiveSelf();
        }));
}

std::int32_t ProgressBar::FilledCount() const {
    return static_cast<std::int32_t>(
        std::count_if(m_progressGaugePart.begin(), m_progressGaugePart.end(), [](const auto& part) {
            return part && part->GetGameObject().IsActiveSelf() && part->IsFilled();
        }));
}

// ---- ProgressBarUpgrader ----

void ProgressBarUpgrader::Awake() {
    if (UI::PushButton* money = m_moneyUpgradeButton.Get()) {
        // Clicks stay connected from Awake to OnDestroy, unlike the currency event, which is
        // followed only while the row is enabled.
        m_clicks += money->onClick.Connect([this] { OnClickMoneyUpgradeBtn(); });
    }
    if (UI::PushButton* video = m_rvUpgradeButton.Get()) {
        m_clicks += video->onClick.Connect([this] { OnClickRVUpgradeBtn(); });
    }
}

void ProgressBarUpgrader::OnEnable() {
    // Changes made while the row is disabled are missed here. The buttons catch up when
    // SetupUpgradeLevel runs, and a money click checks the balance again.
    m_currencyChange = ApplicationManager::onCurrencyChange.Connect(
        [this](const std::string& type, std::uint64_t value) { OnCurrencyChanged(type, value); });
}

void ProgressBarUpgrader::OnDisable() {
    m_currencyChange.Disconnect();
}

void ProgressBarUpgrader::OnDestroy() {
    m_clicks.Clear();
    m_currencyChange.Disconnect();
}

bool ProgressBarUpgrader::CanClick() const {
    const Engine::GameObject* blocker = m_blockClickGO.Get();
    // The blocker object's active flag is the whole state. A row without a blocker can always be
    // clicked, and SetCanClick has no effect on it.
    return blocker == nullptr || !blocker->IsActiveSelf();
}

void ProgressBarUpgrader::SetCanClick(bool canClick) {
    if (Engine::GameObject* blocker = m_blockClickGO.Get()) {
        blocker->SetActive(!canClick);
    }
}

void ProgressBarUpgrader::SetUpgradeLeft(bool upgradeLeft) {
    m_upgradeLeft = upgradeLeft;
    for (const auto& entry : m_componentsToDisable) {
        if (Engine::GameObject* object = entry.Get()) {
            object->SetActive(upgradeLeft);
        }
    }
    // The bar goes away with the other components once the last level is reached.
    if (ProgressBar* bar = m_progressBar.Get()) {
        bar->GetGameObject().SetActive(upgradeLeft);
    }
}

void ProgressBarUpgrader::SetUpgradePrice(std::uint64_t price) {
    // The price is kept as a number besides the text, because the affordability test and the
    // payment both use it.
    m_upgradePrice = price;
    if (UI::PushButton* money = m_moneyUpgradeButton.Get(); money && money->Skin()) {
        money->SetValueText(price == 0 ? "FREE" : PriceText(price));
    }
    if (UI::PushButton* video = m_rvUpgradeButton.Get(); video && video->Skin()) {
        video->SetValueText("FREE\n<size=50%>was " + PriceText(price) + "</size>");
    }
}

void ProgressBarUpgrader::InitGameUpgrade(const UpgradeAsset& asset) {
    m_isUpgrading = false;
    // Only the address is kept, so the asset must outlive its use by this row.
    m_upgradeAsset = &asset;
    if (Engine::Label* next = m_newStat.Get()) {
        next->SetColor(asset.upgradeColor);
    }
    if (Engine::UiImage* background = m_upgradeBackgroundImage.Get()) {
        background->SetColor(asset.upgradeColor);
    }
    if (Engine::UiImage* icon = m_upgradeImage.Get()) {
        UI::ShowIcon(*icon, asset.sprite);
    }
    if (Engine::UiImage* outline = m_outlineUpgradeImage.Get()) {
        UI::ShowIcon(*outline, asset.outlineSprite);
    }
    if (UI::PushButton* money = m_moneyUpgradeButton.Get()) {
        money->SetCurrencyAsset(asset.upgradeCurrencyAsset);
    }
}

void ProgressBarUpgrader::Reset() {
    // Only the numbers are cleared. The asset stays set until InitGameUpgrade replaces it.
    m_upgradeLevel = 0;
    m_currentLevelProgress = 0;
    m_currentLevelThreshold = 0;
}

void ProgressBarUpgrader::ComputeLevel() {
    if (m_upgradeAsset == nullptr) {
        return;
    }
    m_upgradeLevel = m_upgradeAsset->UpgradeLevel(ApplicationManager::datas());
    // A maximum of -1 means no limit. With a maximum of 20, level 19 still has an upgrade left and
    // level 20 has none. SetupUpgradeLevel reads both results, so this must run before it.
    SetUpgradeLeft(m_upgradeLevel < m_upgradeAsset->maxUpgradeLevel ||
                   m_upgradeAsset->maxUpgradeLevel == -1);
}

void ProgressBarUpgrader::SetupUpgradeLevel() {
    if (m_upgradeAsset == nullptr) {
        return;
    }
    const UpgradeAsset& asset = *m_upgradeAsset;
    // Lifts the block that Upgrade put on the row; a refresh is what ends a purchase.
    SetCanClick(true);
    const std::int32_t threshold = UpgradeAsset::upgradeLevelThreshold;
    if (m_upgradeLevel == 0) {
        if (ProgressBar* bar = m_progressBar.Get()) {
            bar->GetGameObject().SetActive(true);
        }
        m_currentLevelProgress = 0;
    } else {
        // With no upgrade left the progress is set to the whole threshold instead of being derived
        // from the level.
        m_currentLevelProgress =
            m_upgradeLeft
                ? UpgradeAsset::GetLeftUpgradeProgressionToThresholdFromUpgradeLevel(m_upgradeLevel)
                : threshold;
    }
    m_currentLevelThreshold = threshold;
    SetUpgradePrice(asset.UpgradePrice(ApplicationManager::datas()));
    if (ProgressBar* bar = m_progressBar.Get()) {
        // The flag is true only for the row just bought, so that row alone plays the effect while
        // the others are redrawn quietly.
        bar->SetProgress(m_currentLevelProgress, m_currentLevelThreshold, asset, m_isUpgrading);
    }
    // Cleared once used; otherwise the next refresh, perhaps caused by another row, would play the
    // effect again.
    m_isUpgrading = false;
    RefreshButtonStatus();
    if (Engine::Label* name = m_upgradeName.Get()) {
        name->SetText(UpperCase(asset.upgradeDisplayName));
    }
    if (Engine::Label* base = m_baseStat.Get()) {
        base->SetText(MathHelper::ConvertToEngineeringNotation(
            asset.GetUpgradeTotalValueFromProgress(m_upgradeLevel), 4, 2));
    }
    if (Engine::Label* next = m_newStat.Get()) {
        next->SetText(MathHelper::ConvertToEngineeringNotation(
            asset.GetUpgradeTotalValueFromProgress(m_upgradeLevel + 1), 4, 2));
    }
}

void ProgressBarUpgrader::RefreshButtonStatus() {
    if (!m_upgradeLeft || m_upgradeAsset == nullptr ||
        m_upgradeAsset->upgradeCurrencyAsset == nullptr) {
        SetActive(m_rvUpgradeButton, false);
        SetActive(m_moneyUpgradeButton, false);
        return;
    }
    // Whole amounts: a float would round a large balance up to the price.
    const bool affordable = ApplicationManager::datas().GetCurrencyValue(
                                m_upgradeAsset->upgradeCurrencyAsset->name) >= m_upgradePrice;
    // At most one of the two buttons shows. At a price of 100, a balance of 100 gives an enabled
    // money button. A balance of 99 gives the video button when ads are enabled, and otherwise a
    // money button that cannot be pressed.
    const bool video = !affordable && ApplicationManager::isAdsEnabled();
    SetActive(m_rvUpgradeButton, video);
    SetActive(m_moneyUpgradeButton, !video);
    if (UI::PushButton* money = m_moneyUpgradeButton.Get()) {
        money->SetInteractable(affordable);
    }
}

void ProgressBarUpgrader::OnCurrencyChanged(const std::string& type, std::uint64_t) {
    // Other currencies cannot change what this row can afford, so their changes are ignored.
    if (m_upgradeAsset != nullptr && m_upgradeAsset->upgradeCurrencyAsset != nullptr &&
        type == m_upgradeAsset->upgradeCurrencyAsset->name) {
        RefreshButtonStatus();
    }
}

void ProgressBarUpgrader::OnClickMoneyUpgradeBtn() {
    if (!CanClick() || !m_upgradeLeft || m_upgradeAsset == nullptr ||
        m_upgradeAsset->upgradeCurrencyAsset == nullptr) {
        return;
    }
    const std::string& currency = m_upgradeAsset->upgradeCurrencyAsset->name;
    // The balance may have dropped since the button was last refreshed.
    if (ApplicationManager::datas().GetCurrencyValue(currency) < m_upgradePrice) {
        RefreshButtonStatus();
        return;
    }
    // Paid before Upgrade, because the event raised there can lead to a refresh that replaces
    // m_upgradePrice with the price of the next level.
    ApplicationManager::RemoveCurrency(currency, m_upgradePrice, FeedbackFlags::None);
    Upgrade();
}

void ProgressBarUpgrader::OnClickRVUpgradeBtn() {
    ASceneManager* scene = ApplicationManager::currentSceneManager();
    if (!CanClick() || m_upgradeAsset == nullptr || scene == nullptr) {
        return;
    }
    // Blocked before the request: an agent may report the video's end inside the call.
    SetCanClick(false);
    // The video may outlast the row, so the callback holds a handle and does nothing when the row
    // is gone.
    const bool requested = scene->ShowRewardedVideo(
        [self = Engine::Handle<ProgressBarUpgrader>(this)](RewardedVideoEvent result) {
            if (ProgressBarUpgrader* row = self.Get()) {
                row->GameUpgradeRV(result);
            }
        },
        std::string(RewardedPlacementPrefix) + m_upgradeAsset->name);
    // A refused request starts no video whose result could lift the block, so it is lifted here.
    if (!requested) {
        SetCanClick(true);
    }
}

void ProgressBarUpgrader::GameUpgradeRV(RewardedVideoEvent adEvent) {
    if (adEvent == RewardedVideoEvent::Rewarded) {
        Upgrade();
    }
    // Runs for every result passed in, so a video that ends without a reward leaves the row
    // usable.
    SetCanClick(true);
}

void ProgressBarUpgrader::Upgrade() {
    if (m_upgradeAsset == nullptr) {
        return;
    }
    SetCanClick(false);
    m_isUpgrading = true;
    // The last step of a group is drawn here, since the popup delays its refresh in that case.
    // With a threshold of 10 and a progress of 9, the bar shows 10 of 10 at once. Clearing the
    // flag keeps the delayed refresh from playing the effect a second time. At a progress of 4 the
    // flag stays set and the refresh draws 5 with the effect.
    if (m_currentLevelProgress + 1 == m_currentLevelThreshold) {
        if (ProgressBar* bar = m_progressBar.Get()) {
            bar->SetProgress(m_currentLevelThreshold, m_currentLevelThreshold, *m_upgradeAsset,
                             true);
        }
        m_isUpgrading = false;
    }
    // Raised last, because the popup may refresh this row inside the call and then reads the flag
    // set above.
    onUpgradeRequested.Raise(*m_upgradeAsset);
}

// ---- UpgradePopup ----

void UpgradePopup::Awake() {
    UI::AClosablePopup::Awake();
    // The cast gives null when the manager is of another class, and the rows are then handed that
    // null.
    auto* manager = dynamic_cast<MainSceneUIManager*>(UIManager());
    for (const auto& entry : m_gameUpgrades) {
        if (ProgressBarUpgrader* row = entry.Get()) {
            row->SetUIManager(manager);
        }
    }
    // The event is shared by all rows, so one connection serves the whole list. The lambda holds a
    // bare this, which is why OnDestroy disconnects it.
    m_upgradeRequested = ProgressBarUpgrader::onUpgradeRequested.Connect(
        [this](const UpgradeAsset& asset) { DoUpgrade(asset); });
}

void UpgradePopup::OnDestroy() {
    m_tweenSequence.Kill();
    m_upgradeRequested.Disconnect();
}

void UpgradePopup::Init(const std::vector<const UpgradeAsset*>& upgradeAssets) {
    m_upgradeAssets.clear();
    for (const UpgradeAsset* asset : upgradeAssets) {
        if (asset != nullptr) {
            m_upgradeAssets.push_back(asset);
        }
    }
    // Five assets for four rows lose the last one. From here on there are never more assets than
    // rows, which is what lets the loops index m_gameUpgrades by asset.
    if (m_upgradeAssets.size() > m_gameUpgrades.size()) {
        m_upgradeAssets.resize(m_gameUpgrades.size());
    }
    // All rows are hidden first, so those beyond the number of assets stay hidden.
    ResetGameUpgrades();
    for (std::size_t i = 0; i < m_upgradeAssets.size(); ++i) {
        if (ProgressBarUpgrader* row = m_gameUpgrades[i].Get()) {
            row->GetGameObject().SetActive(true);
            row->InitGameUpgrade(*m_upgradeAssets[i]);
        }
    }
    RefreshProgress();
    // Set last: it releases the show routine, which must not fade in rows that are still unfilled.
    m_isInit = true;
}

void UpgradePopup::ResetGameUpgrades() {
    for (const auto& entry : m_gameUpgrades) {
        if (ProgressBarUpgrader* row = entry.Get()) {
            row->GetGameObject().SetActive(false);
            row->Reset();
        }
    }
}

void UpgradePopup::RefreshProgress() {
    SetCanClick(true);
    // All shown rows are redone, not just the one bought, because a purchase can change what the
    // others can afford.
    for (std::size_t i = 0; i < m_upgradeAssets.size(); ++i) {
        ProgressBarUpgrader* row = m_gameUpgrades[i].Get();
        if (row != nullptr && row->GetGameObject().IsActiveSelf()) {
            row->ComputeLevel();
            row->SetupUpgradeLevel();
        }
    }
}

void UpgradePopup::DoUpgrade(const UpgradeAsset& upgradeAsset) {
    m_upgradeMade = true;
    GameDatas& datas = ApplicationManager::datas();
    // Read before the upgrade is written, since the write moves the level on. The row made the
    // same test on its own progress, and the two must agree: the row fills its bar early exactly
    // when the refresh here is delayed.
    const std::int32_t progress =
        UpgradeAsset::GetLeftUpgradeProgressionToThresholdFromUpgradeLevel(
            upgradeAsset.UpgradeLevel(datas));
    upgradeAsset.Upgrade(datas);
    if (progress + 1 == UpgradeAsset::upgradeLevelThreshold) {
        // A pending refresh is replaced, so the pause counts from the latest completed group.
        StopRoutine(m_delayedRefresh);
        m_delayedRefresh = StartRoutine(DelayedRefresh());
    } else {
        RefreshProgress();
    }
}

Engine::Routine UpgradePopup::DelayedRefresh() {
    // The whole popup is blocked during the pause, while the full bar is on show. RefreshProgress
    // opens it again.
    SetCanClick(false);
    co_await Engine::WaitRealtime{CompletedGroupRefreshDelay};
    RefreshProgress();
}

void UpgradePopup::OnEnable() {
    UI::AClosablePopup::OnEnable();
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->ShowUpgradeCamera();
    }
    // Cleared at each opening, so the closing event tells only of upgrades made during this one.
    m_upgradeMade = false;
    onUpgradePopupOpened.Raise();
}

void UpgradePopup::OnDisable() {
    UI::AClosablePopup::OnDisable();
    // The next opening must wait for a new Init instead of showing the previous list.
    m_isInit = false;
}

Engine::Routine UpgradePopup::ShowPopupCR(float delay, bool instant) {
    SetCanClick(false);
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        // Set before the delay and the fade, so touches stop at the popup while it is still
        // transparent.
        group->SetBlocksRaycasts(true);
    }
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    // The popup is opened before it is given its upgrades.
    while (!m_isInit) {
        co_await Engine::NextFrame{};
    }
    Sounds::Player().PlayUISound("SwooshOpen", 1.0f, 1.0f);
    // A hide tween still running would pull the alpha the other way, so it is ended before the new
    // one is made.
    m_tweenSequence.Kill();
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        m_tweenSequence =
            Engine::Tweens::CreateSequence().Append(UI::TweenAlpha(*group, 1.0f, m_showDuration)
                                                        .Easing(Engine::Ease::OutQuart)
                                                        .UseRealTime());
    }
    // The instant flag skips only this wait; the alpha tween has already been started with its
    // usual duration.
    if (!instant) {
        co_await Engine::WaitRealtime{m_showDuration};
    }
    OnShowFinished();
}

Engine::Routine UpgradePopup::HidePopupCR(float delay, bool instant) {
    SetCanClick(false);
    CameraManager::ReturnToGameCamera();
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        // Touches pass through to what lies beneath from the start of the hide, before the delay
        // and the fade.
        group->SetBlocksRaycasts(false);
    }
    Sounds::Player().PlayUISound("SwooshClose", 1.0f, 1.0f);
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    // Listeners are told after the delay but before the fade, so the popup is still visible when
    // they run.
    onUpgradePopupClosed.Raise(m_upgradeMade);
    m_tweenSequence.Kill();
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        m_tweenSequence =
            Engine::Tweens::CreateSequence().Append(UI::TweenAlpha(*group, 0.0f, m_hideDuration)
                                                        .Easing(Engine::Ease::OutQuart)
                                                        .UseRealTime());
    }
    if (!instant) {
        co_await Engine::WaitRealtime{m_hideDuration};
    }
    OnHideFinished();
}

} // namespace Tovel
