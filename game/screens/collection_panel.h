#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/tween/tween.h"
#include "game/ads/a_ads_agent.h"
#include "game/characters/slide_area.h"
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

// Where the try-on camera stands from the player and how high above the player's feet it
// looks, for a figure of `height` to fill the screen rows from `feetRow` to `headRow`
// (fractions of the screen's height from its bottom) through a vertical `fieldOfView`,
// looking down by `pitch` (degrees).
struct CollectionTryOnPose {
    Engine::Vector3 followOffset;
    float lookHeight = 0.0f;
};
CollectionTryOnPose FitTryOnFigure(float height, float feetRow, float headRow, float fieldOfView,
                                   float pitch);

// A content-type tab of the collection. The chosen tab cannot be pressed: it stands raised and
// unveiled, the others sit lower under a light veil.
class CollectionTabBtn final : public Engine::Component {
public:
    static constexpr float TweenDuration = 0.3f;
    static constexpr float VeilAlpha = 0.3f;
    static inline Engine::Event<std::int32_t> onClickTab;

    std::int32_t tabIndex = 0;
    Engine::Handle<UI::PushButton> m_pushBtn;
    Engine::Handle<Engine::UiImage> m_blackVeilImg;
    Engine::Handle<Engine::RectTransform> m_graphicRectTfm;
    // Anchored heights of the graphic: x while it cannot be pressed, y while it can.
    Engine::Vector2 m_graphicYPoses;

    bool IsInteractable() const;
    void SetInteractable(bool interactable);

    void Awake() override;

protected:
    void OnDestroy() override;

private:
    Engine::Tween m_moveTween;
    Engine::Tween m_veilTween;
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
    Engine::Handle<Engine::Label> m_missionDetailText;
    Engine::Handle<Engine::GameObject> m_equippedGO;
    std::int32_t m_btnCountPerPage = 8;
    Engine::Template m_tabBtnTemplate;
    Engine::Handle<Engine::GameObject> m_tabBtnParent;
    // The page's box: the player trying things on is filmed standing clear above it.
    Engine::Handle<Engine::RectTransform> m_pageBoxTfm;
    Engine::Handle<Engine::VirtualCamera> m_tryOnCamera;
    // Over the screen above the box: a drag there turns the player.
    Engine::Handle<SlideArea> m_slideAreaPreview;
    // Degrees per unit of drag.
    float m_previewRotSensitivity = 1.0f;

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
    // Shows the page group of another content type, from its first page.
    void OnClickTab(std::int32_t tabIndex);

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
    std::int32_t CurrentTypeIndex() const { return m_currentTypeIndex; }
    const std::vector<Engine::Handle<CollectionTabBtn>>& TabBtns() const { return m_tabBtns; }
    bool IsCreatingButtons() const { return IsRoutineRunning(m_createBtnRoutine); }

    void Awake() override;
    void Update() override;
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
    // Dresses the player in the item, for the eyes only: nothing is saved.
    static void ShowOnPlayer(const UnlockableContent& content);
    // Puts back what the player wears of the tried item's type.
    void TakeOffTriedItem();
    void CreateTabs(const std::vector<const UnlockableContentInfo*>& contentInfoArray);
    void UpdateTabBtns();
    // Places the try-on camera so the whole player stands in the screen above the box.
    void FrameTryOn();
    void TurnPlayerByDrag();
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
    std::vector<Engine::Handle<CollectionTabBtn>> m_tabBtns;
    std::string m_defaultMissionText;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel
