#pragma once

#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/tween/tween.h"
#include "game/ads/a_ads_agent.h"
#include "game/data/unlockable_content.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/push_button.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovel {

// One item of a collection page: a push button titled with the content's name, a locked veil,
// a highlight while the player tries it on and a mark while it is worn.
class CollectionItemBtn final : public Engine::Component {
public:
    static inline Engine::Event<CollectionItemBtn&> onItemButtonClicked;

    Engine::Handle<UI::PushButton> m_pushBtn;
    // Tinted with the rarity's colour of the registry.
    Engine::Handle<Engine::UiImage> m_rarityImg;
    Engine::Handle<Engine::GameObject> m_lockedOverGO;
    Engine::Handle<Engine::GameObject> m_highlightGO;
    Engine::Handle<Engine::GameObject> m_equippedGO;

    const UnlockableContent* Content() const { return m_content; }
    void SetButtonInfo(const UnlockableContent& content);
    // Owned, or a premium or VIP item, which every player may wear.
    bool IsUnlocked() const;
    void UpdateBtnStatus();
    void SetHighlighted(bool active);
    void SetEquipped(bool active);
    bool IsHighlighted() const { return m_highlighted; }
    bool IsEquipped() const { return m_equipped; }

protected:
    void OnDestroy() override;

private:
    const UnlockableContent* m_content = nullptr;
    bool m_highlighted = false;
    bool m_equipped = false;
    Engine::Connection m_click;
};

// The full-screen collection of outfits and accessories that a collection spot opens: the
// contents of its types, sorted by rarity with a share of legendary and epic items on every
// page; an item can be tried on, worn, bought or unlocked with videos. While it is open the
// world waits for the player: its opening and closing are announced class-wide (the idle
// detector pauses).
class CollectionPanel : public UI::AUIPanel {
public:
    // The contents of one type, by rarity, and how they spread over the pages.
    class CollectionContentPerType {
    public:
        UnlockableContentType type = UnlockableContentType::CHARACTER_SKIN;
        std::int32_t pageCount = 0;
        std::int32_t epicCountPerPage = 1;
        std::int32_t legendaryCountPerPage = 1;

        const std::vector<const UnlockableContent*>& CommonRare_Assets() const {
            return m_commonRare_Assets;
        }
        const std::vector<const UnlockableContent*>& Epic_Assets() const { return m_epic_Assets; }
        const std::vector<const UnlockableContent*>& Legendary_Assets() const {
            return m_legendary_Assets;
        }

        void InitContent(const UnlockableContentInfo& contentInfo, std::int32_t btnCountPerPage);
        // The page's items in slot order: its legendary share, its epic share, then common and
        // rare items up to the page's size.
        std::vector<const UnlockableContent*> PageContents(std::int32_t page,
                                                           std::int32_t btnCountPerPage) const;

    private:
        // Each content is listed once, however many of the rules would list it.
        void Add(const UnlockableContent& content);

        std::vector<const UnlockableContent*> m_commonRare_Assets;
        std::vector<const UnlockableContent*> m_epic_Assets;
        std::vector<const UnlockableContent*> m_legendary_Assets;
    };

    static inline Engine::Event<> onCollectionPanelOpened;
    static inline Engine::Event<> onCollectionPanelClosed;
    static constexpr const char* RewardedPlacement = "Collection Panel RV Unlock";

    Engine::Template m_skinBtnTemplate;
    Engine::Handle<Engine::RectTransform> m_skinBtnParent;
    Engine::Handle<UI::PushButton> m_leftArrowBtn;
    Engine::Handle<UI::PushButton> m_rightArrowBtn;
    Engine::Handle<Engine::Label> m_pageText;
    Engine::Handle<UI::PushButton> m_equipBtn;
    Engine::Handle<UI::PushButton> m_buyBtn;
    Engine::Handle<UI::PushButton> m_freeRVBtn;
    Engine::Handle<UI::PushButton> m_closeBtn;
    Engine::Handle<Engine::GameObject> m_missionDetailContainer;
    Engine::Handle<Engine::GameObject> m_equippedGO;
    std::int32_t m_btnCountPerPage = 8;

    void Init(const std::vector<const UnlockableContentInfo*>& _contentInfoArray);
    void CreateAndShowPage();
    void CreateAndShowPage(std::int32_t _typeIndex);
    void DestroyBtns();
    void OnClickRightArrow();
    void OnClickLeftArrow();
    void UpdatePagePoints();
    void OnClickSkinBtn(CollectionItemBtn& _skinBtnClicked);
    void UpdateBottomBtn();
    void EquipCurrentlyInPreviewItem();
    void OnClickBuyBtn();
    void OnClickFreeRVBtn();
    void OnRVUnlockSkin(RewardedVideoEvent adEvent);
    void OnClickClose();
    bool OnBackAction() override;

    const std::vector<Engine::Handle<CollectionItemBtn>>& SkinBtnList() const {
        return m_skinBtnList;
    }
    CollectionItemBtn* CurrentlyInPreviewBtn() const { return m_currentlyInPreviewBtn.Get(); }
    CollectionItemBtn* CurrentlyEquipedBtn() const { return m_currentlyEquipedBtn.Get(); }
    const UnlockableContent* CurrentlyInPreviewContent() const {
        return m_currentlyInPreviewUnlockableContent;
    }
    const std::vector<CollectionContentPerType>& ContentPerType() const {
        return m_collectionContentPerTypeArray;
    }
    std::int32_t CurrentPageIndex() const { return m_currentPageIndex; }
    bool IsCreatingButtons() const { return IsRoutineRunning(m_createBtnRoutine); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Engine::Routine ShowPanelCR(float delay, bool instant) override;
    Engine::Routine HidePanelCR(float delay, bool instant) override;
    void OnHideFinished() override;

private:
    Engine::Routine CreateBtnsCR(std::int32_t page);
    const CollectionContentPerType* CurrentType() const;
    // Puts the player back in the outfit it wears.
    void LeavePreview();
    // The money bar's loot display and the banner, which the full-screen page covers.
    void SetWorldOverlaysShown(bool shown);
    void SetBottomVisible(bool equip, bool marker, bool buy, bool freeRV, bool mission);

    std::vector<Engine::Handle<CollectionItemBtn>> m_skinBtnList;
    Engine::Handle<CollectionItemBtn> m_currentlyInPreviewBtn;
    Engine::Handle<CollectionItemBtn> m_currentlyEquipedBtn;
    const UnlockableContent* m_currentlyInPreviewUnlockableContent = nullptr;
    std::int32_t m_currentPageIndex = 0;
    std::int32_t m_currentTypeIndex = 0;
    std::int32_t m_currentTypePageCount = 0;
    Engine::RoutineHandle m_createBtnRoutine;
    std::vector<CollectionContentPerType> m_collectionContentPerTypeArray;
    Engine::Tween m_playerRotateTween;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel
