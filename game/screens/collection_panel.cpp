/*
 * Runs the panel where the player tries on, unlocks and equips content. Init sorts each content
 * type into lists by rarity, makes the tabs and starts the first page, whose item buttons a
 * routine creates one per frame. A clicked item becomes the tried one, and UpdateBottomBtn picks
 * the control under the page from whether that item is equipped, unlocked or still to be claimed.
 * Buying or watching a video unlocks it, and equipping records the choice. Meanwhile Update keeps
 * the try-on camera fitted above the page box and turns the player by drag.
 */
#include "game/screens/collection_panel.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/tween/tween_system.h"
#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/camera/camera_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_skin.h"
#include "game/data/currency_asset.h"
#include "game/data/enum_names.h"
#include "game/data/game_assets.h"
#include "game/data/game_datas.h"
#include "game/economy/money_top_canvas.h"
#include "game/prefabs/skin_prefab.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/push_button_skin.h"
#include "game/util/math_helper.h"
#include "game/world/stack_manager.h"

#include <algorithm>
#include <cmath>

namespace Tovel {

namespace {

// An empty handle is skipped, so callers need not check whether an authored object is set.
void SetActive(const Engine::Handle<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

void SetActive(const Engine::Handle<UI::PushButton>& button, bool active) {
    if (UI::PushButton* live = button.Get()) {
        live->GetGameObject().SetActive(active);
    }
}

// The share of one rarity list that each page takes so that the list spreads over the pages: 4
// items over 3 pages give 2. A list no longer than the page count gives 1, even when empty,
// because PageContents caps the share by what is left. A page count of zero also ends here, before
// the division.
std::int32_t PerPage(std::size_t count, std::int32_t pageCount) {
    const auto total = static_cast<std::int32_t>(count);
    if (pageCount >= total || pageCount <= 0) {
        return 1;
    }
    return static_cast<std::int32_t>(
        std::ceil(static_cast<float>(total) / static_cast<float>(pageCount)));
}

// The try-on camera looks down from close by, over whoever stands near the player.
constexpr float TryOnFieldOfView = 60.0f;
constexpr float TryOnPitch = 30.0f;
constexpr float TryOnFigureHeight = 2.0f;
// Screen rows (from the bottom) the figure may take: above the box, under the screen's top.
constexpr float TryOnGap = 0.02f;
constexpr float TryOnTop = 0.95f;
// However tall the box is, the figure keeps at least 0.95 - 0.7 = 0.25 of the screen's height.
constexpr float TryOnLowestFeet = 0.7f;

} // namespace

// Finds the camera offset at which a figure standing at the origin has its feet on one screen row
// and its head on another. The difference of the two rows' slopes times the distance must equal
// the height, which gives the distance, and the feet's slope then gives the eye's height. With
// height 2, rows 0.5 and 0.95, a field of view of 60 and a pitch of 30, the slopes are about
// -0.577 and -0.044, so the distance is about 3.75 and the eye about 2.17 high.
CollectionTryOnPose FitTryOnFigure(float height, float feetRow, float headRow, float fieldOfView,
                                   float pitch) {
    const float lens = std::tan(fieldOfView * 0.5f * Engine::Maths::Deg2Rad);
    const float down = pitch * Engine::Maths::Deg2Rad;
    // Angle of a screen row above the view's centre line, less the pitch: tan of it is the
    // height over the distance at which that row meets the figure.
    const auto slope = [&](float row) {
        return std::tan(std::atan((row - 0.5f) * 2.0f * lens) - down);
    };
    const float feet = slope(feetRow);
    const float spread = slope(headRow) - feet;
    // A head row at or below the feet row has no solution; the small divisor keeps the distance
    // finite and positive, though very large.
    const float distance = spread > 1e-4f ? height / spread : height / 1e-4f;
    const float eye = -distance * feet;
    // The last value is the height at which the view's centre line meets the figure. In the
    // example above it is 0, since the feet are on the centre row.
    return {{0.0f, eye, -distance}, eye - distance * std::tan(down)};
}

void CollectionTabBtn::Awake() {
    if (UI::PushButton* button = m_pushBtn.Get()) {
        // The event is static, so the tab knows nothing of its panel and only passes on its index.
        m_click = button->onClick.Connect([this] { onClickTab.Raise(tabIndex); });
    }
}

void CollectionTabBtn::OnDestroy() {
    m_click.Disconnect();
    m_moveTween.Kill();
    m_veilTween.Kill();
}

bool CollectionTabBtn::IsInteractable() const {
    const UI::PushButton* button = m_pushBtn.Get();
    return button != nullptr && button->isInteractable();
}

// The open type's tab is the one that is not interactable. Its graphic slides to the x value of
// the pair and its veil fades out; the other tabs go to the y value and are veiled.
void CollectionTabBtn::SetInteractable(bool interactable) {
    if (UI::PushButton* button = m_pushBtn.Get()) {
        button->SetInteractable(interactable);
    }
    // The old tweens write the same position and colour, so they must end before new ones start.
    m_moveTween.Kill();
    m_veilTween.Kill();
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(GetEngine());
    if (Engine::RectTransform* graphic = m_graphicRectTfm.Get()) {
        const float y = interactable ? m_graphicYPoses.y : m_graphicYPoses.x;
        // The tween starts from wherever the graphic is now, so a quick change of tabs causes no
        // jump. Its lambdas hold a raw pointer, which is why it is bound to the graphic's object.
        m_moveTween =
            tweens
                .To([graphic] { return graphic->GetAnchoredPosition().y; },
                    [graphic](float value) {
                        graphic->SetAnchoredPosition({graphic->GetAnchoredPosition().x, value});
                    },
                    y, TweenDuration)
                .Easing(Engine::Ease::OutQuad)
                .UseRealTime()
                .BindTo(graphic->GetGameObject());
    }
    if (Engine::UiImage* veil = m_blackVeilImg.Get()) {
        m_veilTween = tweens
                          .To([veil] { return veil->GetColor().a; },
                              [veil](float alpha) {
                                  // The colour is read anew at each step and only its alpha
                                  // replaced, so a tint set meanwhile survives.
                                  Engine::Color color = veil->GetColor();
                                  color.a = alpha;
                                  veil->SetColor(color);
                              },
                              interactable ? VeilAlpha : 0.0f, TweenDuration)
                          .UseRealTime()
                          .BindTo(veil->GetGameObject());
    }
}

void CollectionItemBtn::SetButtonInfo(const UnlockableContent& content) {
    // Only the address is kept, so the content must outlive the button.
    m_content = &content;
    if (UI::PushButton* button = m_pushBtn.Get()) {
        button->SetTitleText(content.displayName.empty() ? content.name : content.displayName);
        // Dropping the old connection first keeps one click from raising the event twice when the
        // button is given new content.
        m_click.Disconnect();
        m_click = button->onClick.Connect([this] { onItemButtonClicked.Raise(*this); });
    }
    const auto rarity = static_cast<std::size_t>(content.rarity);
    const std::vector<Engine::Color>& colours =
        ApplicationManager::assets().rarityPrimaryColorArray;
    // A rarity beyond the colour array leaves the strip in its present colour.
    if (Engine::UiImage* strip = m_rarityImg.Get(); strip != nullptr && rarity < colours.size()) {
        strip->SetColor(colours[rarity]);
    }
    UpdateBtnStatus();
}

bool CollectionItemBtn::IsUnlocked() const {
    if (m_content == nullptr) {
        return false;
    }
    // Premium and VIP items count as unlocked here without a look at the saved data.
    return m_content->claimType == ClaimType::Premium || m_content->claimType == ClaimType::VIP ||
           ApplicationManager::datas().IsContentUnlocked(*m_content);
}

void CollectionItemBtn::UpdateBtnStatus() {
    SetActive(m_lockedOverGO, !IsUnlocked());
}

void CollectionItemBtn::SetHighlighted(bool active) {
    m_highlighted = active;
    SetActive(m_highlightGO, active);
}

void CollectionItemBtn::SetEquipped(bool active) {
    m_equipped = active;
    SetActive(m_equippedGO, active);
}

void CollectionItemBtn::OnDestroy() {
    m_click.Disconnect();
}

void CollectionPanel::CollectionContentPerType::Add(const UnlockableContent& content) {
    // InitContent offers the same item from several sources; comparing addresses keeps it from
    // being listed twice.
    for (const auto* list : {&m_commonRare_Assets, &m_epic_Assets, &m_legendary_Assets}) {
        if (std::find(list->begin(), list->end(), &content) != list->end()) {
            return;
        }
    }
    switch (content.rarity) {
    case Rarity::Legendary:
        m_legendary_Assets.push_back(&content);
        break;
    case Rarity::Epic:
        m_epic_Assets.push_back(&content);
        break;
    case Rarity::Common:
    // Common and Rare share one list, which PageContents uses to fill the slots the other two
    // leave free.
    case Rarity::Rare:
        m_commonRare_Assets.push_back(&content);
        break;
    }
}

// Fills the lists from three sources in turn: the given array, then registry items already
// unlocked, then premium ones. Within a list, items stay in the order they were first added.
// Unusable items are left out each time.
void CollectionPanel::CollectionContentPerType::InitContent(
    const UnlockableContentInfo& contentInfo, std::int32_t btnCountPerPage) {
    type = contentInfo.unlockableContentType;
    m_commonRare_Assets.clear();
    m_epic_Assets.clear();
    m_legendary_Assets.clear();
    for (const auto& content : contentInfo.unlockableContentArray) {
        if (content && content->usable) {
            Add(*content);
        }
    }
    const GameDatas& datas = ApplicationManager::datas();
    const auto registry = datas.GetUnlockableContentArray(type);
    for (const auto& content : registry) {
        if (content && content->usable && datas.IsContentUnlocked(*content)) {
            Add(*content);
        }
    }
    // Premium items are always listed.
    for (const auto& content : registry) {
        if (content && content->usable && content->claimType == ClaimType::Premium) {
            Add(*content);
        }
    }
    const std::size_t total =
        m_commonRare_Assets.size() + m_epic_Assets.size() + m_legendary_Assets.size();
    const std::int32_t perPage = std::max(btnCountPerPage, 1);
    // Rounded up so that a part-filled last page counts: 20 items at 9 per page give 3 pages. The
    // shares below divide by this count, so it has to be known first.
    pageCount = static_cast<std::int32_t>(
        std::ceil(static_cast<float>(total) / static_cast<float>(perPage)));
    epicCountPerPage = PerPage(m_epic_Assets.size(), pageCount);
    legendaryCountPerPage = PerPage(m_legendary_Assets.size(), pageCount);
}

// Gives the items of one page, legendary first, then epic, then the rest. Take 2 legendary, 4 epic
// and 14 common items at 9 per page: the shares are 1 and 2, so the first two pages hold 1 + 2 + 6
// and the third holds the last 2 common ones. A page past the end comes out empty.
std::vector<const UnlockableContent*>
CollectionPanel::CollectionContentPerType::PageContents(std::int32_t page,
                                                        std::int32_t btnCountPerPage) const {
    const auto perPage = static_cast<std::size_t>(std::max(btnCountPerPage, 1));
    std::size_t legendary = 0;
    std::size_t epic = 0;
    std::size_t commonRare = 0;
    // Earlier pages take their shares first; what they used is what this page skips.
    for (std::int32_t p = 0;; ++p) {
        // Each count is capped by what its list still holds, so the unsigned subtractions cannot
        // wrap, and by the room left on the page.
        const std::size_t legendaryHere =
            std::min({static_cast<std::size_t>(legendaryCountPerPage),
                      m_legendary_Assets.size() - legendary, perPage});
        const std::size_t epicHere =
            std::min({static_cast<std::size_t>(epicCountPerPage), m_epic_Assets.size() - epic,
                      perPage - legendaryHere});
        const std::size_t commonRareHere =
            std::min(perPage - legendaryHere - epicHere, m_commonRare_Assets.size() - commonRare);
        if (p >= page) {
            std::vector<const UnlockableContent*> items;
            const auto append = [&items](const std::vector<const UnlockableContent*>& list,
                                         std::size_t from, std::size_t count) {
                const auto first = list.begin() + static_cast<std::ptrdiff_t>(from);
                items.insert(items.end(), first, first + static_cast<std::ptrdiff_t>(count));
            };
            append(m_legendary_Assets, legendary, legendaryHere);
            append(m_epic_Assets, epic, epicHere);
            append(m_commonRare_Assets, commonRare, commonRareHere);
            return items;
        }
        legendary += legendaryHere;
        epic += epicHere;
        commonRare += commonRareHere;
    }
}

void CollectionPanel::Awake() {
    UI::AUIPanel::Awake();
    // Item and tab events are static, so the handlers check that the sender matches this panel's
    // own buttons.
    m_connections += CollectionItemBtn::onItemButtonClicked.Connect(
        [this](CollectionItemBtn& button) { OnClickSkinBtn(button); });
    // Buttons that were not set are skipped.
    const auto wire = [this](const Engine::Handle<UI::PushButton>& handle, auto action) {
        if (UI::PushButton* button = handle.Get()) {
            m_connections += button->onClick.Connect(action);
        }
    };
    wire(m_equipBtn, [this] { EquipCurrentlyInPreviewItem(); });
    wire(m_buyBtn, [this] { OnClickBuyBtn(); });
    wire(m_freeRVBtn, [this] { OnClickFreeRVBtn(); });
    wire(m_closeBtn, [this] { OnClickClose(); });
    wire(m_leftArrowBtn, [this] { OnClickLeftArrow(); });
    wire(m_rightArrowBtn, [this] { OnClickRightArrow(); });
    m_connections +=
        CollectionTabBtn::onClickTab.Connect([this](std::int32_t index) { OnClickTab(index); });
    // The authored text is saved before UpdateBottomBtn can overwrite it; it serves missions that
    // have no detail of their own.
    if (const Engine::Label* text = m_missionDetailText.Get()) {
        m_defaultMissionText = text->GetText();
    }
}

void CollectionPanel::OnDestroy() {
    m_connections.Clear();
    m_playerRotateTween.Kill();
}

// The player's stack is hidden while the panel is enabled, and OnDisable shows it again.
void CollectionPanel::OnEnable() {
    UI::AUIPanel::OnEnable();
    if (Character* player = GameManager::player()) {
        if (StackManager* stack = player->stackManager()) {
            stack->Hide();
        }
    }
    onCollectionPanelOpened.Raise();
}

void CollectionPanel::OnDisable() {
    UI::AUIPanel::OnDisable();
    if (Character* player = GameManager::player()) {
        if (StackManager* stack = player->stackManager()) {
            stack->Show();
        }
    }
    onCollectionPanelClosed.Raise();
}

void CollectionPanel::Init(const std::vector<const UnlockableContentInfo*>& _contentInfoArray) {
    m_playerRotateTween.Kill();
    if (Character* player = GameManager::player()) {
        Engine::Transform& body = player->GetTransform();
        // Turns the player to a yaw of 180 degrees in real time. The lambdas refer to the player's
        // transform, so the tween is bound to the player's object.
        m_playerRotateTween =
            Engine::TweenSystem::Of(GetEngine())
                .To([&body] { return body.GetRotation(); },
                    [&body](Engine::Quaternion rotation) { body.SetRotation(rotation); },
                    Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f), m_showDuration)
                .BindTo(player->GetGameObject())
                .UseRealTime();
    }
    m_collectionContentPerTypeArray.clear();
    // Null entries are skipped here and in CreateTabs alike, so a tab's index matches its type's
    // place in this array.
    for (const UnlockableContentInfo* info : _contentInfoArray) {
        if (info != nullptr) {
            m_collectionContentPerTypeArray.emplace_back().InitContent(*info, m_btnCountPerPage);
        }
    }
    CreateTabs(_contentInfoArray);
    m_currentPageIndex = 0;
    // The equipped marker stands in until the page is built and UpdateBottomBtn decides.
    SetBottomVisible(false, true, false, false, false);
    CreateAndShowPage(0);
    // Comes last because CreateAndShowPage sets the current type, by which the open tab is told
    // from the others.
    UpdateTabBtns();
}

void CollectionPanel::CreateTabs(
    const std::vector<const UnlockableContentInfo*>& contentInfoArray) {
    // Tabs of an earlier Init are removed first, even when the new content needs none.
    for (const auto& tab : m_tabBtns) {
        if (CollectionTabBtn* live = tab.Get()) {
            Engine::Destroy(live->GetGameObject());
        }
    }
    m_tabBtns.clear();
    Engine::GameObject* parent = m_tabBtnParent.Get();
    // A single type needs no tabs.
    if (parent == nullptr || !m_tabBtnTemplate || m_collectionContentPerTypeArray.size() < 2) {
        return;
    }
    std::int32_t index = 0;
    for (const UnlockableContentInfo* info : contentInfoArray) {
        if (info == nullptr) {
            continue;
        }
        Engine::GameObject& object = GetEngine().Instantiate(m_tabBtnTemplate, parent);
        object.SetName("CollectionTab_" + info->name);
        CollectionTabBtn* tab = object.GetComponent<CollectionTabBtn>();
        if (tab == nullptr) {
            continue;
        }
        tab->tabIndex = index++;
        if (UI::PushButton* button = tab->m_pushBtn.Get()) {
            button->SetTitleText(info->name);
        }
        m_tabBtns.emplace_back(tab);
    }
}

void CollectionPanel::UpdateTabBtns() {
    for (const auto& handle : m_tabBtns) {
        if (CollectionTabBtn* tab = handle.Get()) {
            tab->SetInteractable(tab->tabIndex != m_currentTypeIndex);
        }
    }
}

void CollectionPanel::OnClickTab(std::int32_t tabIndex) {
    const bool ours = std::any_of(m_tabBtns.begin(), m_tabBtns.end(), [&](const auto& tab) {
        return tab.Get() != nullptr && tab->tabIndex == tabIndex;
    });
    // A negative index becomes a huge one in the cast, so the size check rejects it too.
    if (!ours || !CanClick() || tabIndex == m_currentTypeIndex ||
        static_cast<std::size_t>(tabIndex) >= m_collectionContentPerTypeArray.size()) {
        return;
    }
    // What was tried belongs to the page left: the player wears its own again.
    TakeOffTriedItem();
    if (CollectionItemBtn* tried = m_currentlyInPreviewBtn.Get()) {
        tried->SetHighlighted(false);
    }
    m_currentlyInPreviewBtn = nullptr;
    // With no tried content, CreateBtnsCR starts from the item in use for the new type.
    m_currentlyInPreviewUnlockableContent = nullptr;
    m_currentPageIndex = 0;
    // The current type changes only here. TakeOffTriedItem above needs it to name the type being
    // left, so it has to run before this call.
    CreateAndShowPage(tabIndex);
    UpdateTabBtns();
}

const CollectionPanel::CollectionContentPerType* CollectionPanel::CurrentType() const {
    // As in OnClickTab, a negative index turns huge in the cast and gives null.
    const auto index = static_cast<std::size_t>(m_currentTypeIndex);
    return index < m_collectionContentPerTypeArray.size() ? &m_collectionContentPerTypeArray[index]
                                                          : nullptr;
}

// Rebuilds the open page without changing the type, and does nothing while the panel is inactive.
void CollectionPanel::CreateAndShowPage() {
    if (GetGameObject().IsActiveInHierarchy()) {
        CreateAndShowPage(m_currentTypeIndex);
    }
}

void CollectionPanel::CreateAndShowPage(std::int32_t _typeIndex) {
    m_currentTypeIndex = _typeIndex;
    const CollectionContentPerType* type = CurrentType();
    m_currentTypePageCount = type != nullptr ? type->pageCount : 0;
    // A routine still filling the last page would otherwise go on adding its buttons among the new
    // ones.
    StopRoutine(m_createBtnRoutine);
    if (GetGameObject().IsActiveInHierarchy()) {
        m_createBtnRoutine = StartRoutine(CreateBtnsCR(m_currentPageIndex));
    }
    UpdatePagePoints();
}

// Builds one page, a button per frame, so that the cost of creating them is spread out.
Engine::Routine CollectionPanel::CreateBtnsCR(std::int32_t page) {
    const CollectionContentPerType* type = CurrentType();
    if (type == nullptr) {
        co_return;
    }
    const GameDatas& datas = ApplicationManager::datas();
    // Content already tried is kept across page changes, so its button is highlighted again when
    // its page returns. On a page without it no button is the tried one, and the bottom controls
    // are hidden.
    if (m_currentlyInPreviewUnlockableContent == nullptr) {
        m_currentlyInPreviewUnlockableContent = datas.GetCurrentUnlockableContent(type->type);
    }
    m_currentlyInPreviewBtn = nullptr;
    m_currentlyEquipedBtn = nullptr;
    DestroyBtns();
    // The worn item of this page's own type: the area may list its types in any order.
    const std::int32_t equippedID =
        datas.GetUnlockableContentData(type->type).currentUnlockableContentID;
    // The list is taken before the first wait, so later frames no longer need the type.
    const std::vector<const UnlockableContent*> items = type->PageContents(page, m_btnCountPerPage);
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
        if (slot > 0) {
            co_await Engine::NextFrame{};
        }
        const UnlockableContent& item = *items[slot];
        // Without a set parent the buttons go straight under the panel.
        Engine::GameObject* parent =
            m_skinBtnParent.Get() != nullptr ? &m_skinBtnParent->GetGameObject() : &GetGameObject();
        Engine::GameObject& object = GetEngine().Instantiate(m_skinBtnTemplate, parent);
        object.SetName("CollectionPanel_" + std::to_string(slot) + "_" +
                       std::string(EnumName(item.rarity)) + "Btn");
        CollectionItemBtn* button = object.GetComponent<CollectionItemBtn>();
        if (button == nullptr) {
            button = &object.AddComponent<CollectionItemBtn>();
        }
        button->SetButtonInfo(item);
        // The tried item is matched by address, but the equipped one by index, because the saved
        // data holds an ID.
        if (&item == m_currentlyInPreviewUnlockableContent) {
            m_currentlyInPreviewBtn = button;
            button->SetHighlighted(true);
        }
        if (item.index == equippedID) {
            m_currentlyEquipedBtn = button;
            button->SetEquipped(true);
        }
        m_skinBtnList.emplace_back(button);
    }
    // Waits for the whole page, since the tried item's button may be the last one made.
    UpdateBottomBtn();
}

void CollectionPanel::DestroyBtns() {
    for (auto it = m_skinBtnList.rbegin(); it != m_skinBtnList.rend(); ++it) {
        if (CollectionItemBtn* button = it->Get()) {
            // Switching the button off first takes it out of view even if the destruction takes
            // effect later.
            button->GetGameObject().SetActive(false);
            Engine::Destroy(button->GetGameObject());
        }
    }
    m_skinBtnList.clear();
}

void CollectionPanel::OnClickRightArrow() {
    // Pages do not turn while one is being built; the count check also guards the modulo below.
    if (IsCreatingButtons() || m_currentTypePageCount <= 0) {
        return;
    }
    m_currentPageIndex = (m_currentPageIndex + 1) % m_currentTypePageCount;
    CreateAndShowPage(m_currentTypeIndex);
}

void CollectionPanel::OnClickLeftArrow() {
    if (IsCreatingButtons() || m_currentTypePageCount <= 0) {
        return;
    }
    // The page count is added before the subtraction so that page 0 of 3 gives 2 and not a
    // negative index.
    m_currentPageIndex = (m_currentPageIndex + m_currentTypePageCount - 1) % m_currentTypePageCount;
    CreateAndShowPage(m_currentTypeIndex);
}

// The arrows disappear at the first and last pages. The text counts from one, as in "2 / 3", and
// is empty when there is a single page or none.
void CollectionPanel::UpdatePagePoints() {
    SetActive(m_leftArrowBtn, m_currentPageIndex != 0);
    SetActive(m_rightArrowBtn, m_currentPageIndex < m_currentTypePageCount - 1);
    if (Engine::Label* text = m_pageText.Get()) {
        text->SetText(m_currentTypePageCount > 1 ? std::to_string(m_currentPageIndex + 1) + " / " +
                                                       std::to_string(m_currentTypePageCount)
                                                 : std::string());
    }
}

void CollectionPanel::OnClickSkinBtn(CollectionItemBtn& _skinBtnClicked) {
    // Another panel's buttons raise the same static event, so the sender is looked up among this
    // page's buttons.
    const bool ours = std::any_of(m_skinBtnList.begin(), m_skinBtnList.end(),
                                  [&](const auto& b) { return b.Get() == &_skinBtnClicked; });
    if (!ours || !CanClick()) {
        return;
    }
    CollectionItemBtn* tried = m_currentlyInPreviewBtn.Get();
    if (tried != nullptr) {
        tried->SetHighlighted(false);
    }
    // A new item is put on the player and highlighted. A second click on the tried item takes it
    // off again and leaves no button tried, which hides the bottom controls.
    if (tried != &_skinBtnClicked) {
        m_currentlyInPreviewUnlockableContent = _skinBtnClicked.Content();
        if (m_currentlyInPreviewUnlockableContent != nullptr) {
            ShowOnPlayer(*m_currentlyInPreviewUnlockableContent);
        }
        m_currentlyInPreviewBtn = &_skinBtnClicked;
        _skinBtnClicked.SetHighlighted(true);
    } else {
        const CollectionContentPerType* type = CurrentType();
        m_currentlyInPreviewUnlockableContent =
            type != nullptr ? ApplicationManager::datas().GetCurrentUnlockableContent(type->type)
                            : nullptr;
        TakeOffTriedItem();
        m_currentlyInPreviewBtn = nullptr;
    }
    UpdateBottomBtn();
}

// Puts an item on the player for trying only; the panel records a choice in
// EquipCurrentlyInPreviewItem. A character skin is loaded whole, while other content is matched
// against the skin's accessory slots by its identifier.
void CollectionPanel::ShowOnPlayer(const UnlockableContent& content) {
    Character* player = GameManager::player();
    if (player == nullptr) {
        return;
    }
    if (content.unlockableContentType == UnlockableContentType::CHARACTER_SKIN) {
        player->LoadSkin(Prefabs::SkinTemplate(content.contentToLoad));
        return;
    }
    CharacterSkin* skin = player->skin();
    if (skin == nullptr) {
        return;
    }
    // One item tried at a time: what another try put on comes off first.
    skin->LoadAccessoriesFromDatas();
    for (const SkinAccessorySlot& slot : skin->accessorySlots) {
        const bool inSlot = std::any_of(
            slot.skinAccessories.begin(), slot.skinAccessories.end(),
            [&](const SkinAccessory& a) { return a.accessoryIdentifier == content.contentToLoad; });
        // Slots that do not hold the item keep what the player wears there. In a slot that does,
        // the item is shown and the others are switched off.
        if (!inSlot) {
            continue;
        }
        for (const SkinAccessory& accessory : slot.skinAccessories) {
            SetActive(accessory.accessoryObject,
                      accessory.accessoryIdentifier == content.contentToLoad);
        }
    }
}

void CollectionPanel::TakeOffTriedItem() {
    Character* player = GameManager::player();
    const CollectionContentPerType* type = CurrentType();
    if (player == nullptr || type == nullptr) {
        return;
    }
    // Depends on the current type, so it must be called before that type changes.
    if (type->type == UnlockableContentType::CHARACTER_SKIN) {
        player->LoadDefaultSkin();
    } else if (CharacterSkin* skin = player->skin()) {
        skin->LoadAccessoriesFromDatas();
    }
}

// The controls share one place, and callers show at most one of them at a time.
void CollectionPanel::SetBottomVisible(bool equip, bool marker, bool buy, bool freeRV,
                                       bool mission) {
    SetActive(m_equipBtn, equip);
    SetActive(m_equippedGO, marker);
    SetActive(m_buyBtn, buy);
    SetActive(m_freeRVBtn, freeRV);
    SetActive(m_missionDetailContainer, mission);
}

void CollectionPanel::UpdateBottomBtn() {
    CollectionItemBtn* tried = m_currentlyInPreviewBtn.Get();
    const UnlockableContent* content = tried != nullptr ? tried->Content() : nullptr;
    if (content == nullptr) {
        SetBottomVisible(false, false, false, false, false);
        return;
    }
    // Tested before IsUnlocked, since an equipped item is normally unlocked too and would get the
    // equip button instead of the marker.
    if (tried == m_currentlyEquipedBtn.Get()) {
        SetBottomVisible(false, true, false, false, false);
        return;
    }
    if (tried->IsUnlocked()) {
        SetBottomVisible(true, false, false, false, false);
        return;
    }
    switch (content->claimType) {
    case ClaimType::Shop:
        SetBottomVisible(false, false, true, false, false);
        if (UI::PushButton* buy = m_buyBtn.Get()) {
            buy->SetCurrencyAsset(content->priceCurrency);
            buy->SetValueText(content->price == 0
                                  ? std::string("FREE")
                                  : MathHelper::ConvertToEngineeringNotation(content->price, 3, 3));
            // Without a currency the amount owned counts as zero, so only a free item can then be
            // taken.
            const std::uint64_t owned =
                content->priceCurrency != nullptr
                    ? ApplicationManager::datas().GetCurrencyValue(content->priceCurrency->name)
                    : 0;
            buy->SetInteractable(owned >= content->price);
        }
        break;
    case ClaimType::RV:
        if (content->itemRVCountPrice <= 0) {
            break;
        }
        SetBottomVisible(false, false, false, true, false);
        if (UI::PushButton* video = m_freeRVBtn.Get()) {
            std::string title = "FREE";
            if (content->itemRVCountPrice > 1) {
                const auto& counts =
                    ApplicationManager::datas().GetUnlockableContentSaveDictionnary(
                        content->unlockableContentType);
                // An item that takes several videos shows its progress: with 1 watched of 3 the
                // title is "FREE 1/3". An item with no saved count shows 0, and one that needs a
                // single video shows just "FREE".
                const std::int32_t* watched = counts.Find(content->index);
                title += " " + std::to_string(watched != nullptr ? *watched : 0) + "/" +
                         std::to_string(content->itemRVCountPrice);
            }
            video->SetTitleText(title);
        }
        break;
    case ClaimType::Mission:
        SetBottomVisible(false, false, false, false, true);
        if (Engine::Label* text = m_missionDetailText.Get()) {
            text->SetText(content->missionDetail.empty() ? m_defaultMissionText
                                                         : content->missionDetail);
        }
        break;
    default:
        break;
    }
}

