/*
 * Runs the shop page: a tab for each kind of content, pages of item buttons and a turning model of
 * the character. Awake builds the tabs and sorts their content into lists. Tabs, arrows and random
 * purchases then go through CreateAndShowPage, which replaces the buttons using
 * m_currentPageIndex, so that index must be set beforehand. Item buttons reach the panel through
 * static events, and it checks that a clicked one is on its page. An equip event from GameDatas
 * only marks the model as stale, and Update rebuilds it.
 */
#include "game/screens/shop_panel.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/render_system.h"
#include "engine/tween/transform_tweens.h"
#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/characters/character_skin.h"
#include "game/data/currency_asset.h"
#include "game/data/enum_names.h"
#include "game/data/game_assets.h"
#include "game/data/game_config.h"
#include "game/data/game_datas.h"
#include "game/prefabs/skin_prefab.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/push_button_skin.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovel {

namespace {

// Rounds up, so a part-filled page counts: 7 items at 3 per page give (7 + 2) / 3 = 3, and no
// items give 0. A page size below 1 is taken as 1 to avoid dividing by zero, and the result is
// capped before the cast so it fits the signed type.
std::int32_t PagesFor(std::size_t count, std::int32_t perPage) {
    const auto size = static_cast<std::size_t>(std::max(perPage, 1));
    return static_cast<std::int32_t>(
        std::min<std::size_t>((count + size - 1) / size, std::numeric_limits<std::int32_t>::max()));
}

// An authored price below zero reads as free rather than as a huge unsigned number.
std::uint64_t PriceOf(std::int32_t authored) {
    return authored > 0 ? static_cast<std::uint64_t>(authored) : 0;
}

void SetActive(const Engine::Handle<Engine::GameObject>& handle, bool active) {
    if (Engine::GameObject* object = handle.Get()) {
        object->SetActive(active);
    }
}

} // namespace

// ---- Page dots ----

void PagePoint::SetIsCurrent(bool current) {
    // Stored before the early returns, so that a dot which cannot animate now still takes the
    // right scale later from SetScaleAtOnce.
    m_isCurrent = current;
    m_tweener.Pause();
    Engine::RectTransform* inner = m_inner.Get();
    if (inner == nullptr) {
        return;
    }
    // A hidden dot takes its final scale at once, so it is already right when it is next shown.
    if (!GetGameObject().IsActiveInHierarchy()) {
        SetScaleAtOnce();
        return;
    }
    m_tweener.Kill();
    m_tweener = Engine::TweenScale(inner->GetTransform(), m_isCurrent ? 1.0f : 0.0f, TweenDuration)
                    .UseRealTime()
                    .BindTo(GetGameObject());
}

void PagePoint::SetScaleAtOnce() {
    if (Engine::RectTransform* inner = m_inner.Get()) {
        inner->GetTransform().SetLocalScale(Engine::Vector3::One() * (m_isCurrent ? 1.0f : 0.0f));
    }
}

void PagePoint::OnDisable() {
    // A dot hidden halfway through its tween would come back half grown; stopping the tween and
    // jumping to the end scale prevents that.
    m_tweener.Pause();
    SetScaleAtOnce();
}

void PagePoint::OnDestroy() {
    m_tweener.Kill();
}

// Dots are reused: the list only grows, and those beyond the count are hidden. Going from 5 pages
// to 3 leaves dots 3 and 4 inactive, ready for a longer tab. A negative count is taken as 0.
void PagePointManager::SetPageCount(std::int32_t pageCount) {
    const auto wanted = static_cast<std::size_t>(std::max(pageCount, 0));
    while (m_points.size() < wanted && m_pointTemplate) {
        Engine::GameObject& object = GetEngine().Instantiate(m_pointTemplate, &GetGameObject());
        // The handle is added even if the component is not found, so the list grows on each pass
        // and the loop ends.
        m_points.emplace_back(object.GetComponent<PagePoint>());
    }
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (PagePoint* point = m_points[i].Get()) {
            point->GetGameObject().SetActive(i < wanted);
        }
    }
}

// Exactly the dot at pageIndex is lit; an index that matches no dot turns them all off.
void PagePointManager::SetPageIndex(std::int32_t pageIndex) {
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (PagePoint* point = m_points[i].Get()) {
            point->SetIsCurrent(static_cast<std::int32_t>(i) == pageIndex);
        }
    }
}

// ---- Tabs ----

void ShopTabBtn::Init(std::int32_t typeIndex) {
    m_typeIndex = typeIndex;
    // Dropping the earlier connection lets Init run again without one press raising onClick twice.
    m_press.Disconnect();
    if (UI::PushButton* button = m_pushBtn.Get()) {
        m_press = button->onClick.Connect([this] { onClick.Raise(m_typeIndex); });
    }
}

bool ShopTabBtn::IsInteractable() const {
    const UI::PushButton* button = m_pushBtn.Get();
    return button != nullptr && button->isInteractable();
}

void ShopTabBtn::SetInteractable(bool interactable) {
    if (UI::PushButton* button = m_pushBtn.Get()) {
        button->SetInteractable(interactable);
    }
}

void ShopTabBtn::OnDestroy() {
    m_press.Disconnect();
}

// ---- Item buttons ----

void SkinBtn::SetButtonInfo(const UnlockableContent& content) {
    // Keeps a pointer and not a copy, so the content must live as long as the button shows it.
    m_content = &content;
    if (Engine::Label* name = m_nameText.Get()) {
        name->SetText(content.displayName);
    }
    if (Engine::UiImage* swatch = m_swatchImage.Get()) {
        swatch->SetColor(content.icon.color);
    }
    if (UI::PushButton* button = m_pushBtn.Get()) {
        button->SetAdButton(content.claimType == ClaimType::RV);
        if (button->AdButton()) {
            button->UpdateIsAdAvailable();
            button->UpdateInteractableState(true);
        }
        button->SetUseLoopParticleSystem(content.rarity == Rarity::Legendary);
        // The button may be given other content later; without this, each call would add another
        // click handler.
        m_press.Disconnect();
        m_press = button->onClick.Connect([this] { onSkinButtonClicked.Raise(*this); });
    }
    // Comes last because it works from m_content and sets the visibility of the graphics filled in
    // above.
    UpdateBtnStatus();
}

// Premium and VIP items count as unlocked whatever the save says; other claim types ask the saved
// data. A button with no content is locked.
bool SkinBtn::IsUnlocked() const {
    if (m_content == nullptr) {
        return false;
    }
    return m_content->claimType == ClaimType::Premium || m_content->claimType == ClaimType::VIP ||
           ApplicationManager::datas().IsContentUnlocked(*m_content);
}

void SkinBtn::SetGOArrayActive(bool active,
                               const std::vector<Engine::Handle<Engine::GameObject>>& array) {
    for (const auto& handle : array) {
        SetActive(handle, active);
    }
}

void SkinBtn::UpdateBtnStatus() {
    UI::PushButton* button = m_pushBtn.Get();
    const bool unlocked = IsUnlocked();
    // A button with no content is treated as a locked shop item, so it shows nothing but the
    // overlay.
    const ClaimType claim = m_content != nullptr ? m_content->claimType : ClaimType::Shop;
    if (button != nullptr) {
        // A locked shop item shows only its locked overlay: what it is stays a surprise.
        button->SetAllGraphicsActive(unlocked || claim != ClaimType::Shop);
    }
    SetActive(m_lockedOverGO, !unlocked);
    // The badges tell how a locked item is earned. An item has one claim type, so at most one of
    // these three groups is on, and none once it is unlocked.
    SetGOArrayActive(!unlocked && claim == ClaimType::RV, m_rvCacheArray);
    SetGOArrayActive(!unlocked && claim == ClaimType::Tournament, m_trophyCacheArray);
    SetGOArrayActive(!unlocked && claim == ClaimType::Weekly, m_WeeklyCacheArray);
    // IsUnlocked is true for Premium and VIP items, so they have no locked state to mark and their
    // badges stay off.
    SetGOArrayActive(false, m_premiumCacheArray);
    SetGOArrayActive(false, m_VIPCacheArray);
}

void SkinBtn::SetHighlighted(bool active) {
    if (UI::PushButton* button = m_pushBtn.Get()) {
        button->SetSelected(active);
    }
}

void SkinBtn::SetEquipped(bool active) {
    m_equipped = active;
    if (UI::PushButton* button = m_pushBtn.Get()) {
        button->SetEquipped(active);
    }
}

// Plays the effect for an item that is already unlocked in the save, with the shop's clicks
// blocked until it ends. It does not do the equipping itself.
void SkinBtn::UnlockFxAndEquipNewItem() {
    setCanClickAction.Raise(false);
    UI::PushButton* button = m_pushBtn.Get();
    UI::PushButtonSkin* skin = button != nullptr ? button->Skin() : nullptr;
    // Without an effect nothing would ever give the touches back: finish at once.
    if (skin == nullptr || !skin->HasUnlockAnimation()) {
        OnUnlockAnimationFinished();
        return;
    }
    // Set before the effect starts, so that OnDestroy knows clicks are still blocked if the button
    // goes away in the middle.
    m_waitingForUnlockEffect = true;
    // The callback holds a handle instead of this, since the button may be destroyed before the
    // effect ends. It is installed before the launch so that even an effect that ends at once is
    // noticed.
    skin->onUnlockAnimationFinishedAction = [self = Engine::Handle<SkinBtn>(this)] {
        if (SkinBtn* live = self.Get()) {
            live->OnUnlockAnimationFinished();
        }
    };
    button->LaunchUnlockAnimation();
}

void SkinBtn::OnUnlockAnimationFinished() {
    // Both ways out, with an effect or without, pass through here. Clearing the flag keeps
    // OnDestroy from giving the clicks back a second time.
    m_waitingForUnlockEffect = false;
    if (UI::PushButton* button = m_pushBtn.Get()) {
        if (UI::PushButtonSkin* skin = button->Skin()) {
            skin->onUnlockAnimationFinishedAction = nullptr;
        }
    }
    UpdateBtnStatus();
    setCanClickAction.Raise(true);
}

