/*
 * Builds the game's interface in code: the panels on one layer, the popups on another. Each
 * builder makes a screen, lays out its elements with the shared kit helpers and stores the parts
 * in the screen component's fields, through which the screen's own logic reaches them. Pieces made
 * in varying numbers, such as collection items, tabs and gauge segments, are handed over as
 * templates instead. BuildGameScreens is the entry: it gets one round sprite for all the builders,
 * registers the screens with the UI manager and returns the game panel. The consent question goes
 * to MainScenePrompts rather than to the manager.
 */
#include "game/prefabs/game_screens_prefab.h"

#include "engine/camera/virtual_camera.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_factory.h"
#include "game/characters/slide_area.h"
#include "game/economy/currency_display.h"
#include "game/prefabs/screen_kit.h"
#include "game/prefabs/shop_prefab.h"
#include "game/screens/ad_popup.h"
#include "game/screens/buff_ui_manager.h"
#include "game/screens/collection_panel.h"
#include "game/screens/game_panel.h"
#include "game/screens/gdpr_popup.h"
#include "game/screens/interact_popup.h"
#include "game/screens/item_unlock_popup.h"
#include "game/screens/leave_game_popup.h"
#include "game/screens/main_scene_prompts.h"
#include "game/screens/main_scene_ui_manager.h"
#include "game/screens/network_alert_popup.h"
#include "game/screens/offline_earning_popup.h"
#include "game/screens/rating_popup.h"
#include "game/screens/settings_panel.h"
#include "game/screens/shop_panel.h"
#include "game/screens/upgrade_popup.h"
#include "game/ui/canvas_builder.h"
#include "game/ui/fit_in_parent.h"
#include "game/ui/icon_library.h"
#include "game/ui/move_and_fade_rect_transform.h"
#include "game/ui/push_button.h"
#include "game/ui/push_button_skin.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Prefabs {

namespace {

using namespace ScreenKit;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

// A buff's badge: its name, the time left and a gauge that empties with it; hidden until the
// buff runs.
BuffDisplay& BuildBuffBadge(GameObject& parent, const std::string& name, const std::string& title,
                            Vector2 position, Color color, const Engine::Sprite& round) {
    // The three parts stack downwards in the badge: the button takes 60, the gauge starts at -64
    // and is 12 high, so it ends at -76, where the timer begins. Changing one height means moving
    // the parts below it.
    GameObject& object =
        UI::CreateAnchoredElement(parent, "Buff: " + name, TopRight, position, {180.0f, 96.0f})
            .GetGameObject();
    auto& display = object.AddComponent<BuffDisplay>();
    GameObject& container = UI::CreateStretchedElement(object, "Container");
    display.m_container = container;
    UI::PushButton& badge =
        Button(container, name, title, Top, {0.0f, 0.0f}, {180.0f, 60.0f}, color, round);
    display.button = badge;
    display.m_fillImgArray.emplace_back(
        Gauge(container, "Time", Top, {0.0f, -64.0f}, {180.0f, 12.0f}, color, round));
    GameObject& timer =
        UI::CreateAnchoredElement(container, "Timer", Top, {0.0f, -76.0f}, {180.0f, 22.0f})
            .GetGameObject();
    display.m_timerText = TextIn(timer, "0:00", 18.0f, kInk);
    object.SetActive(false);
    return display;
}

// The gauges, buttons and buffs hang under one container whose CanvasGroup is given to the panel,
// so they can be faded together. The blocker is made on the panel itself, outside that group, and
// so is not faded with them.
GamePanel& BuildGamePanel(GameObject& layer, const Engine::Sprite& round) {
    auto& panel = Screen<GamePanel>(layer, "GamePanel");
    GameObject& hud = Container(panel, {0.0f, 80.0f});
    panel.m_gamePanelGroup = hud.GetComponent<Engine::CanvasGroup>();

    // The gauges sit right of the middle, clear of the currency counters down the left and of
    // the settings button at the right, on a phone held upright as on a wide window.
    constexpr float gaugeX = 70.0f;
    // The width is GamePanel's own constant, not a number written here, so the drawn gauge cannot
    // drift from the length the panel declares.
    const Vector2 completionSize{GamePanel::CompletionGaugeLength, 22.0f};
    Engine::UiImage& completion =
        Gauge(hud, "CompletionGauge", Top, {gaugeX, -24.0f}, completionSize, kBloom, round);
    panel.m_completionGaugeImage = completion;
    // Gauge returns the fill image, and the track is its parent. The marker is hung on the track,
    // so its left anchor is the track's end whatever the fill shows.
    GameObject& track = *completion.GetGameObject().GetParent();
    // Placed from the gauge's left end by the level's completion ratio.
    Engine::RectTransform& marker =
        UI::CreateAnchoredElement(track, "CompletionMarker", Left, {}, {6.0f, 34.0f});
    // Centres the marker on its position: being 6 wide, it reaches 3 to each side of the point
    // that the ratio gives.
    marker.SetPivot({0.5f, 0.5f});
    UI::AddColorImage(marker.GetGameObject(), Color::White()).SetRaycastTarget(false);
    panel.m_completionMarkerImage = marker;

    Engine::UiImage& water =
        Gauge(hud, "WaterGauge", Top, {gaugeX, -58.0f}, {300.0f, 30.0f}, kWater, round);
    panel.m_waterGaugeImage = water;
    // The text hangs on the track as well, beside the fill image and not inside it.
    panel.m_waterGaugeText =
        TextIn(*water.GetGameObject().GetParent(), "0 / 0", 20.0f, Color::White());
    // Same width and x as the water gauge above. That gauge starts at -58 and is 30 high, so it
    // ends at -88 and this line follows 4 below it.
    GameObject& outOfWater =
        UI::CreateAnchoredElement(hud, "OutOfWater", Top, {gaugeX, -92.0f}, {300.0f, 30.0f})
            .GetGameObject();
    TextIn(outOfWater, "OUT OF WATER", 22.0f, kRed);
    outOfWater.SetActive(false);
    panel.m_outOfWaterText = outOfWater;

    panel.m_settingsBtn = WithIcon(
        Button(hud, "Settings", "", TopRight, {-16.0f, -16.0f}, {64.0f, 64.0f}, kBlue, round),
        "settings");
    // Low on the right: the top is the money's and the buffs', the bottom left the joystick's.
    panel.m_shopBtn =
        Button(hud, "Shop", "Shop", {1.0f, 0.0f}, {-16.0f, 24.0f}, {150.0f, 70.0f}, kBloom, round);

    // The two badges are placed by hand in one column: the first starts at -130 and is 96 high,
    // ending at -226, and the second starts at -236. A third would go at -342 to keep the gap of
    // 10.
    GameObject& buffs = UI::CreateStretchedElement(hud, "Buffs");
    auto& buffUI = buffs.AddComponent<BuffUIManager>();
    buffUI.m_moneyBuffDisplay =
        BuildBuffBadge(buffs, "Money", "SOFT x2", {-110.0f, -130.0f}, kGreen, round);
    buffUI.m_taskBuffDisplay =
        BuildBuffBadge(buffs, "Task", "TASKS x2", {-110.0f, -236.0f}, kBlue, round);
    panel.m_buffUIManager = buffUI;
    panel.SetBlockClickObject(&Blocker(panel.GetGameObject()));
    return panel;
}

// The dialog box of a full page with its title at the top (the box returned).
GameObject& PageBox(UI::AUIPanel& panel, const std::string& title, Vector2 anchor, Vector2 position,
                    Vector2 size, const Engine::Sprite& round) {
    GameObject& page = Container(panel, {0.0f, -120.0f});
    GameObject& box =
        UI::CreateAnchoredElement(page, "Box", anchor, position, size).GetGameObject();
    Picture(box, round, kDialog, true);
    // The fitting is on the box itself here, while popups put it on a frame around theirs. A scale
    // tween added to this box would compete with the fitting; use FittedBox if one is needed.
    box.AddComponent<UI::FitInParent>();
    GameObject& heading =
        UI::CreateAnchoredElement(box, "Title", Top, {0.0f, -24.0f}, {400.0f, 50.0f})
            .GetGameObject();
    TextIn(heading, title, 34.0f, kInk);
    return box;
}

// A settings row: its background and its name on the left; the caller adds its control.
template <typename Row>
Row& SettingsRow(GameObject& box, std::vector<Engine::Handle<SettingsElement>>& rows,
                 const std::string& name, const Engine::Sprite& round) {
    // The row's place comes from how many rows exist already: the first lies at -100, the second
    // at -170, the third at -240. The order of the calls is thus the order on the screen, and each
    // row must go into the list before the next one is built.
    const float y = -100.0f - 70.0f * static_cast<float>(rows.size());
    GameObject& object =
        UI::CreateAnchoredElement(box, "Row: " + name, Top, {0.0f, y}, {600.0f, 64.0f})
            .GetGameObject();
    auto& row = object.AddComponent<Row>();
    row.m_backColorImg = Picture(object, round, kTrack);
    GameObject& caption =
        UI::CreateAnchoredElement(object, "Name", Left, {24.0f, 0.0f}, {330.0f, 60.0f})
            .GetGameObject();
    TextIn(caption, name, 26.0f, kInk, Engine::TextAnchor::MiddleLeft);
    // Appending is also what moves the next row down by 70, so a row left out of the list would be
    // covered by the one after it.
    rows.emplace_back(row);
    return row;
}

// A switch is a button that serves as the track, with a dot on it. The row receives the button for
// presses, the button's own image so that it can be recoloured, and the dot's rect so that it can
// be moved.
SettingsRadialElement& SettingsSwitch(GameObject& box,
                                      std::vector<Engine::Handle<SettingsElement>>& rows,
                                      const std::string& name, const Engine::Sprite& round) {
    auto& row = SettingsRow<SettingsRadialElement>(box, rows, name, round);
    UI::PushButton& track = Button(row.GetGameObject(), name, "", Right, {-90.0f, 0.0f},
                                   {150.0f, 56.0f}, SettingsRadialElement::BACKDARKBLUE, round);
    row.m_pushButton = track;
    row.m_radialBackColorImg = track.GetGameObject().GetComponent<Engine::UiImage>();
    // The dot starts left of the centre. At -40 a 48-wide dot leaves 11 to the left end of the
    // 150-wide track, and at +40 it leaves the same 11 on the right.
    GameObject& dot = UI::CreateAnchoredElement(track.GetGameObject(), "Dot", Centre,
                                                {-40.0f, 0.0f}, {48.0f, 48.0f})
                          .GetGameObject();
    Picture(dot, round, Color::White());
    row.m_DotRectTfm = dot.GetComponent<Engine::RectTransform>();
    return row;
}

// A volume row: the track's icon (a full disc when it plays, a ring when muted) mutes it; the
// slider on its right sets its level.
SettingsSoundSliderElement& SettingsVolume(GameObject& box,
                                           std::vector<Engine::Handle<SettingsElement>>& rows,
                                           const std::string& name, SoundManagerTracks track,
                                           const Engine::Sprite& round,
                                           const std::array<Engine::Sprite, 2>& offOn) {
    auto& row = SettingsRow<SettingsSoundSliderElement>(box, rows, name, round);
    row.m_track = track;
    // The pair is ordered off, then on: index 0 is the ring and index 1 the disc. The row keeps
    // both to swap between them.
    row.m_offOnSpriteArray = offOn;
    UI::PushButton& mute = Button(row.GetGameObject(), name + " mute", "", Right, {-330.0f, 0.0f},
                                  {52.0f, 52.0f}, kBlue, round);
    row.pushButton = mute;
    GameObject& icon =
        UI::CreateAnchoredElement(mute.GetGameObject(), "Icon", Centre, {}, {30.0f, 30.0f})
            .GetGameObject();
    Engine::UiImage& iconImage = UI::AddColorImage(icon, Color::White());
    // Starts with the picture for a track that plays. The row's saved state is not consulted here.
    iconImage.SetSprite(offOn[1]);
    // The icon lies on the mute button, so it must not take the press meant for the button beneath
    // it.
    iconImage.SetRaycastTarget(false);
    row.m_icon = iconImage;

    // The slider ends 90 from the row's right edge and is 220 wide, so it begins at 310 from that
    // edge. The mute button ends at 330, which leaves 20 between the two.
    GameObject& bar = UI::CreateAnchoredElement(row.GetGameObject(), name + " slider", Right,
                                                {-90.0f, 0.0f}, {220.0f, 40.0f})
                          .GetGameObject();
    Picture(bar, round, SettingsRadialElement::BACKDARKBLUE, true);
    GameObject& fillArea = UI::CreateStretchedElement(bar, "Fill Area");
    Engine::RectTransform& fill =
        *UI::CreateStretchedElement(fillArea, "Fill").GetComponent<Engine::RectTransform>();
    Picture(fill.GetGameObject(), round, SettingsRadialElement::GREEN);
    GameObject& handleArea = UI::CreateStretchedElement(bar, "Handle Slide Area");
    Engine::RectTransform& handle =
        UI::CreateAnchoredElement(handleArea, "Handle", Centre, {}, {40.0f, 40.0f});
    Picture(handle.GetGameObject(), round, Color::White());
    // Added last, when the fill and the handle it is given exist. Both rects sit in stretched
    // areas of the bar, so they are placed relative to the bar's full size.
    auto& slider = bar.AddComponent<ClickSoundSlider>();
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    row.m_slider = slider;
    return row;
}

SettingsPanel& BuildSettingsPanel(GameObject& layer, const Engine::Sprite& round) {
    auto& panel = Screen<SettingsPanel>(layer, "SettingsPanel");
    // A little low, clear of the money bar beside its title.
    GameObject& box = PageBox(panel, "SETTINGS", Centre, {0.0f, -40.0f}, {660.0f, 1090.0f}, round);
    // A reference to the panel's own list, not a copy: the helpers fill it while they build, and
    // its size gives each new row its place.
    std::vector<Engine::Handle<SettingsElement>>& rows = panel.m_elementArray;
    Engine::RenderAssets& assets = Engine::RenderSystem::Of(layer.GetEngine()).Assets();
    const auto icon = [&assets](Engine::SpriteFactory::SpriteImage picture) {
        return Engine::Sprite::From(assets, assets.RegisterSprite(std::move(picture.image), {}));
    };
    // Registered once and shared by both volume rows, so the pictures are not registered again for
    // each row. The ring must come first, as index 0 stands for off.
    const std::array<Engine::Sprite, 2> offOn{icon(Engine::SpriteFactory::Ring(48, 8)),
                                              icon(Engine::SpriteFactory::Circle(48))};
    panel.m_soundElement = SettingsSwitch(box, rows, "Sound", round);
    panel.m_musicElement = SettingsSwitch(box, rows, "Music", round);
    panel.m_sfxSlider =
        SettingsVolume(box, rows, "Sound volume", SoundManagerTracks::Sfx, round, offOn);
    panel.m_musicSlider =
        SettingsVolume(box, rows, "Music volume", SoundManagerTracks::Music, round, offOn);
    panel.m_vibrationElement = SettingsSwitch(box, rows, "Vibration", round);
    panel.m_notificationElement = SettingsSwitch(box, rows, "Notifications", round);
    panel.m_stackingElement = SettingsSwitch(box, rows, "Carried stack", round);
    panel.m_fpsCounterElement = SettingsSwitch(box, rows, "Frame counter", round);
    panel.m_joystickVisibilityElement = SettingsSwitch(box, rows, "Joystick shown", round);
    panel.m_joystickTypeElement = SettingsSwitch(box, rows, "Joystick follows", round);
    // The eleventh row: it starts at -800 and ends at -864. The Privacy and Terms buttons reach
    // 226 up from the bottom of the 1090-high box, which is also 864 from its top. The column is
    // therefore full, and another row needs a taller box.
    auto& quality = SettingsRow<SettingsQualityChooseElement>(box, rows, "Quality", round);
    // The array tells the two buttons apart by index alone: 0 is "<" and 1 is ">". Swapping them
    // would turn the choice round.
    quality.m_pushButtonArray[0] = Button(quality.GetGameObject(), "Lower", "<", Right,
                                          {-260.0f, 0.0f}, {56.0f, 56.0f}, kBlue, round);
    quality.m_pushButtonArray[1] = Button(quality.GetGameObject(), "Higher", ">", Right,
                                          {-40.0f, 0.0f}, {56.0f, 56.0f}, kBlue, round);
    GameObject& value = UI::CreateAnchoredElement(quality.GetGameObject(), "Value", Right,
                                                  {-140.0f, 0.0f}, {100.0f, 56.0f})
                            .GetGameObject();
    quality.m_enumBackColorImg = Picture(value, round, SettingsRadialElement::BACKDARKBLUE);
    quality.m_valueText = TextIn(value, "LOW", 24.0f, Color::White());
    panel.m_qualityChooseElement = quality;

    panel.m_privacyBtn = Button(box, "Privacy", "Privacy", {0.5f, 0.0f}, {-150.0f, 170.0f},
                                {260.0f, 56.0f}, kBlue, round);
    panel.m_termsOfServiceBtn = Button(box, "Terms", "Terms", {0.5f, 0.0f}, {150.0f, 170.0f},
                                       {260.0f, 56.0f}, kBlue, round);
    panel.m_privacyURL = "https://tovel.example/privacy";
    panel.m_TermOfServiceURL = "https://tovel.example/terms";
    GameObject& version =
        UI::CreateAnchoredElement(box, "Version", {0.5f, 0.0f}, {0.0f, 110.0f}, {600.0f, 36.0f})
            .GetGameObject();
    panel.m_versionText = TextIn(version, "", 20.0f, kInk);
    panel.m_closeBtn =
        Button(box, "Back", "Back", {0.5f, 0.0f}, {0.0f, 24.0f}, {200.0f, 60.0f}, kBlue, round);
    panel.SetBlockClickObject(&Blocker(panel.GetGameObject()));
    return panel;
}

// An item of the collection: its name on a wide button, a strip of its rarity's colour, a
// veil while locked, a ring while tried on and a mark while worn.
Engine::Template CollectionItemTemplate(const Engine::Sprite& round) {
    return Engine::Template("CollectionItem", [round](GameObject& root) {
        constexpr Vector2 Size{600.0f, 44.0f};
        auto& rect = root.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta(Size);
        GameObject& highlight = UI::CreateStretchedElement(root, "Highlight");
        // The ring is a full plate, larger than the button by 5 at the sides and 4 above and
        // below. It is made before the button, which then covers its middle and leaves only the
        // rim in sight. The 4 matches the gap between items in the list, so a ring does not run
        // into its neighbours.
        Engine::RectTransform& ring = Picture(highlight, round, kBloom).GetRectTransform();
        ring.SetOffsetMin({-5.0f, -4.0f});
        ring.SetOffsetMax({5.0f, 4.0f});
        highlight.SetActive(false);
        UI::PushButton& button = Button(root, "Item", "", Centre, {}, Size, kBlue, round);
        GameObject& strip = UI::CreateAnchoredElement(button.GetGameObject(), "Rarity", Left,
                                                      {10.0f, 0.0f}, {18.0f, 32.0f})
                                .GetGameObject();
        GameObject& worn = UI::CreateAnchoredElement(button.GetGameObject(), "Equipped", Right,
                                                     {-10.0f, 0.0f}, {110.0f, 34.0f})
                               .GetGameObject();
        Picture(worn, round, kGreen);
        TextIn(worn, "WORN", 19.0f, Color::White());
        worn.SetActive(false);
        // Takes the same spot as the worn mark, so showing both would lay one over the other. The
        // worn mark is switched off above, while this one is left on: a fresh item reads as locked
        // until its component says otherwise.
        GameObject& locked = UI::CreateAnchoredElement(button.GetGameObject(), "Locked", Right,
                                                       {-10.0f, 0.0f}, {110.0f, 34.0f})
                                 .GetGameObject();
        Picture(locked, round, kVeil);
        TextIn(locked, "LOCKED", 17.0f, Color::White());
        auto& item = root.AddComponent<CollectionItemBtn>();
        item.m_pushBtn = button;
        item.m_rarityImg = Picture(strip, round, Color::White());
        item.m_highlightGO = highlight;
        item.m_equippedGO = worn;
        item.m_lockedOverGO = locked;
    });
}

// A content-type tab: the chosen one stands raised and clear, the others sit lower, veiled.
Engine::Template CollectionTabTemplate(const Engine::Sprite& round) {
    return Engine::Template("CollectionTab", [round](GameObject& root) {
        // Three tabs of 196 take 588 of the 620-wide row they stand in, which leaves 32 for the
        // gaps. A fourth tab needs narrower ones.
        constexpr Vector2 Size{196.0f, 50.0f};
        root.AddComponent<Engine::RectTransform>().SetSizeDelta(Size);
        UI::PushButton& button = Button(root, "Tab", {}, Centre, {}, Size, kBloom, round);
        // The chosen tab cannot be pressed, yet it reads as chosen rather than disabled.
        button.SetForceBlackVeilInvisible(true);
        GameObject& veil = UI::CreateStretchedElement(button.GetGameObject(), "Veil");
        // Begins fully transparent, so a new tab looks clear. The tab receives the image so that
        // it can darken it.
        Picture(veil, round, Color{0.0f, 0.0f, 0.0f, 0.0f});
        auto& tab = root.AddComponent<CollectionTabBtn>();
        tab.m_pushBtn = button;
        tab.m_blackVeilImg = veil.GetComponent<Engine::UiImage>();
        // The button is what moves up and down, not the root. The row lays out the roots, so the
        // shift of 4 either way does not disturb the placing of the tabs.
        tab.m_graphicRectTfm = button.GetGameObject().GetComponent<Engine::RectTransform>();
        tab.m_graphicYPoses = {4.0f, -4.0f};
    });
}

CollectionPanel& BuildCollectionPanel(GameObject& layer, const Engine::Sprite& round) {
    // This count sets the grid's height as well as the number the panel pages by, so the two
    // agree. Changing it also changes the room the page needs in the box.
    constexpr std::int32_t ItemsPerPage = 8;
    constexpr float ItemGap = 4.0f;
    auto& panel = Screen<CollectionPanel>(layer, "CollectionPanel");
    // Low on the screen: the gardener trying things on is filmed standing above it.
    GameObject& box =
        PageBox(panel, "COLLECTION", {0.5f, 0.0f}, {0.0f, 20.0f}, {660.0f, 694.0f}, round);
    panel.m_pageBoxTfm = box.GetComponent<Engine::RectTransform>();
    GameObject& tabs = UI::CreateAnchoredElement(box, "Tabs", Top, {0.0f, -80.0f}, {620.0f, 56.0f})
                           .GetGameObject();
    Row(tabs, 10.0f);
    panel.m_tabBtnParent = tabs;
    panel.m_tabBtnTemplate = CollectionTabTemplate(round);
    // Eight items of 44 and seven gaps of 4 make 380, so the grid runs from -146 to -526. The
    // buttons below reach 156 up from the bottom of the 694-high box, which is 538 from its top,
    // so 12 remain. The 44 repeats the height in CollectionItemTemplate; change both together.
    Engine::RectTransform& grid =
        UI::CreateAnchoredElement(box, "Items", Top, {0.0f, -146.0f},
                                  {620.0f, 44.0f * ItemsPerPage + ItemGap * (ItemsPerPage - 1)});
    auto& column = grid.GetGameObject().AddComponent<Engine::VerticalLayoutGroup>();
    column.SetSpacing(ItemGap);
    column.SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // The layout only places the items: they keep the size set by their template. With expansion
    // off as well, a page with few items stays packed at the top instead of spreading over the
    // grid.
    column.SetChildControlWidth(false);
    column.SetChildControlHeight(false);
    column.SetChildForceExpandWidth(false);
    column.SetChildForceExpandHeight(false);
    panel.m_skinBtnParent = grid;
    panel.m_skinBtnTemplate = CollectionItemTemplate(round);
    panel.m_btnCountPerPage = ItemsPerPage;

    const Vector2 bottomSize{280.0f, 60.0f};
    // Equip, buy, free, the worn notice and the mission line are all placed at this one point,
    // since they are different answers to the same question: what can be done with the chosen
    // item.
    const Vector2 bottom{0.0f, 96.0f};
    panel.m_equipBtn =
        Button(box, "Equip", "EQUIP", {0.5f, 0.0f}, bottom, bottomSize, kGreen, round);
    panel.m_buyBtn =
        Button(box, "Buy", "BUY", {0.5f, 0.0f}, bottom, bottomSize, kGreen, round, true);
    panel.m_freeRVBtn =
        Button(box, "FreeRV", "FREE", {0.5f, 0.0f}, bottom, bottomSize, kBloom, round);
    panel.m_freeRVBtn->SetAdButton(true);
    GameObject& worn = UI::CreateAnchoredElement(box, "Equipped", {0.5f, 0.0f}, bottom, bottomSize)
                           .GetGameObject();
    TextIn(worn, "EQUIPPED", 28.0f, kGreen);
    panel.m_equippedGO = worn;
    GameObject& mission =
        UI::CreateAnchoredElement(box, "Mission", {0.5f, 0.0f}, bottom, {600.0f, 60.0f})
            .GetGameObject();
    Picture(mission, round, kTrack);
    panel.m_missionDetailText = TextIn(mission, "Complete a mission to unlock", 22.0f, kInk);
    panel.m_missionDetailContainer = mission;
    // All five overlap, so all start hidden, and no more than one should be switched on at a time.
    // An element added at the same place must join this list, or it will cover the others from the
    // start.
    for (GameObject* hidden : {&panel.m_equipBtn->GetGameObject(), &panel.m_buyBtn->GetGameObject(),
                               &panel.m_freeRVBtn->GetGameObject(), &worn, &mission}) {
        hidden->SetActive(false);
    }

    panel.m_leftArrowBtn =
        Button(box, "Previous", "<", {0.5f, 0.0f}, {-230.0f, 24.0f}, {70.0f, 60.0f}, kBlue, round);
    panel.m_rightArrowBtn =
        Button(box, "Next", ">", {0.5f, 0.0f}, {230.0f, 24.0f}, {70.0f, 60.0f}, kBlue, round);
    // The page number fits between its neighbours: the Previous button ends at -195 from the
    // centre, this box covers -193 to -103, and Back starts at -100. Its height of 50 at 29 has
    // the same middle as the 60-high buttons at 24.
    GameObject& pages =
        UI::CreateAnchoredElement(box, "Pages", {0.5f, 0.0f}, {-148.0f, 29.0f}, {90.0f, 50.0f})
            .GetGameObject();
    panel.m_pageText = TextIn(pages, "", 24.0f, kInk);
    panel.m_closeBtn =
        Button(box, "Back", "Back", {0.5f, 0.0f}, {0.0f, 24.0f}, {200.0f, 60.0f}, kBlue, round);
    panel.SetBlockClickObject(&Blocker(panel.GetGameObject()));

    // Films the player from the front while the collection is open; shown only then.
    GameObject& lens = layer.GetScene()->CreateGameObject("CollectionTryOnCamera");
    panel.m_tryOnCamera = lens.AddComponent<Engine::VirtualCamera>();
    panel.m_slideAreaPreview =
        panel.GetGameObject().CreateChild("TryOnDrag").AddComponent<SlideArea>();
    // About half a turn for a drag across half the screen's height.
    panel.m_previewRotSensitivity = 36.0f;
    return panel;
}

// A popup's box, shrunk as a whole when the screen is smaller than it. The fitting sits on a
// still frame around the box, so the box's own show tweens (scale, slide) are left alone.
GameObject& FittedBox(GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                      const Engine::Sprite& round) {
    GameObject& frame =
        UI::CreateAnchoredElement(parent, "Frame", anchor, position, size).GetGameObject();
    frame.AddComponent<UI::FitInParent>();
    // Stretched over the frame, so the size and place asked for are set on the frame alone.
    // Callers get the box, and what they add to it moves and scales with it.
    GameObject& box = UI::CreateStretchedElement(frame, "Box");
    Picture(box, round, kDialog, true);
    return box;
}

// The dimmed screen and the dialog box of a popup (the box returned).
GameObject& Dialog(UI::AUIPopup& popup, Vector2 size, const Engine::Sprite& round) {
    GameObject& root = popup.GetGameObject();
    // Made before the box so that it lies behind it. It only darkens the view and takes no touches
    // itself.
    UI::AddColorImage(UI::CreateStretchedElement(root, "Dim"), kDim).SetRaycastTarget(false);
    return FittedBox(root, Centre, {}, size, round);
}

// The names are relied on elsewhere: BuildUpgradePopup looks for "Title" in the box and then
// "Text" inside it to reach this label, so renaming either breaks that search.
void Title(GameObject& box, const std::string& text) {
    GameObject& heading =
        UI::CreateAnchoredElement(box, "Title", Top, {0.0f, -18.0f}, {600.0f, 50.0f})
            .GetGameObject();
    TextIn(heading, text, 32.0f, kInk);
}

// Makes an empty line, placed from the middle of its parent. The label is returned so that the
// caller can give it fixed text or store it for the popup to fill. Each line is named "Message",
// so where there are several the name does not tell them apart; keep the returned label.
Engine::Label& Message(GameObject& box, Vector2 position, Vector2 size, float fontSize) {
    GameObject& line =
        UI::CreateAnchoredElement(box, "Message", Centre, position, size).GetGameObject();
    return TextIn(line, {}, fontSize, kInk);
}

LeaveGamePopup& BuildLeaveGamePopup(GameObject& layer, const Engine::Sprite& round) {
    auto& popup = Screen<LeaveGamePopup>(layer, "LeaveGamePopup");
    GameObject& box = Dialog(popup, {560.0f, 260.0f}, round);
    Title(box, "LEAVE THE GAME?");
    Message(box, {0.0f, 10.0f}, {500.0f, 50.0f}, 22.0f).SetText("Your garden is saved.");
    // Accepting means quitting here, and declining means staying, as the question in the title is
    // whether to leave. The colours follow that: red for the accept button, green for the decline
    // button.
    popup.SetAcceptButton(
        &Button(box, "Quit", "Quit", {0.0f, 0.0f}, {40.0f, 24.0f}, {220.0f, 64.0f}, kRed, round));
    popup.SetDeclineButton(&Button(box, "Stay", "Stay", {1.0f, 0.0f}, {-40.0f, 24.0f},
                                   {220.0f, 64.0f}, kGreen, round));
    popup.SetBlockClickObject(&Blocker(box));
    return popup;
}

// Shared by the row and by the popup that sizes its box from them. Rows are spaced by this height
// plus 8, a sum written in both places, so a new gap must be changed in both.
constexpr float RowHeight = 96.0f;
constexpr float RowWidth = 640.0f;

Engine::Template GaugeSegmentTemplate(const Engine::Sprite& round) {
    return Engine::Template("GaugePart", [round](GameObject& root) {
        auto& rect = root.AddComponent<Engine::RectTransform>();
        // The gauge in an upgrade row is 260 wide with gaps of 8, so five segments fit: 5 × 44 + 4
        // × 8 = 252. A sixth would run past its end.
        rect.SetSizeDelta({44.0f, 16.0f});
        auto& part = root.AddComponent<UpgradeGaugePart>();
        part.m_emptyColor = kTrack;
        part.m_img = Picture(root, round, kTrack);
        GameObject& outline = UI::CreateStretchedElement(root, "Outline");
        Engine::UiImage& frame = Picture(outline, round, Color{1.0f, 1.0f, 1.0f, 0.35f});
        // The image is disabled while its object stays active. To show the outline, enable the
        // image; activating the object changes nothing.
        frame.SetEnabled(false);
        part.m_outlineImage = frame;
    });
}

// A price button's currency icon on its left, so a price in gems does not read as one in coins;
// the title and the price move right of it.
UI::PushButton& WithPriceIcon(UI::PushButton& button) {
    // The button must already have its skin, as Button gives it. Call this once per button: each
    // call adds another icon to the skin's list.
    UI::PushButtonSkin& skin = *button.m_skin;
    // The icon is a square of 0.6 of the button's height: 43.2 on the 72-high upgrade button.
    const float side =
        button.GetGameObject().GetComponent<Engine::RectTransform>()->GetSizeDelta().y * 0.6f;
    GameObject& object = UI::CreateAnchoredElement(skin.GetGameObject(), "PriceIcon", Left,
                                                   {10.0f, 0.0f}, {side, side})
                             .GetGameObject();
    Engine::UiImage& icon = UI::AddColorImage(object, Color::White());
    icon.SetRaycastTarget(false);
    auto& display = object.AddComponent<CurrencyDisplay>();
    display.m_iconImg = icon;
    // Listing the display in the skin is what ties the icon to this button; without it the skin
    // would not know of the icon.
    skin.m_currencyDisplayArray.emplace_back(display);
    for (const auto* labels : {&skin.m_titleTextArray, &skin.m_counterLabelArray}) {
        for (const auto& label : *labels) {
            Engine::RectTransform& rect = label->GetRectTransform();
            // Only the left edge moves, to 53.2 for a 43.2 icon, which clears the icon's own inset
            // of 10. The bottom offset is read back and kept, and the right edge stays, so the
            // text gets a narrower box rather than a shifted one.
            rect.SetOffsetMin({side + 10.0f, rect.GetOffsetMin().y});
        }
    }
    return button;
}

// Rows are placed from the index, not from the rows already built: index 0 lies at 0, index 1 at
// -104, index 2 at -208. The row comes back complete but inactive.
ProgressBarUpgrader& BuildUpgradeRow(GameObject& list, int index, const Engine::Sprite& round) {
    const float y = -static_cast<float>(index) * (RowHeight + 8.0f);
    GameObject& rowObject = UI::CreateAnchoredElement(list, "Upgrade " + std::to_string(index), Top,
                                                      {0.0f, y}, {RowWidth, RowHeight})
                                .GetGameObject();
    auto& row = rowObject.AddComponent<ProgressBarUpgrader>();
    row.m_upgradeBackgroundImage = Picture(rowObject, round, kTrack);
    GameObject& card = UI::CreateStretchedElement(rowObject, "Card");
    // Drawing the card 6 short of the row on every side leaves the row's own picture visible as a
    // border, so tinting the background image colours the border. The icon below uses the same
    // arrangement, with a 58-wide face on a 70-wide plate.
    card.GetComponent<Engine::RectTransform>()->SetOffsetMin({6.0f, 6.0f});
    card.GetComponent<Engine::RectTransform>()->SetOffsetMax({-6.0f, -6.0f});
    Picture(card, round, kDialog);

    GameObject& icon = UI::CreateAnchoredElement(card, "Icon", Left, {12.0f, 0.0f}, {70.0f, 70.0f})
                           .GetGameObject();
    row.m_outlineUpgradeImage = Picture(icon, round, kInk);
    GameObject& iconFace = UI::CreateStretchedElement(icon, "Face");
    iconFace.GetComponent<Engine::RectTransform>()->SetOffsetMin({6.0f, 6.0f});
    iconFace.GetComponent<Engine::RectTransform>()->SetOffsetMax({-6.0f, -6.0f});
    row.m_upgradeImage = Picture(iconFace, round, Color::White());

    // Labels are placed from the card's top left corner and start empty. The lines follow one
    // another: the name from -4 to -34, the stats from -34 to -60, the gauge from -64 to -80, all
    // within the card's height of 84.
    const auto textAt = [&](const char* name, Vector2 position, Vector2 size, float fontSize,
                            Color color) -> Engine::Label& {
        GameObject& box =
            UI::CreateAnchoredElement(card, name, TopLeft, position, size).GetGameObject();
        return TextIn(box, {}, fontSize, color, Engine::TextAnchor::MiddleLeft);
    };
    row.m_upgradeName = textAt("Name", {110.0f, -4.0f}, {320.0f, 30.0f}, 24.0f, kInk);
    GameObject& stats =
        UI::CreateAnchoredElement(card, "Stats", TopLeft, {110.0f, -34.0f}, {280.0f, 26.0f})
            .GetGameObject();
    // The old value, the arrow and the new value share this parent, so disabling the one object
    // hides all three.
    row.m_componentsToDisable.emplace_back(stats);
    const auto statAt = [&](const char* name, float x) -> Engine::Label& {
        GameObject& box =
            UI::CreateAnchoredElement(stats, name, TopLeft, {x, 0.0f}, {110.0f, 28.0f})
                .GetGameObject();
        return TextIn(box, {}, 22.0f, kInk, Engine::TextAnchor::MiddleLeft);
    };
    row.m_baseStat = statAt("Base", 0.0f);
    GameObject& arrow =
        UI::CreateAnchoredElement(stats, "Arrow", TopLeft, {110.0f, 0.0f}, {40.0f, 28.0f})
            .GetGameObject();
    TextIn(arrow, ">", 22.0f, kInk);
    row.m_newStat = statAt("New", 160.0f);

    GameObject& barObject =
        UI::CreateAnchoredElement(card, "Gauge", TopLeft, {110.0f, -64.0f}, {260.0f, 16.0f})
            .GetGameObject();
    auto& segments = barObject.AddComponent<Engine::HorizontalLayoutGroup>();
    segments.SetSpacing(8.0f);
    segments.SetChildAlignment(Engine::TextAnchor::MiddleLeft);
    // The segments keep the 44 by 16 of their template and gather at the left, so a gauge with few
    // segments is shorter instead of being stretched over the bar.
    segments.SetChildControlWidth(false);
    segments.SetChildControlHeight(false);
    segments.SetChildForceExpandWidth(false);
    segments.SetChildForceExpandHeight(false);
    auto& bar = barObject.AddComponent<ProgressBar>();
    // The bar gets a template and not finished segments, so their number is not fixed here.
    bar.m_progressImgTemplate = GaugeSegmentTemplate(round);
    row.m_progressBar = bar;

    const Vector2 buttonSize{180.0f, 72.0f};
    row.m_moneyUpgradeButton =
        WithPriceIcon(Button(card, "Buy " + std::to_string(index), "UPGRADE", Right, {-10.0f, 0.0f},
                             buttonSize, kGreen, round, true));
    UI::PushButton& video = WithIcon(Button(card, "Video " + std::to_string(index), "WATCH AD",
                                            Right, {-10.0f, 0.0f}, buttonSize, kBlue, round, true),
                                     "video");
    video.SetAdButton(true);
    // The video button has the same place and size as the price button, so one of them has to be
    // hidden. The price button is the one shown at the start.
    video.GetGameObject().SetActive(false);
    row.m_rvUpgradeButton = video;
    // Built on the row, not on the whole popup, so each row has a blocker of its own.
    row.m_blockClickGO = Blocker(rowObject);
    // Switched off last, so an upgrade slot that is not in use leaves no empty card on the screen.
    rowObject.SetActive(false);
    return row;
}

UpgradePopup& BuildUpgradePopup(GameObject& layer, const Engine::Sprite& round) {
    constexpr int Rows = 5;
    auto& popup = FadingScreen<UpgradePopup>(layer, "UpgradePopup");
    // Five rows of 96 plus 8 and 100 for the rest make a box 620 high. The list starts at -84 and
    // the last row begins 416 lower and ends at -596, which leaves 24 at the bottom. Raising Rows
    // makes the box grow with it.
    GameObject& box = Dialog(popup, {RowWidth + 40.0f, 100.0f + Rows * (RowHeight + 8.0f)}, round);
    Title(box, "UPGRADES");
    GameObject& heading = *box.FindChild("Title");
    // The title changes with what is being upgraded, so the label that Title made is fetched back
    // by name and kept; the text given above is only its first value.
    popup.m_upgradeTitleText = heading.FindChild("Text")->GetComponent<Engine::Label>();
    popup.SetCloseButton(
        &WithIcon(Button(box, "Close", "", TopRight, {-14.0f, -14.0f}, {60.0f, 60.0f}, kRed, round),
                  "close"));
    // The height of 10 does not limit anything: the rows hang from the list's top edge and run on
    // below it.
    GameObject& list =
        UI::CreateAnchoredElement(box, "Rows", Top, {0.0f, -84.0f}, {RowWidth, 10.0f})
            .GetGameObject();
    for (int i = 0; i < Rows; ++i) {
        popup.m_gameUpgrades.emplace_back(BuildUpgradeRow(list, i, round));
    }
    popup.SetBlockClickObject(&Blocker(box));
    return popup;
}

OfflineEarningPopup& BuildOfflineEarningPopup(GameObject& layer, const Engine::Sprite& round) {
    auto& popup = Screen<OfflineEarningPopup>(layer, "OfflineEarningPopup");
    GameObject& box = Dialog(popup, {600.0f, 340.0f}, round);
    Title(box, "WHILE YOU WERE AWAY");
    Message(box, {0.0f, 40.0f}, {500.0f, 40.0f}, 22.0f).SetText("Your garden kept growing:");
    // Starts empty, and it is the only one of the two lines the popup keeps, because the caption
    // above it is fixed text.
    popup.m_coinGainText = Message(box, {0.0f, -10.0f}, {500.0f, 60.0f}, 44.0f);
    popup.m_collectCoinsButton = Button(box, "Collect", "Collect", {0.0f, 0.0f}, {40.0f, 24.0f},
                                        {240.0f, 70.0f}, kGreen, round);
    popup.m_collectCoinsRewardButton =
        WithIcon(Button(box, "Collect x2", "Collect x2", {1.0f, 0.0f}, {-40.0f, 24.0f},
                        {240.0f, 70.0f}, kBlue, round),
                 "video");
    popup.SetBlockClickObject(&Blocker(box));
    return popup;
}

OfflineEarningNotificationPopup& BuildOfflineEarningNotice(GameObject& layer,
                                                           const Engine::Sprite& round) {
    auto& popup = Screen<OfflineEarningNotificationPopup>(layer, "OfflineEarningNotice");
    GameObject& box = Dialog(popup, {560.0f, 260.0f}, round);
    Title(box, "WELCOME BACK");
    popup.m_messageText = Message(box, {0.0f, 10.0f}, {500.0f, 70.0f}, 22.0f);
    // Only the accept button is set: the notice asks nothing, so no decline button is built.
    popup.SetAcceptButton(
        &Button(box, "OK", "OK", {0.5f, 0.0f}, {0.0f, 24.0f}, {220.0f, 64.0f}, kGreen, round));
    popup.SetBlockClickObject(&Blocker(box));
    return popup;
}

// The three option buttons a choice giver shows in the interaction popup; the first needs a
// video.
Engine::Template ChoicePanelTemplate(const Engine::Sprite& round) {
    return Engine::Template("InteractChoiceUI", [round](GameObject& root) {
        auto& rect = root.AddComponent<Engine::RectTransform>();
        // Anchors at opposite corners with no size of their own make the panel take the full size
        // of whatever it is placed in.
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        std::array<Engine::Handle<UI::PushButton>, 3> buttons;
        const Color colors[] = {kBlue, kGreen, kBloom};
        for (int i = 0; i < 3; ++i) {
            // The middle option sits at the centre and the others 215 to each side: -215, 0, 215.
            // At 200 wide that leaves gaps of 15, and the row of 630 fits the 680-wide interaction
            // box.
            UI::PushButton& button = Button(root, "Option " + std::to_string(i), {}, Centre,
                                            {(static_cast<float>(i) - 1.0f) * 215.0f, 0.0f},
                                            {200.0f, 90.0f}, colors[i], round);
            button.SetAdButton(i == 0);
            buttons[i] = button;
        }
        // The handles go in by position, so the index in this list is the option's number, and
        // index 0 is the one that needs a video.
        root.AddComponent<InteractChoiceUI>().m_optionButtonList = buttons;
    });
}

// A box low on the screen, so the world stays in sight while the player decides.
InteractPopup& BuildInteractPopup(GameObject& layer, const Engine::Sprite& round) {
    auto& popup = FadingScreen<InteractPopup>(layer, "InteractPopup");
    GameObject& box =
        FittedBox(popup.GetGameObject(), Bottom, {0.0f, 140.0f}, {680.0f, 150.0f}, round);
    // The normal, video and free buttons share this size and the centre of the box, so the popup
    // has to show one of them at a time.
    const Vector2 size{320.0f, 96.0f};
    // The normal and free buttons carry the interaction's icon as the video button does.
    popup.m_normalBtn =
        WithIcon(Button(box, "Interact", "TAKE", Centre, {}, size, kGreen, round), "check");
    UI::PushButton& video =
        WithIcon(Button(box, "Video", "WATCH AD", Centre, {}, size, kBlue, round), "video");
    video.SetAdButton(true);
    popup.m_rewardedBtn = video;
    popup.m_fakeRvBtn =
        WithIcon(Button(box, "Free", "FREE", Centre, {}, size, kBloom, round), "star");
    popup.SetCloseButton(
        &WithIcon(Button(box, "Close", "", TopRight, {-10.0f, -10.0f}, {56.0f, 56.0f}, kRed, round),
                  "close"));
    // Left empty as the place for an interaction's own content; being stretched, it offers the
    // box's full size to a panel such as the one ChoicePanelTemplate makes.
    popup.m_interactUIContainer = UI::CreateStretchedElement(box, "Custom");
    popup.SetBlockClickObject(&Blocker(box));
    return popup;
}

// A world offer's card: its reward on the buttons that take it, and the refusal under them.
AdPopup& BuildAdPopup(GameObject& layer, const Engine::Sprite& round) {
    auto& popup = FadingScreen<AdPopup>(layer, "AdPopup");
    GameObject& box = Dialog(popup, {560.0f, 380.0f}, round);
    Title(box, "A GIFT FOR YOU");
    popup.m_descText = Message(box, {0.0f, 60.0f}, {500.0f, 50.0f}, 22.0f);
    const Vector2 size{320.0f, 96.0f};
    // The three claim buttons share one place and one title and differ by colour and by the field
    // that holds them. Only the video one is marked as an ad button, so keep each in its own
    // field.
    const Vector2 at{0.0f, -20.0f};
    popup.m_interBtn = Button(box, "Interstitial", "CLAIM", Centre, at, size, kGreen, round);
    UI::PushButton& video = Button(box, "Video", "CLAIM", Centre, at, size, kBlue, round);
    video.SetAdButton(true);
    popup.m_rewardedBtn = video;
    popup.m_fakeRvBtn = Button(box, "Free", "CLAIM", Centre, at, size, kBloom, round);
    popup.m_noThanksBtn =
        Button(box, "NoThanks", "NO THANKS", Bottom, {0.0f, 24.0f}, {220.0f, 56.0f}, kVeil, round);
    popup.SetBlockClickObject(&Blocker(box));
    return popup;
}

// The reward card: a title per kind, the description, the amount or name, and its claim button.
ItemUnlockPopup& BuildItemUnlockPopup(GameObject& layer, const Engine::Sprite& round) {
    auto& popup = FadingScreen<ItemUnlockPopup>(layer, "ItemUnlockPopup");
    GameObject& box = Dialog(popup, {560.0f, 360.0f}, round);
    GameObject& titles =
        UI::CreateAnchoredElement(box, "Titles", Top, {0.0f, -18.0f}, {520.0f, 50.0f})
            .GetGameObject();
    popup.m_titleRectTransform = titles;
    const char* const names[] = {"YOU EARNED", "NEW OUTFIT", "NEW ITEM"};
    // The index is the kind of reward, so the order of the names matters and the count of 3 must
    // match both arrays below. The titles are all stretched over the same strip and would overlap
    // if shown together.
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject& title = UI::CreateStretchedElement(titles, names[i]);
        TextIn(title, names[i], 32.0f, kInk);
        popup.m_titleGOArray[i] = title;
        // There is no separate icon container, so the same object fills both arrays: switching one
        // of them for a kind also switches the other.
        popup.m_iconContainerGOArray[i] = title;
    }
    GameObject& item =
        UI::CreateAnchoredElement(box, "Item", Centre, {0.0f, 30.0f}, {500.0f, 140.0f})
            .GetGameObject();
    popup.m_toolRectTransform = item;
    // The amount and the description are children of the item and not of the box, so moving or
    // scaling the item carries both along.
    popup.m_moneyText = Message(item, {0.0f, 30.0f}, {480.0f, 60.0f}, 40.0f);
    popup.m_descriptionText = Message(item, {0.0f, -30.0f}, {480.0f, 40.0f}, 22.0f);
    UI::PushButton& claim =
        Button(box, "Claim", "CLAIM", {0.5f, 0.0f}, {0.0f, 24.0f}, {240.0f, 70.0f}, kGreen, round);
    // The claim button is the popup's close button too: there is no other way out built on this
    // card.
    popup.SetCloseButton(&claim);
    popup.m_closeBtnRectTransform = claim.GetGameObject();
    popup.SetBlockClickObject(&Blocker(box));
    return popup;
}

// Both answers are stored in the popup's own fields instead of being passed as accept and decline
// buttons, so their presses are for RatingPopup to handle.
RatingPopup& BuildRatingPopup(GameObject& layer, const Engine::Sprite& round) {
    auto& popup = Screen<RatingPopup>(layer, "RatingPopup");
    GameObject& box = Dialog(popup, {560.0f, 280.0f}, round);
    popup.m_box = box;
    Title(box, "ENJOYING YOUR GARDEN?");
    Message(box, {0.0f, 20.0f}, {500.0f, 50.0f}, 22.0f).SetText("Tell us with a rating!");
    popup.m_noLikeButton =
        Button(box, "No", "Not really", {0.0f, 0.0f}, {40.0f, 24.0f}, {220.0f, 64.0f}, kRed, round);
    popup.m_yesRateButton = Button(box, "Yes", "Yes, rate", {1.0f, 0.0f}, {-40.0f, 24.0f},
                                   {220.0f, 64.0f}, kGreen, round);
    popup.SetBlockClickObject(&Blocker(box));
    return popup;
}

// A card at the bottom of the screen over a dimmed background.
NetworkAlertPopup& BuildNetworkAlertPopup(GameObject& layer, const Engine::Sprite& round) {
    auto& popup = Screen<NetworkAlertPopup>(layer, "NetworkAlertPopup");
    // The closing animation is the hide.
    popup.SetHideDuration(0.0f);
    GameObject& dim = UI::CreateStretchedElement(popup.GetGameObject(), "Background");
    // This background takes touches, unlike the dim that Dialog makes, so a press beside the card
    // stops here.
    UI::AddColorImage(dim, kDim).SetRaycastTarget(true);
    // A group of its own lets the background fade separately from the card, which is its sibling's
    // child.
    popup.m_background = dim.AddComponent<Engine::CanvasGroup>();
    Engine::RectTransform& panel =
        *FittedBox(popup.GetGameObject(), Bottom, {}, {680.0f, 300.0f}, round)
             .GetComponent<Engine::RectTransform>();
    // With the pivot at the middle of the bottom edge, the card scales from that edge and not from
    // its centre.
    panel.SetPivot({0.5f, 0.0f});
    popup.m_panel = panel;
    Title(panel.GetGameObject(), "NO CONNECTION");
    Message(panel.GetGameObject(), {0.0f, 20.0f}, {620.0f, 60.0f}, 22.0f)
        .SetText("Check your network: videos need it.");
    // Kept in the popup's own field and not passed to SetCloseButton, so a press can start the
    // closing animation first.
    popup.m_closeAnimButton = Button(panel.GetGameObject(), "OK", "OK", {0.5f, 0.0f}, {0.0f, 28.0f},
                                     {220.0f, 64.0f}, kBlue, round);
    popup.SetBlockClickObject(&Blocker(panel.GetGameObject()));
    return popup;
}