void CollectionPanel::EquipCurrentlyInPreviewItem() {
    CollectionItemBtn* tried = m_currentlyInPreviewBtn.Get();
    if (tried == nullptr || tried->Content() == nullptr || !tried->IsUnlocked()) {
        return;
    }
    // Empty when the equipped item is on another page, as only the present page has buttons.
    if (CollectionItemBtn* previous = m_currentlyEquipedBtn.Get()) {
        previous->SetEquipped(false);
    }
    ApplicationManager::datas().SetCurrentUnlockableContent(*tried->Content());
    // UpdateBottomBtn compares the tried button with this handle, so it has to be set before that
    // call.
    m_currentlyEquipedBtn = tried;
    tried->SetEquipped(true);
    // The equip button has done its work: the marker takes its place.
    UpdateBottomBtn();
}

void CollectionPanel::OnClickBuyBtn() {
    CollectionItemBtn* tried = m_currentlyInPreviewBtn.Get();
    const UnlockableContent* content = tried != nullptr ? tried->Content() : nullptr;
    if (content == nullptr || content->claimType != ClaimType::Shop || tried->IsUnlocked()) {
        return;
    }
    // A free item skips the spending altogether. If the currency cannot be spent, nothing is
    // unlocked and the panel stays as it was.
    if (content->price > 0 &&
        (content->priceCurrency == nullptr ||
         !ApplicationManager::TrySpendCurrency(content->priceCurrency->name, content->price,
                                               FeedbackFlags::None))) {
        return;
    }
    if (!ApplicationManager::datas().UnlockContent(*content)) {
        return;
    }
    tried->UpdateBtnStatus();
    UI::PushButton* button = tried->m_pushBtn.Get();
    UI::PushButtonSkin* skin = button != nullptr ? button->Skin() : nullptr;
    // Without an unlock animation the item is equipped at once; otherwise that waits for the
    // animation's end.
    if (skin == nullptr || !skin->HasUnlockAnimation()) {
        EquipCurrentlyInPreviewItem();
        return;
    }
    // Clicks are blocked so that no other item can become the tried one before the animation's end
    // equips it.
    SetCanClick(false);
    skin->onUnlockAnimationFinishedAction = [self = Engine::Handle<CollectionPanel>(this), skin] {
        skin->onUnlockAnimationFinishedAction = nullptr;
        if (CollectionPanel* panel = self.Get()) {
            panel->SetCanClick(true);
            panel->EquipCurrentlyInPreviewItem();
        }
    };
    // Started after the action is set, so even an animation that ends at once finds it.
    button->LaunchUnlockAnimation();
}