void SkinBtn::OnDestroy() {
    m_press.Disconnect();
    // A button destroyed mid-effect (the shop closed) must not leave the shop deaf.
    if (m_waitingForUnlockEffect) {
        m_waitingForUnlockEffect = false;
        setCanClickAction.Raise(true);
    }
}

// ---- Tab contents ----

void ShopPanel::ShopTabContent::InitTabContent(const UnlockableContentInfo& contentInfo,
                                               std::int32_t btnCountPerPage,
                                               const GameDatas& datas) {
    // Clearing first lets the lists be built again without doubles. They hold plain pointers into
    // contentInfo, which must therefore outlive this tab.
    m_classic_Assets.clear();
    m_RV_Assets.clear();
    m_VIP_Assets.clear();
    // Missions and tournaments are gathered apart so they can follow the other items, whatever
    // their order in the content array.
    std::vector<const UnlockableContent*> missions;
    std::vector<const UnlockableContent*> tournaments;
    for (const auto& owned : contentInfo.unlockableContentArray) {
        const UnlockableContent* content = owned.get();
        if (content == nullptr || !content->usable) {
            continue;
        }
        switch (content->claimType) {
        case ClaimType::RV:
            m_RV_Assets.push_back(content);
            break;
        case ClaimType::Premium:
        case ClaimType::VIP:
            m_VIP_Assets.push_back(content);
            break;
        case ClaimType::Shop:
            m_classic_Assets.push_back(content);
            break;
        case ClaimType::WinPanel:
            // Win panel rewards are listed only if they are unlocked when the lists are built; a
            // locked one gets no button, not even a covered one.
            if (datas.IsContentUnlocked(*content)) {
                m_classic_Assets.push_back(content);
            }
            break;
        case ClaimType::Mission:
            missions.push_back(content);
            break;
        case ClaimType::Tournament:
            tournaments.push_back(content);
            break;
        // A claim type with no case above is left out of the lists and so gets no button.
        default:
            break;
        }
    }
    m_classic_Assets.insert(m_classic_Assets.end(), missions.begin(), missions.end());
    m_classic_Assets.insert(m_classic_Assets.end(), tournaments.begin(), tournaments.end());
    // The three lists turn their pages together, so the longest one sets the count. With 3 RV
    // items, 1 VIP item and 13 classic ones at 6 per page, the counts are 2, 1 and 3, and the tab
    // has 3 pages.
    pageCount = std::max({PagesFor(m_RV_Assets.size(), 2), PagesFor(m_VIP_Assets.size(), 2),
                          PagesFor(m_classic_Assets.size(), btnCountPerPage)});
}

// ---- Panel lifecycle ----

void ShopPanel::Awake() {
    UI::AUIPanel::Awake();
    // Both SkinBtn events are static, so one connection here covers buttons created later.
    // OnDestroy must drop it, because the events outlive the panel.
    m_connections += SkinBtn::onSkinButtonClicked.Connect(
        [this](SkinBtn& button) { OnSkinButtonClicked(button); });
    m_connections += SkinBtn::setCanClickAction.Connect([this](bool can) { SetCanClick(can); });
    m_connections +=
        GameDatas::onEquipUnlockableContent.Connect([this](const UnlockableContent& content) {
            OnEquipUpdateInstantiatedPreviewItem(content);
        });

    const GameAssets& assets = ApplicationManager::assets();
    // There is an entry for each content type, even one with no info, so a type's value can be
    // used directly as an index.
    m_shopTabContentArray.assign(kUnlockableContentTypeCount, {});
    for (std::size_t i = 0; i < kUnlockableContentTypeCount; ++i) {
        const UnlockableContentInfo* info = assets.unlockableContentInfoArray[i].get();
        if (info == nullptr) {
            continue;
        }
        if (Engine::GameObject* parent = m_tabBtnParent.Get(); parent && m_shopTabBtnTemplate) {
            Engine::GameObject& object = GetEngine().Instantiate(m_shopTabBtnTemplate, parent);
            object.SetName("ShopTab_" + info->name);
            if (ShopTabBtn* tab = object.GetComponent<ShopTabBtn>()) {
                // The tab carries its type and not its place in the row, since skipped types leave
                // gaps: with types 0 and 2 present, the second tab has to send 2.
                tab->Init(static_cast<std::int32_t>(i));
                if (UI::PushButton* button = tab->m_pushBtn.Get()) {
                    button->SetTitleText(info->name);
                }
                m_connections +=
                    tab->onClick.Connect([this](std::int32_t index) { OnClickTabBtn(index); });
                m_tabBtns.emplace_back(tab);
            }
        }
        // Done even when no tab button could be made, because pages are built from this entry and
        // not from the button.
        m_shopTabContentArray[i].InitTabContent(*info, m_btnCountPerPage,
                                                ApplicationManager::datas());
    }

    // Takes a pointer to one of the panel's methods, so the buttons share one way of connecting,
    // and a button that is not set is passed over.
    const auto connect = [this](const Engine::Handle<UI::PushButton>& handle, auto handler) {
        if (UI::PushButton* button = handle.Get()) {
            m_connections += button->onClick.Connect([this, handler] { (this->*handler)(); });
        }
    };
    connect(m_leftArrowBtn, &ShopPanel::OnClickLeftArrow);
    connect(m_rightArrowBtn, &ShopPanel::OnClickRightArrow);
    connect(m_randomBuyBtn, &ShopPanel::OnClickRandomUnlock);
    connect(m_freeMoneyRVBtn, &ShopPanel::OnClickFreeMoneyRV);
    connect(m_homeBtn, &ShopPanel::OnClickHomeBtn);
    if (UI::PushButton* freeMoney = m_freeMoneyRVBtn.Get()) {
        freeMoney->SetValueText(std::to_string(ApplicationManager::config().ui.softGainWithFreeRV));
    }
    m_currentTabIndex = 0;
    m_currentTabPageCount = m_shopTabContentArray[0].pageCount;
    ResetToHiddenValue();
}