// The consent question: a card at the bottom, over every screen but leaving the game in play
// around it; not one of the UI manager's popups.
GDPRPopup& BuildGdprPopup(GameObject& layer, const Engine::Sprite& round) {
    GameObject& root = UI::CreateStretchedElement(layer, "GDPRPopup");
    // Switched off before the component is added below, so GDPRPopup does not wake during the
    // build; its buttons are in place by the time the root is switched on.
    root.SetActive(false);
    GameObject& box = FittedBox(root, Bottom, {0.0f, 24.0f}, {680.0f, 230.0f}, round);
    Title(box, "YOUR PRIVACY");
    Message(box, {0.0f, 18.0f}, {640.0f, 40.0f}, 22.0f)
        .SetText("Data helps us improve the game. Do you agree?");
    auto& popup = root.AddComponent<GDPRPopup>();
    // The three buttons nearly fill the 680-wide card: Decline covers 30 to 220, the policy link
    // 230 to 450 and Accept 460 to 650. Longer labels need a wider card, not wider buttons.
    popup.m_declineButton = Button(box, "Decline", "Decline", {0.0f, 0.0f}, {30.0f, 24.0f},
                                   {190.0f, 64.0f}, kRed, round);
    popup.m_privacyPolicyLinkButton = Button(box, "Privacy", "Privacy policy", {0.5f, 0.0f},
                                             {0.0f, 24.0f}, {220.0f, 64.0f}, kBlue, round);
    popup.m_acceptButton = Button(box, "Accept", "Accept", {1.0f, 0.0f}, {-30.0f, 24.0f},
                                  {190.0f, 64.0f}, kGreen, round);
    return popup;
}

} // namespace