void CollectionPanel::OnClickFreeRVBtn() {
    if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
        scene->ShowRewardedVideo(
            [self = Engine::Handle<CollectionPanel>(this)](RewardedVideoEvent event) {
                // The panel may be gone when the video ends, and the handle then gives null.
                if (CollectionPanel* panel = self.Get()) {
                    panel->OnRVUnlockSkin(event);
                }
            },
            RewardedPlacement);
    }
}

// Unlike a purchase, a video does not equip the item. Once it is unlocked, the bottom controls
// offer the equip button.
void CollectionPanel::OnRVUnlockSkin(RewardedVideoEvent adEvent) {
    CollectionItemBtn* tried = m_currentlyInPreviewBtn.Get();
    const UnlockableContent* content = tried != nullptr ? tried->Content() : nullptr;
    if (adEvent != RewardedVideoEvent::Rewarded || content == nullptr) {
        return;
    }
    if (ApplicationManager::datas().UnlockContent(*content)) {
        tried->UpdateBtnStatus();
        if (UI::PushButton* button = tried->m_pushBtn.Get()) {
            button->LaunchUnlockAnimation();
        }
    }
    // Runs even when UnlockContent returns false, so the count in the video button's title is read
    // again.
    UpdateBottomBtn();
}

// Both ways out, the back action and the close button, come through here, so neither leaves a
// tried item on the player.
void CollectionPanel::LeavePreview() {
    if (Character* player = GameManager::player()) {
        player->LoadDefaultSkin();
        // The flag belongs to PlayerCharacter, so another kind of character skips it.
        if (auto* gardener = dynamic_cast<PlayerCharacter*>(player)) {
            gardener->inShopPreview = false;
        }
    }
}

bool CollectionPanel::OnBackAction() {
    LeavePreview();
    return true;
}

void CollectionPanel::OnClickClose() {
    LeavePreview();
    if (UI::AUIManager* ui = UIManager()) {
        ui->Back(false);
    }
}