void ShopPanel::OnEnable() {
    UI::AUIPanel::OnEnable();
    if (ApplicationManager::isAdsEnabled()) {
        if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
            scene->HideBanner();
        }
    }
    // The preview is switched on and off together with the page, so it is not left active behind
    // other screens.
    SetPreviewActive(true);
    StartRoutine(TabLayoutCR());
}

// Puts the tabs in order, then lets the layout group place them once. The group is switched off
// again at the end because UpdateTabBtn moves the current tab to the last sibling; with the group
// still on, that would also move the tab to the end of the row.
Engine::Routine ShopPanel::TabLayoutCR() {
    const auto setLayout = [this](bool enabled) {
        if (Engine::HorizontalLayoutGroup* layout = m_horizontalLayoutGroup.Get()) {
            layout->SetEnabled(enabled);
        }
    };
    setLayout(false);
    // The frames between the steps give each change time to take effect before the next one.
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    for (const auto& handle : m_tabBtns) {
        if (ShopTabBtn* tab = handle.Get()) {
            // Moving each tab to the end in turn leaves them in list order: for A, B, C the last
            // move is C, so the siblings end as A, B, C.
            tab->GetGameObject().SetAsLastSibling();
        }
    }
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    setLayout(true);
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    setLayout(false);
}

void ShopPanel::OnDisable() {
    UI::AUIPanel::OnDisable();
    SetPreviewActive(false);
}

void ShopPanel::OnDestroy() {
    m_connections.Clear();
    // The camera belongs to the preview container and these tweens are not bound to the panel
    // here, so they are stopped by hand.
    m_camPosTween.Kill();
    m_camRotTween.Kill();
}

// ---- Preview ----

void ShopPanel::SetPreviewActive(bool active) {
    if (ShopPreviewContainer* preview = m_shopPreviewContainer.Get()) {
        preview->GetGameObject().SetActive(active);
    }
}

void ShopPanel::OnEquipUpdateInstantiatedPreviewItem(const UnlockableContent&) {
    // The content passed in is not needed, since the rebuild reads the saved outfit. Using a flag
    // also means several equips within one frame cost a single rebuild.
    m_previewDirty = true;
}

void ShopPanel::SetLayerRecursively(Engine::GameObject& object) {
    const int layer = Engine::LayerMask::NameToLayer(ShopPreviewContainer::LayerName);
    // A negative number means the layer is not defined; the model then keeps the layers it came
    // with.
    if (layer < 0) {
        return;
    }
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        SetLayerRecursively(object.GetChild(i));
    }
}

void ShopPanel::RebuildPreviewModel() {
    // Cleared before the early return, so a preview without a turntable is not tried again each
    // frame.
    m_previewDirty = false;
    ShopPreviewContainer* preview = m_shopPreviewContainer.Get();
    Engine::GameObject* turntable =
        preview != nullptr ? preview->charaPreviewRotTfm.Get() : nullptr;
    if (turntable == nullptr) {
        return;
    }
    if (Engine::GameObject* old = m_previewModel.Get()) {
        Engine::Destroy(*old);
    }
    const UnlockableContent* outfit = ApplicationManager::datas().GetCurrentUnlockableContent(
        UnlockableContentType::CHARACTER_SKIN);
    // No outfit, or one that is not usable, gives an empty name, and the first of the known
    // outfits is shown instead.
    const std::string look =
        outfit != nullptr && outfit->usable ? outfit->contentToLoad : std::string{};
    Engine::GameObject& model = GetEngine().Instantiate(
        Prefabs::SkinTemplate(look.empty() ? Prefabs::OutfitNames().front() : look), turntable);
    if (CharacterSkin* skin = model.GetComponent<CharacterSkin>()) {
        skin->LoadAccessoriesFromDatas();
    }
    // Runs after the accessories are loaded, so they are moved to the preview layer along with the
    // body.
    SetLayerRecursively(model);
    Engine::RenderSystem::Of(GetEngine()).MarkDirty();
    m_previewModel = model;
}