// Gets the round sprite by itself, since it can be called apart from BuildGameScreens. The
// template keeps a copy of the sprite, so nothing here has to outlive the call.
Engine::Template ChoicePanel(Engine::Engine& engine) {
    return ChoicePanelTemplate(UI::RegisterRoundSprite(engine));
}

GamePanel& BuildGameScreens(MainSceneUIManager& ui, GameObject& panelLayer,
                            GameObject& popupLayer) {
    // Passed by reference to the builders during this call, while the templates that outlast it
    // hold copies.
    const Engine::Sprite round = UI::RegisterRoundSprite(panelLayer.GetEngine());
    GamePanel& gamePanel = BuildGamePanel(panelLayer, round);
    ui.AddPanel(gamePanel);
    ui.AddPanel(BuildSettingsPanel(panelLayer, round));
    ui.AddPanel(BuildShopPanel(panelLayer, round));
    ui.AddPanel(BuildCollectionPanel(panelLayer, round));
    ui.AddPopup(BuildUpgradePopup(popupLayer, round));
    ui.AddPopup(BuildInteractPopup(popupLayer, round));
    ui.AddPopup(BuildAdPopup(popupLayer, round));
    ui.AddPopup(BuildItemUnlockPopup(popupLayer, round));
    ui.AddPopup(BuildLeaveGamePopup(popupLayer, round));
    ui.AddPopup(BuildOfflineEarningPopup(popupLayer, round));
    ui.AddPopup(BuildOfflineEarningNotice(popupLayer, round));
    ui.AddPopup(BuildRatingPopup(popupLayer, round));
    ui.AddPopup(BuildNetworkAlertPopup(popupLayer, round));
    // Built after all the other popups, as the last child of their layer, so that it lies over
    // them. The prompts component is added to the UI manager's object and receives the popup
    // directly.
    ui.GetGameObject().AddComponent<MainScenePrompts>().m_gdprPopup =
        BuildGdprPopup(popupLayer, round);
    return gamePanel;
}

} // namespace Tovel::Prefabs