// Loot and the banner are hidden while the panel is open. The money canvas and the scene are
// handled apart, so either may be missing.
void CollectionPanel::SetWorldOverlaysShown(bool shown) {
    if (UI::AUIManager* ui = UIManager()) {
        if (MoneyTopCanvas* money = ui->GetTopCanvas<MoneyTopCanvas>()) {
            money->SetAllowLootVisible(shown);
        }
    }
    if (ASceneManager* scene = ApplicationManager::currentSceneManager()) {
        if (shown) {
            scene->ShowBanner();
        } else {
            scene->HideBanner();
        }
    }
}

// Not a coroutine itself: the set-up runs as soon as it is called, and the base class's routine is
// handed back.
Engine::Routine CollectionPanel::ShowPanelCR(float delay, bool instant) {
    SetWorldOverlaysShown(false);
    Engine::VirtualCamera* camera = m_tryOnCamera.Get();
    Character* player = GameManager::player();
    if (camera != nullptr && player != nullptr) {
        // FrameTryOn reads the field of view, so it is set first. Framing before the camera is
        // shown lets it open in the right pose.
        camera->fieldOfView = TryOnFieldOfView;
        camera->SetFollow(&player->GetGameObject());
        FrameTryOn();
        CameraManager::ShowCamera(*camera);
    }
    return UI::AUIPanel::ShowPanelCR(delay, instant);
}

Engine::Routine CollectionPanel::HidePanelCR(float delay, bool instant) {
    SetWorldOverlaysShown(true);
    // Goes by the camera alone, so the view returns to the game even if the player has gone.
    if (m_tryOnCamera.Get() != nullptr) {
        CameraManager::ReturnToGameCamera();
    }
    // Ends the opening turn if the panel is closed before it finishes.
    m_playerRotateTween.Kill();
    return UI::AUIPanel::HidePanelCR(delay, instant);
}

void CollectionPanel::Update() {
    // Repeated each frame because the box's place on the screen may change.
    FrameTryOn();
    TurnPlayerByDrag();
}

void CollectionPanel::FrameTryOn() {
    const auto* screen = GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::RectTransform* box = m_pageBoxTfm.Get();
    if (screen == nullptr || box == nullptr) {
        return;
    }
    const Engine::Rect whole = screen->GetScreenRect();
    const Engine::Rect page = box->GetScreenRect();
    // Written as a negated test so that a NaN height is rejected along with zero and negative
    // ones.
    if (!(whole.height > 0.0f)) {
        return;
    }
    // The box's top edge as a share of the screen's height. On a screen 1000 high, a box from 100
    // to 500 gives 0.5, so the feet go to 0.52 and the drag area takes the upper 500. The clamp
    // keeps the feet between 0.05 and 0.7 for very low or tall boxes.
    const float boxTop = (page.y + page.height - whole.y) / whole.height;
    const float feet = std::clamp(boxTop + TryOnGap, 0.05f, TryOnLowestFeet);
    if (Engine::VirtualCamera* camera = m_tryOnCamera.Get()) {
        const CollectionTryOnPose pose =
            FitTryOnFigure(TryOnFigureHeight, feet, TryOnTop, camera->fieldOfView, TryOnPitch);
        camera->followOffset = pose.followOffset;
        camera->lookHeight = pose.lookHeight;
    }
    if (SlideArea* slide = m_slideAreaPreview.Get()) {
        const float bottom = page.y + page.height;
        slide->area = {whole.x, bottom, whole.width,
                       std::max(whole.y + whole.height - bottom, 0.0f)};
    }
}

void CollectionPanel::TurnPlayerByDrag() {
    const SlideArea* slide = m_slideAreaPreview.Get();
    Character* player = GameManager::player();
    if (slide == nullptr || player == nullptr || !slide->isMoving()) {
        return;
    }
    // Sideways and upward movement add up, so dragging right or up turns the player the same way.
    const float degrees = -(slide->delta.x + slide->delta.y) * m_previewRotSensitivity;
    // The rotation is built on the one before it, so a single NaN would spoil all that follow.
    if (degrees == 0.0f || !std::isfinite(degrees)) {
        return;
    }
    // The finger has the player now: the turn towards the camera would fight it.
    m_playerRotateTween.Kill();
    Engine::Transform& body = player->GetTransform();
    // Multiplying on the left turns the player about the world's upright axis, whatever its
    // present rotation.
    body.SetRotation(Engine::Quaternion::Euler(0.0f, degrees, 0.0f) * body.GetRotation());
}

// Clears the tried item, so the next opening starts from the one in use.
void CollectionPanel::OnHideFinished() {
    UI::AUIPanel::OnHideFinished();
    if (CollectionItemBtn* tried = m_currentlyInPreviewBtn.Get()) {
        tried->SetHighlighted(false);
    }
    m_currentlyInPreviewBtn = nullptr;
    m_currentlyInPreviewUnlockableContent = nullptr;
    // Stopped before the buttons are destroyed, or it would go on adding new ones to the hidden
    // panel.
    StopRoutine(m_createBtnRoutine);
    DestroyBtns();
}

} // namespace Tovel