void ShopPanel::ReplaceCam(bool instant) {
    // Stopped before the checks below, so an earlier move does not carry on towards the previous
    // tab's framing.
    m_camPosTween.Kill();
    m_camRotTween.Kill();
    ShopPreviewContainer* preview = m_shopPreviewContainer.Get();
    // A tab without a camera target leaves the camera where it is. The cast turns a negative index
    // into a huge one, so the same test rejects it.
    if (preview == nullptr || preview->previewCamera.Get() == nullptr ||
        static_cast<std::size_t>(m_currentTabIndex) >= preview->camTargetTfmArray.size()) {
        return;
    }
    const Engine::GameObject* target =
        preview->camTargetTfmArray[static_cast<std::size_t>(m_currentTabIndex)].Get();
    if (target == nullptr) {
        return;
    }
    Engine::Transform& camera = preview->previewCamera->GetTransform();
    const Engine::Vector3 position = target->GetTransform().GetPosition();
    const Engine::Quaternion rotation = target->GetTransform().GetRotation();
    if (instant) {
        camera.SetPosition(position);
        camera.SetRotation(rotation);
        return;
    }
    m_camPosTween = Engine::TweenPosition(camera, position, preview->camTweenDuration)
                        .Easing(Engine::Ease::OutQuad)
                        .UseRealTime();
    m_camRotTween = Engine::TweenRotation(camera, rotation, preview->camTweenDuration)
                        .Easing(Engine::Ease::OutQuad)
                        .UseRealTime();
}

void ShopPanel::Update() {
    ShopPreviewContainer* preview = m_shopPreviewContainer.Get();
    if (preview == nullptr) {
        return;
    }
    // Rebuilding first means the rest of this frame already works with the new model under the
    // turntable.
    if (m_previewDirty) {
        RebuildPreviewModel();
    }
    SlideArea* slide = m_slideAreaPreview.Get();
    if (slide != nullptr) {
        // The drag area is copied from the picture's place on screen each frame, so it follows
        // when the panel slides in or the screen changes size.
        if (const Engine::RectTransform* picture = m_rawImgTfm.Get()) {
            const Engine::Rect shown = picture->GetScreenRect();
            slide->area = {shown.x, shown.y, shown.width, shown.height};
        }
    }
    Engine::GameObject* turntable = preview->charaPreviewRotTfm.Get();
    if (turntable == nullptr) {
        return;
    }
    Engine::Transform& spin = turntable->GetTransform();
    if (slide != nullptr && slide->isMoving()) {
        // Sideways and vertical movement both turn the model about its upright axis. A delta of
        // (30, -10) with a sensitivity of 0.5 gives -(30 - 10) * 0.5 = -10 degrees.
        const float degrees = -(slide->delta.x + slide->delta.y) * m_previewRotSensitivity;
        // Each turn multiplies the one before, so a single value that is not finite would spoil
        // the rotation from then on.
        if (std::isfinite(degrees)) {
            spin.SetLocalRotation(spin.GetLocalRotation() *
                                  Engine::Quaternion::Euler(0.0f, degrees, 0.0f));
        }
        // A drag restarts the wait, so the model turns by itself only after it has been left alone
        // for m_autoRotDelay seconds.
        m_currentBlocRotTimer = m_autoRotDelay;
        return;
    }
    // Unscaled time keeps the model turning while game time is stopped, and multiplying the speed
    // by it makes the turn the same at any frame rate.
    const float dt = GetTime().GetUnscaledDeltaTime();
    m_currentBlocRotTimer -= dt;
    if (m_currentBlocRotTimer <= 0.0f) {
        spin.SetLocalRotation(spin.GetLocalRotation() *
                              Engine::Quaternion::Euler(m_previewRotationSpeed * dt));
    }
}

Engine::Routine ShopPanel::ShowPanelCR(float delay, bool instant) {
    SetCanClick(false);
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    // The camera jumps to its place before the page becomes visible, so the player does not see it
    // travel.
    ReplaceCam(true);
    SetContainerVisible(true, instant);
    CreateAndShowPage(m_currentTabIndex);
    // CreateAndShowPage has just allowed clicks, so they are blocked again until the opening
    // animation is over.
    SetCanClick(false);
    if (!instant) {
        co_await Engine::WaitRealtime{GetShowDuration()};
    }
    SetCanClick(true);
}

void ShopPanel::OnHideFinished() {
    UI::AUIPanel::OnHideFinished();
    if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
        scene->ShowBanner();
    }
    // The buttons go only after the page has finished hiding, so they do not vanish during the
    // animation. ShowPanelCR builds them again the next time.
    DestroyBtns();
}

// ---- Navigation ----

void ShopPanel::OnClickHomeBtn() {
    if (UI::AUIManager* ui = UIManager()) {
        ui->Back(false);
    }
}

void ShopPanel::OnClickTabBtn(std::int32_t tabIndex) {
    if (tabIndex < 0 || static_cast<std::size_t>(tabIndex) >= m_shopTabContentArray.size()) {
        return;
    }
    // The new tab may have fewer pages than the old one, so the page goes back to the first before
    // the buttons are built.
    m_currentPageIndex = 0;
    // Must run before the camera moves, because it sets the m_currentTabIndex from which
    // ReplaceCam picks its target.
    CreateAndShowPage(tabIndex);
    // Every tab dresses the character: the camera only moves to the tab's framing.
    ReplaceCam(false);
}

void ShopPanel::OnClickRightArrow() {
    // Past the last page it starts over: with 3 pages, index 2 goes to 0.
    m_currentPageIndex =
        m_currentPageIndex + 1 >= m_currentTabPageCount ? 0 : m_currentPageIndex + 1;
    CreateAndShowPage(m_currentTabIndex);
}

void ShopPanel::OnClickLeftArrow() {
    // From the first page it goes to the last. The max keeps the index at 0 for a tab that has no
    // pages.
    m_currentPageIndex =
        m_currentPageIndex <= 0 ? std::max(m_currentTabPageCount - 1, 0) : m_currentPageIndex - 1;
    CreateAndShowPage(m_currentTabIndex);
}

// Uses tabIndex without checking it, so callers must pass a valid one; OnClickTabBtn does the
// check for presses. The page index is read as it stands.
void ShopPanel::CreateAndShowPage(std::int32_t tabIndex) {
    m_currentTabIndex = tabIndex;
    m_currentTabPageCount = m_shopTabContentArray[static_cast<std::size_t>(tabIndex)].pageCount;
    // Clears what is left of the wait after a drag, so the model starts turning again with the new
    // page.
    m_currentBlocRotTimer = 0.0f;
    SetCanClick(true);
    CreateSkinButtons();
    // Also stores the tab's price and currency, which both the random purchase and the free money
    // reward use later.
    UpdateRndBtnStatus();
    UpdateTabBtn();
    UpdatePagePoints();
}

const UnlockableContentInfo* ShopPanel::CurrentInfo() const {
    return ApplicationManager::assets().GetUnlockableContentInfo(
        static_cast<UnlockableContentType>(m_currentTabIndex));
}

// ---- Page buttons ----

void ShopPanel::DestroyBtns() {
    for (const auto& handle : m_skinBtns) {
        if (SkinBtn* button = handle.Get()) {
            Engine::Destroy(button->GetGameObject());
        }
    }
    m_skinBtns.clear();
    // The equipped button was one of those just destroyed; CreateSkinButtons finds the new one, if
    // it is on the page.
    m_currentlyEquipedBtn = nullptr;
}

void ShopPanel::AddSkinButton(const Engine::Template& buttonTemplate, Engine::GameObject& parent,
                              const UnlockableContent& content, const std::string& name) {
    if (!buttonTemplate) {
        return;
    }
    Engine::GameObject& object = GetEngine().Instantiate(buttonTemplate, &parent);
    object.SetName(name);
    SkinBtn* button = object.GetComponent<SkinBtn>();
    if (button == nullptr) {
        return;
    }
    button->SetButtonInfo(content);
    const auto type = static_cast<UnlockableContentType>(m_currentTabIndex);
    // The save keeps the equipped item as an index for each type, so it is compared within the
    // current tab's type only.
    if (content.index ==
        ApplicationManager::datas().GetUnlockableContentData(type).currentUnlockableContentID) {
        button->SetEquipped(true);
        m_currentlyEquipedBtn = button;
    }
    m_skinBtns.emplace_back(button);
}

void ShopPanel::CreateSkinButtons() {
    DestroyBtns();
    const ShopTabContent& tab = m_shopTabContentArray[static_cast<std::size_t>(m_currentTabIndex)];
    const std::string prefix =
        "Shop_" + std::string(EnumName(static_cast<UnlockableContentType>(m_currentTabIndex)));
    const auto page = static_cast<std::size_t>(m_currentPageIndex);

    const auto fillRow = [&](const std::vector<const UnlockableContent*>& list,
                             const Engine::Handle<Engine::GameObject>& parentHandle,
                             const Engine::Template& buttonTemplate, std::size_t first,
                             std::size_t count, const char* suffix) {
        Engine::GameObject* parent = parentHandle.Get();
        if (parent == nullptr) {
            return;
        }
        // The second limit handles a short last page: with 3 items and 2 to a row, page 1 starts
        // at index 2 and makes one button. The name uses the index in the whole list, so an item
        // has the same name however the pages fall.
        for (std::size_t i = first; i < first + count && i < list.size(); ++i) {
            AddSkinButton(buttonTemplate, *parent, *list[i], prefix + std::to_string(i) + suffix);
        }
    };

    // The row shows only while items remain for this page: 3 RV items fill page 0 and half of page
    // 1, and on page 2 the test 3 > 4 hides the row. With ads off there is no way to earn them, so
    // the row stays hidden.
    const bool showRV = ApplicationManager::isAdsEnabled() && tab.m_RV_Assets.size() > 2 * page;
    SetActive(m_RVSkinBtnParent, showRV);
    if (showRV) {
        fillRow(tab.m_RV_Assets, m_RVSkinBtnParent, m_bigSkinBtnTemplate, 2 * page, 2, "Btn_RV");
    }
    const bool showVIP = tab.m_VIP_Assets.size() > 2 * page;
    SetActive(m_VIPSkinBtnParent, showVIP);
    if (showVIP) {
        fillRow(tab.m_VIP_Assets, m_VIPSkinBtnParent, m_bigSkinBtnTemplate, 2 * page, 2, "Btn_VIP");
    }
    // The two rows share one container, which is needed as soon as either of them has something to
    // show.
    SetActive(m_bigSkinBtnLineContainer, showRV || showVIP);
    const auto perPage = static_cast<std::size_t>(std::max(m_btnCountPerPage, 0));
    // The grid begins at page * perPage, so with 6 to a page, page 2 starts at item 12 and needs
    // at least 13 items.
    const bool showGrid = tab.m_classic_Assets.size() > page * perPage;
    SetActive(m_gridSkinBtnParent, showGrid);
    if (showGrid) {
        fillRow(tab.m_classic_Assets, m_gridSkinBtnParent, m_skinBtnTemplate, page * perPage,
                perPage, "Btn");
    }
}

void ShopPanel::OnSkinButtonClicked(SkinBtn& skinBtnClicked) {
    // The click event is shared by all item buttons, so one that is not on this page is ignored.
    const bool onThisPage = std::any_of(
        m_skinBtns.begin(), m_skinBtns.end(),
        [&](const Engine::Handle<SkinBtn>& handle) { return handle.Get() == &skinBtnClicked; });
    const UnlockableContent* content = skinBtnClicked.Content();
    if (!onThisPage || content == nullptr) {
        return;
    }
    if (skinBtnClicked.IsUnlocked()) {
        // The old mark is removed first. If the equipped item is on another page, the handle is
        // empty and there is nothing to unmark.
        if (SkinBtn* previous = m_currentlyEquipedBtn.Get()) {
            previous->SetEquipped(false);
        }
        ApplicationManager::datas().SetCurrentUnlockableContent(*content);
        skinBtnClicked.SetEquipped(true);
        m_currentlyEquipedBtn = &skinBtnClicked;
        return;
    }
    // Among locked items only those paid for by video react to a tap; the others have to be earned
    // elsewhere.
    if (content->claimType != ClaimType::RV) {
        return;
    }
    // Remembered before the video starts, because the result callback says how it ended but not
    // which item it was for.
    m_rvSkinButtonClicked = &skinBtnClicked;
    if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
        // The callback holds a handle to the panel, as the shop may be gone by the time the video
        // ends.
        scene->ShowRewardedVideo(
            [self = Engine::Handle<ShopPanel>(this)](RewardedVideoEvent result) {
                if (ShopPanel* live = self.Get()) {
                    live->OnSkinButtonUnlockVideoEnd(result);
                }
            },
            UnlockItemPlacement);
    }
}

void ShopPanel::OnSkinButtonUnlockVideoEnd(RewardedVideoEvent adEvent) {
    SkinBtn* button = m_rvSkinButtonClicked.Get();
    // Forgotten whatever the result, so a later video cannot act on this button again.
    m_rvSkinButtonClicked = nullptr;
    if (adEvent != RewardedVideoEvent::Rewarded || button == nullptr ||
        button->Content() == nullptr) {
        return;
    }
    // Each rewarded video is one view of the price; the item is the player's only at the last.
    if (ApplicationManager::datas().UnlockContent(*button->Content())) {
        m_currentlyEquipedBtn = button;
    }
}

// ---- Tabs and page dots ----

void ShopPanel::UpdateTabBtn() {
    for (const auto& handle : m_tabBtns) {
        ShopTabBtn* tab = handle.Get();
        if (tab == nullptr) {
            continue;
        }
        const bool current = tab->TypeIndex() == m_currentTabIndex;
        // The current tab cannot be pressed again, which would rebuild the same page and jump back
        // to its start.
        tab->SetInteractable(!current);
        if (UI::PushButton* button = tab->m_pushBtn.Get()) {
            button->SetSelected(current);
        }
        if (current) {
            tab->GetGameObject().SetAsLastSibling();
        }
    }
}

void ShopPanel::UpdatePagePoints() {
    if (UI::PushButton* left = m_leftArrowBtn.Get()) {
        // The arrows disappear at the two ends. With no pages the right one is hidden too, since 0
        // < -1 is false.
        left->GetGameObject().SetActive(m_currentPageIndex != 0);
    }
    if (UI::PushButton* right = m_rightArrowBtn.Get()) {
        right->GetGameObject().SetActive(m_currentPageIndex < m_currentTabPageCount - 1);
    }
    if (PagePointManager* points = m_pagePointManager.Get()) {
        // The count comes before the index, so that the dot to be lit already exists and is
        // active.
        points->SetPageCount(m_currentTabPageCount);
        points->SetPageIndex(m_currentPageIndex);
    }
}

// ---- Random unlock and free money ----

