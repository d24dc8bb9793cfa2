/*
 * Builds the shop page as a tree of UI elements and stores its parts in the fields of ShopPanel.
 * Repeated items are not placed here: the panel receives templates for tabs, item buttons and page
 * dots, together with the rows meant to hold them. The character preview is a small separate scene
 * whose camera draws into a render target, and a raw image on the page shows that same target.
 * Both the page and the preview scene are left inactive.
 */
#include "game/prefabs/shop_prefab.h"

#include "engine/canvas/layout_group.h"
#include "engine/canvas/raw_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "game/characters/slide_area.h"
#include "game/prefabs/screen_kit.h"
#include "game/screens/shop_panel.h"
#include "game/ui/push_button_skin.h"

#include <string>

namespace Tovel::Prefabs {

namespace {

using namespace ScreenKit;

constexpr Color kShopBack{0.16f, 0.20f, 0.32f, 1.0f};
constexpr Color kLockedVeil{0.10f, 0.11f, 0.16f, 0.92f};
constexpr Color kGold{1.0f, 0.84f, 0.2f, 1.0f};
// Five grid buttons with the rows' gap of 14 take 5 * 120 + 4 * 14 = 656 of the 680 available. Two
// big buttons take 614, and a third would not fit. Check these sums when changing a size, the gap
// or the page count.
constexpr Vector2 GridBtnSize{120.0f, 150.0f};
constexpr Vector2 BigBtnSize{300.0f, 120.0f};
// One row of grid buttons fits a phone held upright.
constexpr std::int32_t GridBtnsPerPage = 5;

// A small label in a corner of an item button telling how it is obtained.
GameObject& Tag(GameObject& parent, const std::string& text, Color color,
                const Engine::Sprite& round) {
    GameObject& tag =
        UI::CreateAnchoredElement(parent, "Tag: " + text, TopRight, {-4.0f, -4.0f}, {70.0f, 28.0f})
            .GetGameObject();
    Picture(tag, round, color);
    TextIn(tag, text, 16.0f, Color::White());
    tag.SetActive(false);
    return tag;
}

// An item button: its colour swatch and name on the skin (hidden while a shop item is locked),
// the equipped frame, the unlock flash, and over them the locked overlay and its tags.
Engine::Template SkinBtnTemplate(const std::string& name, Vector2 size,
                                 const Engine::Sprite& round) {
    // The size and sprite are captured by copy because the callback runs when an instance is
    // built, after this function has returned. Each run makes its own parts, so the pointers and
    // handles set below stay within one instance.
    return Engine::Template(name, [size, round](GameObject& root) {
        // The rect transform comes first, since the picture and the stretched children are laid
        // out against it. Its size is also what the row uses, because rows do not resize their
        // children.
        root.AddComponent<Engine::RectTransform>().SetSizeDelta(size);
        Picture(root, round, kDialog, true);
        GameObject& skinObject = UI::CreateStretchedElement(root, "Skin");
        skinObject.AddComponent<Engine::CanvasGroup>();
        auto& skin = skinObject.AddComponent<UI::PushButtonSkin>();
        skin.ignoreTimeScale = true;
        skin.m_graphicTfm = skinObject.GetComponent<Engine::RectTransform>();
        // The swatch side follows the button's height, so one template serves both sizes: 82.5 on
        // a grid button and 66 on a big one.
        GameObject& swatch = UI::CreateAnchoredElement(skinObject, "Swatch", Top, {0.0f, -12.0f},
                                                       {size.y * 0.55f, size.y * 0.55f})
                                 .GetGameObject();
        Engine::UiImage& swatchImage = Picture(swatch, round, Color::White());
        GameObject& caption = UI::CreateAnchoredElement(skinObject, "Name", Bottom, {0.0f, 8.0f},
                                                        {size.x - 8.0f, 40.0f})
                                  .GetGameObject();
        Engine::Label& nameText = TextIn(caption, {}, 17.0f, kInk);
        // This overlay and the two after it are created later than the swatch and caption, so they
        // tint them from above. Their alpha below one keeps the item readable, and each starts
        // hidden.
        GameObject& equipped = UI::CreateStretchedElement(skinObject, "Equipped");
        Picture(equipped, round, Color{0.2f, 0.7f, 0.33f, 0.35f});
        equipped.SetActive(false);
        skin.m_equippedTickGOArray.emplace_back(equipped);
        GameObject& selector = UI::CreateStretchedElement(skinObject, "Selected");
        Picture(selector, round, Color{1.0f, 1.0f, 1.0f, 0.25f});
        selector.SetActive(false);
        skin.m_selectorObject = selector;
        GameObject& flash = UI::CreateStretchedElement(skinObject, "UnlockFX");
        Picture(flash, round, Color{kGold.r, kGold.g, kGold.b, 0.8f});
        flash.SetActive(false);
        skin.m_unlockFXGO = flash;

        // A child of the root rather than of the skin, so it stays visible while the skin is
        // hidden. Unlike the other overlays it is left active, so a fresh button reads as locked
        // until its state is set.
        GameObject& locked = UI::CreateStretchedElement(root, "Locked");
        Picture(locked, round, kLockedVeil);
        TextIn(locked, "?", 44.0f, Color::White());
        auto& button = root.AddComponent<UI::PushButton>();
        button.m_skin = &skin;
        auto& item = root.AddComponent<SkinBtn>();
        item.m_pushBtn = button;
        item.m_lockedOverGO = locked;
        item.m_nameText = nameText;
        item.m_swatchImage = swatchImage;
        // The tags are created after the locked overlay and under the root, so they remain visible
        // on a locked item. They share one corner, so two shown together would cover each other.
        item.m_rvCacheArray.emplace_back(
            Tag(root, "VIDEO", Color{0.29f, 0.55f, 0.95f, 1.0f}, round));
        item.m_trophyCacheArray.emplace_back(Tag(root, "TROPHY", kGold, round));
        item.m_WeeklyCacheArray.emplace_back(
            Tag(root, "WEEKLY", Color{0.6f, 0.3f, 0.8f, 1.0f}, round));
    });
}

Engine::Template TabBtnTemplate(const Engine::Sprite& round) {
    return Engine::Template("ShopTabBtn", [round](GameObject& root) {
        root.AddComponent<Engine::RectTransform>().SetSizeDelta({200.0f, 64.0f});
        // The press lands on this child, while the root carries the size for the row and the tab
        // component. The title is empty, but its label exists and can be filled for each tab.
        UI::PushButton& button = Button(root, "Tab", {}, Centre, {}, {200.0f, 64.0f},
                                        Color{0.98f, 0.63f, 0.20f, 1.0f}, round);
        // The current tab cannot be pressed, yet it reads as chosen rather than disabled.
        button.SetForceBlackVeilInvisible(true);
        UI::PushButtonSkin& skin = *button.Skin();
        GameObject& selector = UI::CreateStretchedElement(skin.GetGameObject(), "Selected");
        Picture(selector, round, Color{1.0f, 1.0f, 1.0f, 0.35f});
        selector.SetActive(false);
        skin.m_selectorObject = selector;
        root.AddComponent<ShopTabBtn>().m_pushBtn = button;
    });
}

Engine::Template PagePointTemplate(const Engine::Sprite& round) {
    return Engine::Template("PagePoint", [round](GameObject& root) {
        root.AddComponent<Engine::RectTransform>().SetSizeDelta({26.0f, 26.0f});
        Picture(root, round, kPlate);
        GameObject& inner = UI::CreateStretchedElement(root, "Inner");
        Picture(inner, round, Color::White());
        // A scale of zero hides the inner dot while it stays active, so it can be shown by scaling
        // alone.
        inner.GetTransform().SetLocalScale(Engine::Vector3::Zero());
        root.AddComponent<PagePoint>().m_inner = inner.GetComponent<Engine::RectTransform>();
    });
}

// The height offset counts from the parent's top edge, with negative values going down. Every such
// row is 680 wide and centres its children 14 apart.
GameObject& RowArea(GameObject& parent, const std::string& name, float y, float height) {
    GameObject& area =
        UI::CreateAnchoredElement(parent, name, Top, {0.0f, y}, {680.0f, height}).GetGameObject();
    Row(area, 14.0f);
    return area;
}

// The picture's side on a phone held upright: no more pixels drawn than shown.
constexpr float PreviewSide = 340.0f;
// A render target is sized in whole pixels and the cast drops any fraction, so keep the side a
// whole number.
constexpr int PreviewPixels = static_cast<int>(PreviewSide);
// Far under the world, where the game's camera never looks.
constexpr Engine::Vector3 PreviewPlace{0.0f, -300.0f, 0.0f};

// The turntable scene and its camera drawing into `target`; per tab, where the camera frames
// the character from: the whole figure for outfits, the head for haircuts and accessories.
ShopPreviewContainer& BuildPreviewRig(Engine::Scene& scene, Engine::SpriteId target) {
    Engine::Engine& engine = scene.GetEngine();
    // The rig is created in the scene itself and not under the page, so the page's layout and
    // movement do not touch it.
    GameObject& rig = scene.CreateGameObject("ShopPreview");
    rig.GetTransform().SetPosition(PreviewPlace);
    auto& preview = rig.AddComponent<ShopPreviewContainer>();
    GameObject& turntable = engine.CreateGameObject("Turntable", &rig);
    preview.charaPreviewRotTfm = turntable;
    GameObject& lens = engine.CreateGameObject("PreviewCamera", &rig);
    auto& camera = lens.AddComponent<Engine::CameraComponent>();
    camera.fieldOfView = 30.0f;
    camera.nearClip = 0.1f;
    camera.farClip = 50.0f;
    camera.clearColor = Color{0.85f, 0.90f, 0.97f, 1.0f};
    // The camera draws this one layer, so a figure has to be put on it to appear in the picture.
    camera.cullingMask = Engine::LayerMask::GetMask({ShopPreviewContainer::LayerName}).value;
    camera.targetTexture = target;
    preview.previewCamera = camera;
    struct Framing {
        Engine::Vector3 eye;
        Engine::Vector3 lookAt;
    };
    // The order must match the tabs, because each spot is found by its place in the array. With a
    // view of 30 degrees, the first spot, about 5.01 away, sees some 2.69 units of height, enough
    // for a whole figure. The second, about 2.42 away, sees about 1.30 and so closes in on the
    // head.
    const Framing framings[] = {{{0.0f, 1.2f, 5.0f}, {0.0f, 0.85f, 0.0f}},
                                {{0.0f, 1.75f, 2.4f}, {0.0f, 1.45f, 0.0f}},
                                {{0.0f, 1.6f, 3.2f}, {0.0f, 1.2f, 0.0f}}};
    for (const Framing& framing : framings) {
        GameObject& spot = engine.CreateGameObject("CameraTarget", &rig);
        spot.GetTransform().SetLocalPosition(framing.eye);
        // The direction is worked out in the rig's space but set as a world rotation. The two
        // agree because the rig is moved and never turned here.
        spot.GetTransform().SetRotation(
            Engine::Quaternion::LookRotation(framing.lookAt - framing.eye));
        preview.camTargetTfmArray.emplace_back(spot);
    }
    // Switched off last, so the second camera draws nothing until the rig is activated.
    rig.SetActive(false);
    return preview;
}

} // namespace

ShopPanel& BuildShopPanel(GameObject& layer, const Engine::Sprite& round) {
    auto& panel = Screen<ShopPanel>(layer, "ShopPanel");
    GameObject& object = panel.GetGameObject();
    UI::AddColorImage(object, kShopBack);
    // The page's hidden position is 120 lower than its resting one. The background colour sits on
    // the panel object instead, so it does not slide along.
    GameObject& page = Container(panel, {0.0f, -120.0f});
    // Under both money counters, which stay on top at the top left.
    GameObject& tabs = RowArea(page, "Tabs", -240.0f, 70.0f);
    GameObject& bigRows =
        UI::CreateAnchoredElement(page, "BigRows", Top, {0.0f, -636.0f}, {680.0f, 260.0f})
            .GetGameObject();
    GameObject& rvRow = RowArea(bigRows, "RVRow", 0.0f, BigBtnSize.y);
    // The second row starts at 120 + 12 = 132 and ends at 252, inside the 260 of its parent.
    // Taller big buttons need a taller parent, and the grid below would have to move down.
    GameObject& vipRow = RowArea(bigRows, "VIPRow", -BigBtnSize.y - 12.0f, BigBtnSize.y);
    GameObject& grid = RowArea(page, "Grid", -912.0f, GridBtnSize.y);
    GameObject& points =
        UI::CreateAnchoredElement(page, "PagePoints", Top, {0.0f, -1076.0f}, {300.0f, 30.0f})
            .GetGameObject();
    Row(points, 12.0f);

    panel.m_tabBtnParent = tabs;
    panel.m_horizontalLayoutGroup = tabs.GetComponent<Engine::HorizontalLayoutGroup>();
    panel.m_shopTabBtnTemplate = TabBtnTemplate(round);
    panel.m_bigSkinBtnLineContainer = bigRows;
    panel.m_RVSkinBtnParent = rvRow;
    panel.m_VIPSkinBtnParent = vipRow;
    panel.m_gridSkinBtnParent = grid;
    panel.m_skinBtnTemplate = SkinBtnTemplate("SkinBtn", GridBtnSize, round);
    panel.m_bigSkinBtnTemplate = SkinBtnTemplate("BigSkinBtn", BigBtnSize, round);
    panel.m_btnCountPerPage = GridBtnsPerPage;
    // One target id links both ends: the preview camera writes to it and the raw image below reads
    // it.
    const Engine::SpriteId target = Engine::RenderSystem::Of(layer.GetEngine())
                                        .Assets()
                                        .RegisterRenderTarget(PreviewPixels, PreviewPixels);
    panel.m_shopPreviewContainer = BuildPreviewRig(*layer.GetScene(), target);
    GameObject& picture =
        UI::CreateAnchoredElement(page, "Preview", Top, {0.0f, -330.0f}, {PreviewSide, PreviewSide})
            .GetGameObject();
    auto& image = picture.AddComponent<Engine::RawImage>();
    image.SetTexture(target);
    image.SetRaycastTarget(false);
    panel.m_rawImgTfm = picture.GetComponent<Engine::RectTransform>();
    panel.m_slideAreaPreview = picture.AddComponent<SlideArea>();
    // About half a turn for a drag across the picture.
    panel.m_previewRotSensitivity = 70.0f;
    auto& dots = points.AddComponent<PagePointManager>();
    dots.m_pointTemplate = PagePointTemplate(round);
    panel.m_pagePointManager = dots;

    GameObject& heading =
        UI::CreateAnchoredElement(page, "Title", Top, {0.0f, -20.0f}, {400.0f, 56.0f})
            .GetGameObject();
    TextIn(heading, "SHOP", 40.0f, Color::White());
    panel.m_homeBtn =
        Button(page, "Home", "Back", TopRight, {-16.0f, -16.0f}, {140.0f, 56.0f}, kBlue, round);
    // The arrows are centred on the grid row: 932 + 110 / 2 equals 912 + 150 / 2, both 987. Move
    // them together with the grid.
    panel.m_leftArrowBtn =
        Button(page, "Left", "<", Top, {-318.0f, -932.0f}, {44.0f, 110.0f}, kBlue, round);
    panel.m_rightArrowBtn =
        Button(page, "Right", ">", Top, {318.0f, -932.0f}, {44.0f, 110.0f}, kBlue, round);
    // The two bottom buttons are 300 wide at 170 either side of the middle, which leaves a gap of
    // 40 between them.
    panel.m_randomBuyBtn = Button(page, "RandomUnlock", "UNLOCK RANDOM", Bottom, {-170.0f, 40.0f},
                                  {300.0f, 96.0f}, kGreen, round, true);
    UI::PushButton& freeMoney = Button(page, "FreeMoney", "FREE COINS", Bottom, {170.0f, 40.0f},
                                       {300.0f, 96.0f}, kBlue, round, true);
    freeMoney.SetAdButton(true);
    panel.m_freeMoneyRVBtn = freeMoney;
    // Added last and to the panel object, so it covers the buttons on the page and does not move
    // with the container.
    panel.SetBlockClickObject(&Blocker(object));
    return panel;
}

} // namespace Tovel::Prefabs
