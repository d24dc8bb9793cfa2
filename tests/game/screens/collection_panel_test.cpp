/*
 * Opens the collection screen on chosen or real content and checks its pages, tabs, bottom area,
 * purchases, video unlocks and the try-on view of the player. Most tests follow one path: fill the
 * accessories registry, set balance and unlocks, open the panel, raise clicks on its buttons, then
 * read both the panel and the saved data. The registry and the data are shared with the panel, so
 * they are set before it opens unless a test wants a late change. Pages and closing take simulated
 * time, so tests advance the clock before they look at the result.
 */
#include "engine/canvas/canvas_system.h"
#include "engine/input/input_system.h"
#include "engine/math/maths.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_skin.h"
#include "game/data/currency_asset.h"
#include "game/data/game_assets.h"
#include "game/data/game_datas.h"
#include "game/prefabs/camera_rig_prefab.h"
#include "game/prefabs/player_prefab.h"
#include "game/screens/collection_panel.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tovel {
namespace {

using Testing::GameScreensFixture;

// The defaults describe a common shop item with a price of 0, so Item{} is enough where a test
// only needs something to list or equip.
struct Item {
    Rarity rarity = Rarity::Common;
    ClaimType claim = ClaimType::Shop;
    std::uint64_t price = 0;
    std::int32_t videos = 0;
};

class CollectionPanelTest : public GameScreensFixture {
protected:
    // Replaces the registry's accessories by these (index 0, the default, is always owned).
    const UnlockableContentInfo& Accessories(const std::vector<Item>& items) {
        UnlockableContentInfo& info =
            *ApplicationManager::assets().unlockableContentInfoArray[static_cast<std::size_t>(
                UnlockableContentType::ACCESSORIES)];
        // The old contents are dropped here, so call this before opening the panel and take
        // pointers to contents only afterwards.
        info.unlockableContentArray.clear();
        for (const Item& item : items) {
            auto content = std::make_unique<UnlockableContent>();
            // The size is read before the push, so the first item gets 0 and an index always
            // equals the place in the array. Tests rely on this to use one number for both
            // Button() and unlockableContentArray.
            content->index = static_cast<std::int32_t>(info.unlockableContentArray.size());
            content->name = "Item" + std::to_string(content->index);
            content->unlockableContentType = UnlockableContentType::ACCESSORIES;
            content->rarity = item.rarity;
            content->claimType = item.claim;
            content->price = item.price;
            content->priceCurrency = ApplicationManager::assets().GetCurrencyAsset("Soft");
            content->itemRVCountPrice = item.videos;
            info.unlockableContentArray.push_back(std::move(content));
        }
        return info;
    }
    static const UnlockableContentInfo& Registry(UnlockableContentType type) {
        return *ApplicationManager::assets().GetUnlockableContentInfo(type);
    }
    // The order of the infos is the order of the types in the panel, and so of its tabs. The 0.6
    // seconds let the panel open and its first page be built; without them the button list could
    // not be relied on.
    CollectionPanel& Open(const std::vector<const UnlockableContentInfo*>& infos) {
        CollectionPanel* collection =
            ui->OpenPanel<CollectionPanel>(0.0f, false, true, false, false, true);
        EXPECT_NE(collection, nullptr);
        collection->Init(infos);
        Advance(0.6);
        return *collection;
    }
    static std::vector<std::string> Names(const CollectionPanel& collection) {
        std::vector<std::string> names;
        for (const auto& button : collection.SkinBtnList()) {
            names.push_back(button->GetGameObject().GetName());
        }
        return names;
    }
    // Finds a button by its content's index, not by its place on the page, because the page sorts
    // items by rarity. Only the page on show is searched. A missing index is recorded as a failure
    // and the first button is returned so the test can go on, which needs a page with at least one
    // button.
    static CollectionItemBtn& Button(const CollectionPanel& collection, std::int32_t index) {
        for (const auto& button : collection.SkinBtnList()) {
            if (button->Content()->index == index) {
                return *button.Get();
            }
        }
        ADD_FAILURE() << "no button for content " << index;
        return *collection.SkinBtnList().front().Get();
    }
    // Which of equip, equipped marker, buy, free video and mission show.
    static std::array<bool, 5> Bottom(const CollectionPanel& collection) {
        return {collection.m_equipBtn->GetGameObject().IsActiveSelf(),
                collection.m_equippedGO->IsActiveSelf(),
                collection.m_buyBtn->GetGameObject().IsActiveSelf(),
                collection.m_freeRVBtn->GetGameObject().IsActiveSelf(),
                collection.m_missionDetailContainer->IsActiveSelf()};
    }
    // Raises the event directly, with no pointer input, so hit testing plays no part and the
    // handlers have run by the time this returns. No simulated time passes between two calls.
    static void Click(const Engine::Handle<UI::PushButton>& button) { button->onClick.Raise(); }
    // A gardener for the collection to dress and film.
    PlayerCharacter& AddPlayer() {
        // The game manager keeps its player in class-wide state, so what an earlier test left
        // there is cleared before a new manager is made. The step afterwards gives the new objects
        // a frame to start before their skin is read.
        GameManager::ResetClassState();
        auto& manager = GetEngine().CreateGameObject("GameManager").AddComponent<GameManager>();
        Engine::GameObject& playerObject = GetEngine().Instantiate(Prefabs::PlayerTemplate());
        auto* player = playerObject.GetComponent<PlayerCharacter>();
        manager.SetPlayer(player);
        Step(1);
        return *player;
    }
    // Runs after a test that stopped at a failed assertion as well, so the class-wide player does
    // not outlive the engine objects of its test.
    void TearDown() override { GameManager::ResetClassState(); }
};

// The screen row (0 at the bottom, 1 at the top) at which a camera standing at `eye`, turned by
// `rotation`, sees the point.
float RowOf(Engine::Vector3 point, Engine::Vector3 eye, Engine::Quaternion rotation,
            float fieldOfView) {
    // The point is moved into the camera's own space, where z is its depth and y its height above
    // the line of sight. At depth z the picture is 2 * z * tan(fov / 2) high, so dividing by that
    // gives a share of the screen, and 0.5 is the middle. With a field of view of 90 degrees, a
    // point 1 above the axis at depth 2 lands on 0.5 + 1 / 4 = 0.75. The point must be in front of
    // the camera, since a depth of 0 would divide by zero.
    const Engine::Vector3 local = rotation.Inverse() * (point - eye);
    return 0.5f +
           local.y / (local.z * 2.0f * std::tan(fieldOfView * 0.5f * Engine::Maths::Deg2Rad));
}

// The camera the fit gives sees the figure's feet and head at the rows asked for, whatever the
// lens and the pitch.
TEST(CollectionTryOn, TheFitPutsFeetAndHeadOnTheRowsAskedFor) {
    struct Case {
        float feet, head, fieldOfView, pitch;
    };
    for (const Case& c : {Case{0.55f, 0.95f, 40.0f, 12.0f}, Case{0.3f, 0.9f, 60.0f, 0.0f},
                          Case{0.7f, 0.95f, 30.0f, 25.0f}, Case{0.1f, 0.4f, 50.0f, 5.0f}}) {
        SCOPED_TRACE(c.feet);
        // The figure is 2 units tall with its feet at the origin, which is why the points
        // projected back below are at heights 0 and 2.
        const CollectionTryOnPose pose =
            FitTryOnFigure(2.0f, c.feet, c.head, c.fieldOfView, c.pitch);
        const Engine::Vector3 eye = pose.followOffset;
        // The pose gives a position and a height to look at, not a rotation, so the rotation is
        // rebuilt from the direction between the two.
        const Engine::Quaternion look =
            Engine::Quaternion::LookRotation(Engine::Vector3{0.0f, pose.lookHeight, 0.0f} - eye);
        EXPECT_LT(eye.z, 0.0f) << "in front of a figure facing the game camera";
        EXPECT_NEAR(RowOf({0.0f, 0.0f, 0.0f}, eye, look, c.fieldOfView), c.feet, 1e-3f);
        EXPECT_NEAR(RowOf({0.0f, 2.0f, 0.0f}, eye, look, c.fieldOfView), c.head, 1e-3f);
    }
}

// 20 items, 2 legendary, 3 epic and 15 common or rare, at 8 a page: 3 pages with one legendary
// and one epic slot each; the last page has the third epic and the last three common items.
// The arrows wrap and do nothing while a page is being built.
TEST_F(CollectionPanelTest, PagesShareTheirSlotsByRarityAndTheArrowsWrap) {
    // The rare items are scattered through the list so that registry order cannot pass for the
    // page order. After the first insert places 3 and 4 are legendary and epic, after the second
    // places 9 and 10 are epic and legendary, and the last epic is at 19: 15 + 2 + 2 + 1 = 20.
    std::vector<Item> items(15, Item{});
    items.insert(items.begin() + 3, {Item{Rarity::Legendary}, Item{Rarity::Epic}});
    items.insert(items.begin() + 9, {Item{Rarity::Epic}, Item{Rarity::Legendary}});
    items.push_back(Item{Rarity::Epic});
    CollectionPanel& collection = Open({&Accessories(items)});
    const CollectionPanel::CollectionContentPerType& type = collection.ContentPerType().at(0);
    // 20 items at 8 a page need 2.5 pages, so 3. Two legendaries over three pages still reserve
    // one slot on each, which the last page leaves unused because none remain.
    EXPECT_EQ(type.pageCount, 3);
    EXPECT_EQ(type.legendaryCountPerPage, 1);
    EXPECT_EQ(type.epicCountPerPage, 1);

    // A button's name carries its place and its rarity, so comparing names checks the order and
    // the slots at once. Two full pages use 6 + 6 of the 15 common items, which leaves 3 for the
    // last.
    const std::vector<std::string> full{
        "CollectionPanel_0_LegendaryBtn", "CollectionPanel_1_EpicBtn",
        "CollectionPanel_2_CommonBtn",    "CollectionPanel_3_CommonBtn",
        "CollectionPanel_4_CommonBtn",    "CollectionPanel_5_CommonBtn",
        "CollectionPanel_6_CommonBtn",    "CollectionPanel_7_CommonBtn"};
    EXPECT_EQ(Names(collection), full);
    EXPECT_FALSE(collection.m_leftArrowBtn->GetGameObject().IsActiveSelf());
    Click(collection.m_rightArrowBtn);
    Click(collection.m_rightArrowBtn);
    EXPECT_EQ(collection.CurrentPageIndex(), 1) << "the second click came while building";
    Advance(0.3);
    EXPECT_EQ(Names(collection), full);
    Click(collection.m_rightArrowBtn);
    Advance(0.3);
    EXPECT_EQ(
        Names(collection),
        (std::vector<std::string>{"CollectionPanel_0_EpicBtn", "CollectionPanel_1_CommonBtn",
                                  "CollectionPanel_2_CommonBtn", "CollectionPanel_3_CommonBtn"}));
    EXPECT_FALSE(collection.m_rightArrowBtn->GetGameObject().IsActiveSelf());
    // The pages are asked for their contents directly, without turning to them. After sorting, a
    // repeated index would sit next to its twin; 20 entries with no such pair, out of 20 items,
    // mean that none is missing.
    std::vector<std::int32_t> shown;
    for (std::int32_t page = 0; page < 3; ++page) {
        for (const UnlockableContent* content : type.PageContents(page, 8)) {
            shown.push_back(content->index);
        }
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown.size(), 20u);
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << "each item once";

    // The right arrow is hidden on the last page and the left one on the first, so the handlers
    // are called directly to reach the wrap: from page 2 to 0, then from 0 back to 2.
    collection.OnClickRightArrow();
    Advance(0.3);
    EXPECT_EQ(collection.CurrentPageIndex(), 0) << "right wraps from the last page";
    collection.OnClickLeftArrow();
    Advance(0.3);
    EXPECT_EQ(collection.CurrentPageIndex(), 2) << "left wraps from the first";
}

// Premium items are always listed, and an item that more than one rule lists shows once.
TEST_F(CollectionPanelTest, APremiumCommonItemIsListedOnce) {
    const UnlockableContentInfo& info =
        Accessories({Item{}, Item{Rarity::Rare, ClaimType::Premium}, Item{Rarity::Common}});
    CollectionPanel& collection = Open({&info});
    // Item 1 is both rare and premium; listed once for each, it would bring the count to 4.
    EXPECT_EQ(collection.SkinBtnList().size(), 3u);
    EXPECT_TRUE(Button(collection, 1).IsUnlocked()) << "premium items may be worn by anyone";
}

// The page of a type marks that type's worn item, whatever place the type has in the spot's
// list, and only that one.
TEST_F(CollectionPanelTest, ThePageMarksTheItemWornOfItsOwnType) {
    GameDatas& datas = ApplicationManager::datas();
    // The two types wear different indices, so a page that looked up the wrong type's worn item
    // would mark 2 instead of 1. The haircuts are also opened as the only type, at place 0 of the
    // panel's list, which keeps that place from being mistaken for the content type.
    datas.SetCurrentUnlockableContent(UnlockableContentType::CHARACTER_SKIN, 2);
    datas.SetCurrentUnlockableContent(UnlockableContentType::HAIRCUT, 1);
    CollectionPanel& collection = Open({&Registry(UnlockableContentType::HAIRCUT)});
    std::vector<std::int32_t> equipped;
    for (const auto& button : collection.SkinBtnList()) {
        if (button->IsEquipped()) {
            equipped.push_back(button->Content()->index);
        }
    }
    EXPECT_EQ(equipped, std::vector<std::int32_t>{1});
    ASSERT_NE(collection.CurrentlyEquipedBtn(), nullptr);
    EXPECT_EQ(collection.CurrentlyInPreviewContent(),
              datas.GetCurrentUnlockableContent(UnlockableContentType::HAIRCUT));
}

// What the bottom area offers for the item tried on.
TEST_F(CollectionPanelTest, TheBottomAreaOffersWhatTheTriedItemNeeds) {
    // A balance of 1000 covers the item priced 600 but not the one at 5000, so the cases below see
    // the buy button both enabled and disabled.
    ApplicationManager::SetCurrency("Soft", 1000, FeedbackFlags::None);
    const UnlockableContentInfo& info = Accessories(
        {Item{}, Item{Rarity::Common, ClaimType::Shop, 600}, Item{Rarity::Common, ClaimType::Shop},
         Item{Rarity::Rare, ClaimType::Shop, 5000}, Item{Rarity::Common, ClaimType::RV, 0, 3},
         Item{Rarity::Common, ClaimType::RV, 0, 1}, Item{Rarity::Common, ClaimType::Mission},
         Item{Rarity::Common, ClaimType::Shop, 0}});
    // Unlocked but not worn, which is the state that should offer the equip button.
    ApplicationManager::datas().UnlockContent(*info.unlockableContentArray[2]);
    CollectionPanel& collection = Open({&info});
    EXPECT_EQ(Bottom(collection), (std::array<bool, 5>{false, true, false, false, false}))
        << "the worn item starts tried on";
    EXPECT_TRUE(Button(collection, 0).IsHighlighted());
    struct Case {
        std::int32_t index;
        std::array<bool, 5> shown;
        std::string buyValue;
        bool buyable;
        std::string videoTitle;
    };
    const std::array<bool, 5> marker{false, true, false, false, false};
    const std::array<bool, 5> equip{true, false, false, false, false};
    const std::array<bool, 5> buy{false, false, true, false, false};
    const std::array<bool, 5> video{false, false, false, true, false};
    const std::array<bool, 5> mission{false, false, false, false, true};
    // The order matters because a click on the item already tried on takes it off. Item 0 starts
    // tried on, so item 1 goes first and 0 follows it; item 7 is last so that the click after the
    // loop hits the same item again. A shop item priced 0 reads FREE and can be bought, while one
    // priced 5000 still shows its price but cannot.
    for (const Case& c : {Case{1, buy, "600", true, ""}, Case{0, marker, "", false, ""},
                          Case{2, equip, "", false, ""}, Case{3, buy, "5K", false, ""},
                          Case{4, video, "", false, "FREE 0/3"}, Case{5, video, "", false, "FREE"},
                          Case{6, mission, "", false, ""}, Case{7, buy, "FREE", true, ""}}) {
        SCOPED_TRACE(c.index);
        Click(Button(collection, c.index).m_pushBtn);
        EXPECT_EQ(Bottom(collection), c.shown);
        if (!c.buyValue.empty()) {
            EXPECT_EQ(collection.m_buyBtn->ValueText(), c.buyValue);
            EXPECT_EQ(collection.m_buyBtn->isInteractable(), c.buyable);
        }
        if (!c.videoTitle.empty()) {
            EXPECT_EQ(collection.m_freeRVBtn->TitleText(), c.videoTitle);
        }
    }
    Click(Button(collection, 7).m_pushBtn);
    EXPECT_EQ(collection.CurrentlyInPreviewBtn(), nullptr) << "the same item again: back to none";
    EXPECT_EQ(Bottom(collection), (std::array<bool, 5>{false, false, false, false, false}));
}

// Equipping wears the item, moves the mark from the item worn before and shows the marker in
// place of the equip button.
TEST_F(CollectionPanelTest, EquippingMovesTheMarkAndRefreshesTheBottomArea) {
    const UnlockableContentInfo& info = Accessories({Item{}, Item{}, Item{}});
    GameDatas& datas = ApplicationManager::datas();
    datas.UnlockContent(*info.unlockableContentArray[2]);
    CollectionPanel& collection = Open({&info});
    // Item 0 is worn from the start, so there is a mark to move. Without this check the later one
    // that item 0 has lost its mark could pass without proving anything.
    ASSERT_TRUE(Button(collection, 0).IsEquipped());
    Click(Button(collection, 2).m_pushBtn);
    ASSERT_EQ(Bottom(collection), (std::array<bool, 5>{true, false, false, false, false}));
    Click(collection.m_equipBtn);
    EXPECT_EQ(datas.GetCurrentUnlockableContent(UnlockableContentType::ACCESSORIES)->index, 2);
    EXPECT_TRUE(Button(collection, 2).IsEquipped());
    EXPECT_FALSE(Button(collection, 0).IsEquipped());
    EXPECT_EQ(Bottom(collection), (std::array<bool, 5>{false, true, false, false, false}));
}

// Buying charges the price once, through a check of the balance at that moment, unlocks and
// wears the item; a balance that fell below the price since the button showed buys nothing.
TEST_F(CollectionPanelTest, BuyingChargesOnceAndRechecksTheBalance) {
    const UnlockableContentInfo& info =
        Accessories({Item{}, Item{Rarity::Common, ClaimType::Shop, 600},
                     Item{Rarity::Rare, ClaimType::Shop, 600}});
    GameDatas& datas = ApplicationManager::datas();
    SetSoft(1000);
    CollectionPanel& collection = Open({&info});
    Click(Button(collection, 1).m_pushBtn);
    Click(collection.m_buyBtn);
    Click(collection.m_buyBtn);
    // 1000 - 600 = 400. No time passes between the two clicks, so the second arrives before any
    // closing or rebuilding that needs a frame.
    EXPECT_EQ(Soft(), 400u) << "two quick taps pay once";
    EXPECT_TRUE(datas.IsContentUnlocked(*info.unlockableContentArray[1]));
    EXPECT_EQ(datas.GetCurrentUnlockableContent(UnlockableContentType::ACCESSORIES)->index, 1);
    EXPECT_EQ(Bottom(collection), (std::array<bool, 5>{false, true, false, false, false}));

    // The button is enabled while the balance is 700. The balance then drops to 599, one below the
    // price of 600, so the purchase has to be refused at the click and the 599 must stay
    // untouched.
    SetSoft(700);
    Click(Button(collection, 2).m_pushBtn);
    ASSERT_TRUE(collection.m_buyBtn->isInteractable());
    SetSoft(599);
    Click(collection.m_buyBtn);
    EXPECT_EQ(Soft(), 599u);
    EXPECT_FALSE(datas.IsContentUnlocked(*info.unlockableContentArray[2]));
}

// Trying an outfit dresses the gardener in it; trying it again, or leaving the collection while
// trying it, puts the worn outfit back.
TEST_F(CollectionPanelTest, TryingOnDressesTheGardenerAndLeavingUndressesIt) {
    GameManager::ResetClassState();
    auto& manager = GetEngine().CreateGameObject("GameManager").AddComponent<GameManager>();
    Engine::GameObject& playerObject = GetEngine().Instantiate(Prefabs::PlayerTemplate());
    manager.SetPlayer(playerObject.GetComponent<PlayerCharacter>());
    Step(1);
    // The skin is fetched again on each call, because changing outfit can replace the object. Its
    // name is compared with the outfit's contentToLoad, which tells which one is being worn.
    const auto look = [] {
        return GameManager::player()->skin()->GetGameObject().GetName();
    };
    const std::string worn = look();
    const UnlockableContentInfo& outfits = Registry(UnlockableContentType::CHARACTER_SKIN);
    const std::string overalls = outfits.unlockableContentArray[1]->contentToLoad;
    // If the player already wore this outfit, the checks below could not tell trying it on from
    // doing nothing.
    ASSERT_NE(worn, overalls);

    CollectionPanel& collection = Open({&outfits});
    Click(Button(collection, 1).m_pushBtn);
    EXPECT_EQ(look(), overalls);
    Click(Button(collection, 1).m_pushBtn);
    EXPECT_EQ(look(), worn) << "tried twice: back in the worn outfit";
    // The third click puts the outfit on again, after the second took it off, so the panel closes
    // while something is still being tried.
    Click(Button(collection, 1).m_pushBtn);
    Click(collection.m_closeBtn);
    Advance(0.6);
    EXPECT_EQ(look(), worn) << "left while trying";
    EXPECT_EQ(ui->currentPanel(), panel);
    GameManager::ResetClassState();
}

// While the collection is open its camera films the gardener whole, standing above the page's
// box; closing gives the view back to the camera it came from.
TEST_F(CollectionPanelTest, TheTryOnCameraFramesTheWholePlayerAboveTheBox) {
    // A phone held upright.
    Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({720.0f, 1280.0f});
    // The screen size and the camera rig are both in place before the panel opens, since the box's
    // rows on the screen, and with them the framing, depend on that size.
    Prefabs::BuildCameraRig(GetEngine().GetActiveScene());
    PlayerCharacter& player = AddPlayer();
    CollectionPanel& collection = Open({&Registry(UnlockableContentType::CHARACTER_SKIN)});
    Engine::VirtualCamera& camera = *collection.m_tryOnCamera.Get();
    ASSERT_EQ(camera.GetFollow(), &player.GetGameObject());
    // Brings the camera's state up to date with the player's present position before the position
    // and rotation are read from it.
    camera.UpdateState(0.0f);
    const Engine::Rect screen =
        collection.GetGameObject().GetComponent<Engine::RectTransform>()->GetScreenRect();
    const Engine::Rect box = collection.m_pageBoxTfm->GetScreenRect();
    ASSERT_GT(screen.height, 0.0f);
    // The top of the box as a share of the panel's height, on the scale RowOf uses. Rects start at
    // their lower edge, so a box from 0 to 640 on a screen 1280 high gives 0.5.
    const float boxTop = (box.y + box.height - screen.y) / screen.height;
    const Engine::Vector3 feet = player.GetTransform().GetPosition();
    const float feetRow =
        RowOf(feet, camera.StatePosition(), camera.StateRotation(), camera.fieldOfView);
    // The head is taken as 2 units above the feet, the same height as the figure in the fit test.
    const float headRow = RowOf(feet + Engine::Vector3{0.0f, 2.0f, 0.0f}, camera.StatePosition(),
                                camera.StateRotation(), camera.fieldOfView);
    EXPECT_GT(feetRow, boxTop) << "the feet stand clear of the box";
    EXPECT_LT(headRow, 1.0f) << "the head is in the picture";
    EXPECT_GT(headRow - feetRow, 0.25f) << "big enough to see the outfit";
    EXPECT_GT(camera.GetPriority(), 0) << "the collection's camera is the one shown";

    Click(collection.m_closeBtn);
    Advance(0.6);
    EXPECT_EQ(camera.GetPriority(), 0);
}

// A drag over the screen above the box turns the gardener about its vertical axis, the way the
// finger goes; a drag that starts on the box turns nothing.
TEST_F(CollectionPanelTest, DraggingAboveTheBoxTurnsThePlayer) {
    PlayerCharacter& player = AddPlayer();
    CollectionPanel& collection = Open({&Registry(UnlockableContentType::CHARACTER_SKIN)});
    Advance(0.6);
    const Engine::Rect box = collection.m_pageBoxTfm->GetScreenRect();
    const Engine::Rect screen =
        collection.GetGameObject().GetComponent<Engine::RectTransform>()->GetScreenRect();
    Engine::InputSystem& input = Engine::InputSystem::Of(GetEngine());
    // Gives the input system a screen that reaches the panel's far corner, so that the pointer
    // positions fed below and the rects read above share one set of coordinates.
    input.FeedScreenSize({screen.x + screen.width, screen.y + screen.height});
    // The heading in degrees of the direction the player faces: 0 along +z and 90 along +x,
    // between -180 and 180.
    const auto yaw = [&] {
        const Engine::Vector3 facing =
            player.GetTransform().GetRotation() * Engine::Vector3::Forward();
        return std::atan2(facing.x, facing.z) * Engine::Maths::Rad2Deg;
    };
    // Presses at 30% of the width and moves right in four steps of 40, one frame each, for 160 in
    // all. The press gets frames of its own before the first move, so where the drag began is
    // settled before the pointer travels.
    const auto drag = [&](float y) {
        const float x = screen.x + screen.width * 0.3f;
        input.FeedPointerDown(0, {x, y});
        Step(2);
        for (int i = 1; i <= 4; ++i) {
            input.FeedPointerMove(0, {x + 40.0f * static_cast<float>(i), y});
            Step(1);
        }
        input.FeedPointerUp(0, {x + 160.0f, y});
        Step(2);
    };
    const float before = yaw();
    drag(box.y + box.height * 0.5f);
    EXPECT_NEAR(yaw(), before, 0.01f) << "a drag on the box";
    // Halfway between the top of the box and the top of the screen: with those at 600 and 1280 the
    // drag runs at 940, clear of the box.
    drag((box.y + box.height + screen.y + screen.height) * 0.5f);
    // Headings jump at 180 degrees, so the plain difference can be a full turn out. From 170 to
    // -170 it is -340, which remainder brings back to the real turn of 20.
    const float turned = std::remainder(yaw() - before, 360.0f);
    EXPECT_GT(std::fabs(turned), 10.0f) << "a drag to the right turns the player";
}

// Each content type of the spot has its tab; a tab shows that type's first page, marks its worn
// item and takes the tried outfit off.
TEST_F(CollectionPanelTest, TabsShowEachTypeFromItsFirstPage) {
    PlayerCharacter& player = AddPlayer();
    const std::string worn = player.skin()->GetGameObject().GetName();
    // Fixes the worn haircut at a known index, so the mark on the second tab's page can be checked
    // against it.
    ApplicationManager::datas().SetCurrentUnlockableContent(UnlockableContentType::HAIRCUT, 0);
    CollectionPanel& collection = Open({&Registry(UnlockableContentType::CHARACTER_SKIN),
                                        &Registry(UnlockableContentType::HAIRCUT)});
    ASSERT_EQ(collection.TabBtns().size(), 2u);
    EXPECT_FALSE(collection.TabBtns()[0]->IsInteractable()) << "the shown type's tab";
    EXPECT_TRUE(collection.TabBtns()[1]->IsInteractable());
    Click(Button(collection, 1).m_pushBtn);
    // The outfit must really have changed here, or finding the worn one after the switch of tab
    // would prove nothing.
    ASSERT_NE(player.skin()->GetGameObject().GetName(), worn);

    Click(collection.TabBtns()[1]->m_pushBtn);
    // A tab rebuilds the page just as an arrow does, so the same 0.3 seconds are given before its
    // buttons are read.
    Advance(0.3);
    EXPECT_EQ(collection.CurrentTypeIndex(), 1);
    EXPECT_EQ(collection.CurrentPageIndex(), 0);
    EXPECT_EQ(player.skin()->GetGameObject().GetName(), worn) << "the tried outfit came off";
    ASSERT_FALSE(collection.SkinBtnList().empty());
    for (const auto& button : collection.SkinBtnList()) {
        EXPECT_EQ(button->Content()->unlockableContentType, UnlockableContentType::HAIRCUT);
    }
    ASSERT_NE(collection.CurrentlyEquipedBtn(), nullptr);
    EXPECT_EQ(collection.CurrentlyEquipedBtn()->Content()->index, 0);
    EXPECT_FALSE(collection.TabBtns()[1]->IsInteractable());
    EXPECT_TRUE(collection.TabBtns()[0]->IsInteractable());

    const CollectionPanel& single = Open({&Registry(UnlockableContentType::HAIRCUT)});
    EXPECT_TRUE(single.TabBtns().empty()) << "one type needs no tab";
}

// A mission item tells what earns it, from its content; one that says nothing gets the general
// wording.
TEST_F(CollectionPanelTest, AMissionItemShowsItsOwnMissionText) {
    const UnlockableContentInfo& info =
        Accessories({Item{}, Item{Rarity::Common, ClaimType::Mission},
                     Item{Rarity::Common, ClaimType::Mission}});
    // The array holds pointers, so a content can be changed through the const info. It is done
    // before the panel opens, so the text is there whenever the panel reads it.
    info.unlockableContentArray[1]->missionDetail = "Water 50 plants";
    CollectionPanel& collection = Open({&info});
    // The general wording is read before any mission item is tried. Item 2 is then tried straight
    // after item 1, which shows that item 1's own text is replaced and does not stay behind.
    const std::string general = collection.m_missionDetailText->GetText();
    Click(Button(collection, 1).m_pushBtn);
    EXPECT_TRUE(collection.m_missionDetailContainer->IsActiveSelf());
    EXPECT_EQ(collection.m_missionDetailText->GetText(), "Water 50 plants");
    Click(Button(collection, 2).m_pushBtn);
    EXPECT_EQ(collection.m_missionDetailText->GetText(), general);
}

// A video item counts each rewarded video; a refused or unrewarded one changes nothing.
TEST_F(CollectionPanelTest, VideosCountTowardsAnRVItem) {
    const UnlockableContentInfo& info =
        Accessories({Item{}, Item{Rarity::Epic, ClaimType::RV, 0, 3}});
    CollectionPanel& collection = Open({&info});
    Click(Button(collection, 1).m_pushBtn);
    ASSERT_EQ(collection.m_freeRVBtn->TitleText(), "FREE 0/3");
    // The click starts the video and the agent then ends it with the given event, so the order of
    // the two calls matters. Neither a failed nor a closed video may move the count from 0.
    for (RewardedVideoEvent event : {RewardedVideoEvent::Failed, RewardedVideoEvent::Closed}) {
        Click(collection.m_freeRVBtn);
        agent->EndRewardedVideo(event);
        Advance(0.1);
        EXPECT_EQ(collection.m_freeRVBtn->TitleText(), "FREE 0/3");
    }
    Click(collection.m_freeRVBtn);
    agent->EndRewardedVideo(RewardedVideoEvent::Rewarded);
    Advance(0.1);
    EXPECT_EQ(collection.m_freeRVBtn->TitleText(), "FREE 1/3");
    // Two more rewards bring the count from 1 to the 3 the item asks for.
    for (int i = 0; i < 2; ++i) {
        Click(collection.m_freeRVBtn);
        agent->EndRewardedVideo(RewardedVideoEvent::Rewarded);
        Advance(0.1);
    }
    EXPECT_TRUE(ApplicationManager::datas().IsContentUnlocked(*info.unlockableContentArray[1]));
    // Earning an item by video unlocks it but does not put it on, unlike buying one, so the equip
    // button shows here and not the equipped marker.
    EXPECT_EQ(Bottom(collection), (std::array<bool, 5>{true, false, false, false, false}))
        << "unlocked, to be equipped by the player";
}

} // namespace
} // namespace Tovel