void ShopPanel::UpdateRndBtnStatus() {
    UI::PushButton* random = m_randomBuyBtn.Get();
    UI::PushButton* freeMoney = m_freeMoneyRVBtn.Get();
    const auto type = static_cast<UnlockableContentType>(m_currentTabIndex);
    const UnlockableContentInfo* info = CurrentInfo();
    GameDatas& datas = ApplicationManager::datas();
    // With nothing left to win at random there is nothing to buy or save up for, so both buttons
    // go.
    if (info == nullptr || datas.RandomUnlockableContentRemainingCount(type) <= 0) {
        if (random != nullptr) {
            random->GetGameObject().SetActive(false);
        }
        if (freeMoney != nullptr) {
            freeMoney->GetGameObject().SetActive(false);
        }
        return;
    }
    // The first price holds while fewer than two items of this type are unlocked: with 0 or 1 in
    // the list it is firstBuyPrice, and from 2 on classicBuyPrice.
    const bool firstBuy = datas.GetUnlockableContentData(type).unlockedContentList.size() < 2;
    m_currentPrice = PriceOf(firstBuy ? info->firstBuyPrice : info->classicBuyPrice);
    m_currentPriceCurrency = info->priceCurrency;
    const std::uint64_t balance = m_currentPriceCurrency != nullptr
                                      ? datas.GetCurrencyValue(m_currentPriceCurrency->name)
                                      : 0;
    // Without a currency nothing can be bought, even at a price of 0.
    const bool affordable = m_currentPriceCurrency != nullptr && balance >= m_currentPrice;
    if (random != nullptr) {
        random->GetGameObject().SetName("Shop_UnlockRndBtn_" + std::string(EnumName(type)));
        random->SetCurrencyAsset(m_currentPriceCurrency);
        random->SetValueText(std::to_string(m_currentPrice));
        random->GetGameObject().SetActive(true);
        random->SetInteractable(affordable);
    }
    if (freeMoney != nullptr) {
        freeMoney->SetCurrencyAsset(m_currentPriceCurrency);
        // Free money is offered only to a player who is short. At a price of 500 and a balance of
        // 300, the purchase button shows but cannot be pressed, and this one appears beside it.
        freeMoney->GetGameObject().SetActive(!affordable);
    }
}

void ShopPanel::OnClickRandomUnlock() {
    const auto type = static_cast<UnlockableContentType>(m_currentTabIndex);
    GameDatas& datas = ApplicationManager::datas();
    // The state is checked again at the tap, and a page that turns out to be stale is refreshed
    // instead of charging the player.
    if (m_currentPriceCurrency == nullptr ||
        datas.RandomUnlockableContentRemainingCount(type) <= 0) {
        UpdateRndBtnStatus();
        return;
    }
    // The balance is checked again now: a second tap before the page caught up pays nothing.
    if (!ApplicationManager::TrySpendCurrency(m_currentPriceCurrency->name, m_currentPrice,
                                              FeedbackFlags::Haptic | FeedbackFlags::Sound)) {
        UpdateRndBtnStatus();
        return;
    }
    const UnlockableContent* content = datas.UnlockRandomUnlockableContent(type, 0);
    if (content == nullptr) {
        UpdateRndBtnStatus();
        return;
    }
    const auto& classic =
        m_shopTabContentArray[static_cast<std::size_t>(m_currentTabIndex)].m_classic_Assets;
    // Compares addresses, so it relies on GameDatas returning the same content objects that the
    // tab lists point to.
    const auto found = std::find(classic.begin(), classic.end(), content);
    if (found == classic.end()) {
        Engine::Log::Error("unlockedItem not found in shop's custom lists");
        return;
    }
    // Turns the place in the list into a page: item 13 with 6 to a page is on page 2.
    m_currentPageIndex =
        static_cast<std::int32_t>(found - classic.begin()) / std::max(m_btnCountPerPage, 1);
    // Builds the page that holds the new item, so its button exists for the search below. It must
    // come before the unlock effect, because it allows clicks and the effect then blocks them.
    CreateAndShowPage(m_currentTabIndex);
    const auto button =
        std::find_if(m_skinBtns.begin(), m_skinBtns.end(), [&](const Engine::Handle<SkinBtn>& h) {
            return h.Get() != nullptr && h->CompareItem(*content);
        });
    if (button == m_skinBtns.end()) {
        Engine::Log::Error("item not found in page");
        return;
    }
    (*button)->UnlockFxAndEquipNewItem();
    UpdateRndBtnStatus();
}

void ShopPanel::OnClickFreeMoneyRV() {
    if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
        scene->ShowRewardedVideo(
            [self = Engine::Handle<ShopPanel>(this)](RewardedVideoEvent result) {
                if (ShopPanel* live = self.Get()) {
                    live->OnFreeMoneyVideoEnd(result);
                }
            },
            FreeMoneyPlacement);
    }
}

void ShopPanel::OnFreeMoneyVideoEnd(RewardedVideoEvent adEvent) {
    // A video that was closed early or failed pays nothing and leaves the page as it was.
    if (adEvent == RewardedVideoEvent::Rewarded) {
        GainMoney();
    }
}

void ShopPanel::GainMoney() {
    // The reward is paid in the currency last stored by UpdateRndBtnStatus, which is the one the
    // shown price uses.
    if (m_currentPriceCurrency != nullptr) {
        ApplicationManager::AddCurrency(m_currentPriceCurrency->name,
                                        ApplicationManager::config().ui.softGainWithFreeRV,
                                        FeedbackFlags::Haptic | FeedbackFlags::Sound);
    }
    // The higher balance may now cover the price, which makes the purchase button usable and hides
    // the free money one.
    UpdateRndBtnStatus();
}

} // namespace Tovel
