#pragma once

#include "engine/canvas/label.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/render/camera_component.h"
#include "engine/tween/tween.h"
#include "game/ads/a_ads_agent.h"
#include "game/characters/slide_area.h"
#include "game/data/unlockable_content.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/push_button.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

class GameDatas;
struct CurrencyAsset;

// One dot under the shop's pages; the current page's dot is full size, the others shrink away.
class PagePoint final : public Engine::Component {
public:
    static constexpr float TweenDuration = 0.5f;

    Engine::Handle<Engine::RectTransform> m_inner;

    bool IsCurrent() const { return m_isCurrent; }
    void SetIsCurrent(bool current);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetScaleAtOnce();

    Engine::Tween m_tweener;
    bool m_isCurrent = false;
};

// The row of page dots: as many active dots as pages, made from the template on demand.
class PagePointManager final : public Engine::Component {
public:
    Engine::Template m_pointTemplate;
    std::vector<Engine::Handle<PagePoint>> m_points;

    void SetPageCount(std::int32_t pageCount);
    void SetPageIndex(std::int32_t pageIndex);
};

// A tab of the shop: one per content type.
class ShopTabBtn final : public Engine::Component {
public:
    Engine::Event<std::int32_t> onClick;
    Engine::Handle<UI::PushButton> m_pushBtn;

    void Init(std::int32_t typeIndex);
    std::int32_t TypeIndex() const { return m_typeIndex; }
    bool IsInteractable() const;
    void SetInteractable(bool interactable);

protected:
    void OnDestroy() override;

private:
    std::int32_t m_typeIndex = 0;
    Engine::Connection m_press;
};

// One item of a shop or collection page. Its clicks, and its asks to stop or resume taking
// touches during an unlock effect, go out class-wide: the open page listens.
class SkinBtn final : public Engine::Component {
public:
    static inline Engine::Event<bool> setCanClickAction;
    static inline Engine::Event<SkinBtn&> onSkinButtonClicked;
    static inline Engine::Event<> onClickFxSkinBtn;

    Engine::Handle<UI::PushButton> m_pushBtn;
    Engine::Handle<Engine::GameObject> m_lockedOverGO;
    Engine::Handle<Engine::Label> m_nameText;
    Engine::Handle<Engine::UiImage> m_swatchImage;
    std::vector<Engine::Handle<Engine::GameObject>> m_rvCacheArray;
    std::vector<Engine::Handle<Engine::GameObject>> m_trophyCacheArray;
    std::vector<Engine::Handle<Engine::GameObject>> m_premiumCacheArray;
    std::vector<Engine::Handle<Engine::GameObject>> m_VIPCacheArray;
    std::vector<Engine::Handle<Engine::GameObject>> m_WeeklyCacheArray;

    const UnlockableContent* Content() const { return m_content; }
    void SetButtonInfo(const UnlockableContent& content);
    void UpdateBtnStatus();
    bool IsUnlocked() const;
    bool CompareItem(const UnlockableContent& otherItem) const { return m_content == &otherItem; }
    bool IsEquipped() const { return m_equipped; }
    void SetHighlighted(bool active);
    void SetEquipped(bool active);
    void UnlockFxAndEquipNewItem();
    static void SetGOArrayActive(bool active,
                                 const std::vector<Engine::Handle<Engine::GameObject>>& array);

protected:
    void OnDestroy() override;

private:
    void OnUnlockAnimationFinished();

    const UnlockableContent* m_content = nullptr;
    bool m_equipped = false;
    bool m_waitingForUnlockEffect = false;
    Engine::Connection m_press;
};

// The shop's turntable scene, away from the world: a camera drawing only the "Shop" layer into
// the preview picture, the turntable the character model stands on, and per tab the place the
// camera moves to.
class ShopPreviewContainer final : public Engine::Component {
public:
    static constexpr std::string_view LayerName = "Shop";

    Engine::Handle<Engine::GameObject> charaPreviewRotTfm;
    Engine::Handle<Engine::CameraComponent> previewCamera;
    std::vector<Engine::Handle<Engine::GameObject>> camTargetTfmArray;
    float camTweenDuration = 0.4f;
};

// The full-screen shop: a tab per content type, pages of item buttons, the random unlock for
// currency, free currency for a video, and the page arrows and dots.
class ShopPanel final : public UI::AUIPanel {
public:
    static constexpr std::string_view UnlockItemPlacement = "RV_ShopPanel_UnlockItem";
    static constexpr std::string_view FreeMoneyPlacement = "RV_ShopPanel_FreeMoney";

    // A tab's items sorted into the rows they are shown in.
    struct ShopTabContent {
        std::vector<const UnlockableContent*> m_classic_Assets;
        std::vector<const UnlockableContent*> m_RV_Assets;
        std::vector<const UnlockableContent*> m_VIP_Assets;
        std::int32_t pageCount = 0;

        const std::vector<const UnlockableContent*>& Classic_Assets() const {
            return m_classic_Assets;
        }
        const std::vector<const UnlockableContent*>& RV_Assets() const { return m_RV_Assets; }
        const std::vector<const UnlockableContent*>& VIP_Assets() const { return m_VIP_Assets; }
        void InitTabContent(const UnlockableContentInfo& contentInfo, std::int32_t btnCountPerPage,
                            const GameDatas& datas);
    };

    // ---- Authored ----
    Engine::Handle<ShopPreviewContainer> m_shopPreviewContainer;
    // Over the preview picture: a drag there turns the turntable.
    Engine::Handle<SlideArea> m_slideAreaPreview;
    Engine::Handle<Engine::RectTransform> m_rawImgTfm;
    // Degrees per second of the turntable while idle.
    Engine::Vector3 m_previewRotationSpeed{0.0f, 30.0f, 0.0f};
    // Degrees per unit of drag, and the pause of the idle turn after a drag.
    float m_previewRotSensitivity = 1.0f;
    float m_autoRotDelay = 2.5f;
    Engine::Handle<Engine::HorizontalLayoutGroup> m_horizontalLayoutGroup;
    Engine::Handle<Engine::GameObject> m_tabBtnParent;
    Engine::Template m_shopTabBtnTemplate;
    Engine::Handle<PagePointManager> m_pagePointManager;
    Engine::Handle<UI::PushButton> m_randomBuyBtn;
    Engine::Handle<UI::PushButton> m_freeMoneyRVBtn;
    Engine::Handle<UI::PushButton> m_leftArrowBtn;
    Engine::Handle<UI::PushButton> m_rightArrowBtn;
    Engine::Handle<UI::PushButton> m_homeBtn;
    Engine::Handle<Engine::GameObject> m_bigSkinBtnLineContainer;
    Engine::Handle<Engine::GameObject> m_RVSkinBtnParent;
    Engine::Handle<Engine::GameObject> m_VIPSkinBtnParent;
    Engine::Handle<Engine::GameObject> m_gridSkinBtnParent;
    Engine::Template m_skinBtnTemplate;
    Engine::Template m_bigSkinBtnTemplate;
    std::int32_t m_btnCountPerPage = 10;

    // ---- Read by the page and by tests ----
    const std::vector<Engine::Handle<ShopTabBtn>>& tabBtns() const { return m_tabBtns; }
    const std::vector<Engine::Handle<SkinBtn>>& skinBtns() const { return m_skinBtns; }
    SkinBtn* currentlyEquipedBtn() const { return m_currentlyEquipedBtn.Get(); }
    std::int32_t currentTabIndex() const { return m_currentTabIndex; }
    std::int32_t currentPageIndex() const { return m_currentPageIndex; }
    std::int32_t currentTabPageCount() const { return m_currentTabPageCount; }
    std::uint64_t currentPrice() const { return m_currentPrice; }
    const CurrencyAsset* currentPriceCurrency() const { return m_currentPriceCurrency; }
    const ShopTabContent& tabContent(std::size_t tab) const { return m_shopTabContentArray[tab]; }

    void Init() {}
    void OnClickHomeBtn();
    void OnClickTabBtn(std::int32_t tabIndex);
    void OnClickRightArrow();
    void OnClickLeftArrow();
    void OnSkinButtonClicked(SkinBtn& skinBtnClicked);
    void OnSkinButtonUnlockVideoEnd(RewardedVideoEvent adEvent);
    void CreateAndShowPage(std::int32_t tabIndex);
    void CreateSkinButtons();
    void DestroyBtns();
    void UpdateTabBtn();
    void UpdatePagePoints();
    void UpdateRndBtnStatus();
    void OnClickRandomUnlock();
    void OnClickFreeMoneyRV();
    void OnFreeMoneyVideoEnd(RewardedVideoEvent adEvent);
    void GainMoney();
    // The preview shows the character in what it wears now (rebuilt the frame after an equip,
    // once the wearer has taken the change).
    void OnEquipUpdateInstantiatedPreviewItem(const UnlockableContent& content);
    void ReplaceCam(bool instant);
    // Puts an object and all its descendants on the layer only the preview camera sees.
    static void SetLayerRecursively(Engine::GameObject& object);
    Engine::GameObject* previewModel() const { return m_previewModel.Get(); }

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnDisable() override;

protected:
    Engine::Routine ShowPanelCR(float delay, bool instant) override;
    void OnHideFinished() override;

private:
    const UnlockableContentInfo* CurrentInfo() const;
    void AddSkinButton(const Engine::Template& buttonTemplate, Engine::GameObject& parent,
                       const UnlockableContent& content, const std::string& name);

    std::vector<Engine::Handle<ShopTabBtn>> m_tabBtns;
    std::vector<Engine::Handle<SkinBtn>> m_skinBtns;
    Engine::Handle<SkinBtn> m_currentlyEquipedBtn;
    Engine::Handle<SkinBtn> m_rvSkinButtonClicked;
    std::int32_t m_currentTabIndex = 0;
    std::int32_t m_currentPageIndex = 0;
    std::int32_t m_currentTabPageCount = 0;
    // Kept at full width: balances and prices are unsigned 64-bit.
    std::uint64_t m_currentPrice = 0;
    const CurrencyAsset* m_currentPriceCurrency = nullptr;
    std::vector<ShopTabContent> m_shopTabContentArray;
    Engine::ConnectionList m_connections;
    Engine::Handle<Engine::GameObject> m_previewModel;
    bool m_previewDirty = true;
    Engine::Tween m_camPosTween;
    Engine::Tween m_camRotTween;
    float m_currentBlocRotTimer = 0.0f;

    void SetPreviewActive(bool active);
    // Lays the tab row out once, in tab order, then leaves it alone: moving the current tab to
    // the end of its parent (drawn on top) must not move it along the row.
    Engine::Routine TabLayoutCR();
    void RebuildPreviewModel();
};

} // namespace Tovel
