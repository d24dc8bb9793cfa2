/*
 * Drives the shop through its buttons and handlers and compares what the page shows with the
 * stored data. Most tests start with Open, which enters from the game panel, then change balances
 * or ownership directly in the data, refresh the page with UpdateRndBtnStatus or
 * CreateAndShowPage, and click. Balance and Owned read the outcome from the data, while ButtonOf
 * and ButtonNames look at the page on show. Time moves through Advance and Step, so a transition
 * or effect has to be run out before its end state is read. The sorting of items into rows is
 * tested apart, on content built by hand.
 */
#include "engine/canvas/rect_transform.h"
#include "engine/input/input_system.h"
#include "engine/math/maths.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/currency_asset.h"
#include "game/data/game_assets.h"
#include "game/data/game_config.h"
#include "game/data/game_datas.h"
#include "game/screens/shop_panel.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Tovel {
namespace {

using Testing::GameScreensFixture;

// These serve both as tab indices of the panel and, through the casts in Info and Owned, as
// UnlockableContentType values. The order of the tabs and of that enum therefore has to stay the
// same.
constexpr std::int32_t Outfits = 0;
constexpr std::int32_t Haircuts = 1;
constexpr std::int32_t Accessories = 2;

class ShopPanelTest : public GameScreensFixture {
protected:
    // Goes in through the game panel's own shop button and lets 0.6 seconds pass, so the
    // transition is over and the first page is built when the caller gets the panel.
    ShopPanel& Open() {
        panel->m_shopBtn->OnClick();
        Advance(0.6);
        ShopPanel* shop = ui->GetPanel<ShopPanel>();
        EXPECT_EQ(ui->currentPanel(), shop);
        return *shop;
    }
    static GameDatas& Datas() { return ApplicationManager::datas(); }
    static const UnlockableContentInfo& Info(std::int32_t tab) {
        return *ApplicationManager::assets().GetUnlockableContentInfo(
            static_cast<UnlockableContentType>(tab));
    }
    static std::uint64_t Balance(const std::string& currency) {
        return Datas().GetCurrencyValue(currency);
    }
    // Changes the stored amount without feedback. Tests that go on to read the price or the state
    // of the buy button call UpdateRndBtnStatus or rebuild the page first.
    static void SetBalance(const std::string& currency, std::uint64_t amount) {
        ApplicationManager::SetCurrency(currency, amount, FeedbackFlags::None);
    }
    // The item owned by default is in the list too, so a fresh tab counts 1 and the first unlock
    // brings it to 2.
    static std::size_t Owned(std::int32_t tab) {
        return Datas()
            .GetUnlockableContentData(static_cast<UnlockableContentType>(tab))
            .unlockedContentList.size();
    }
    static std::vector<std::string> ButtonNames(const ShopPanel& shop) {
        std::vector<std::string> names;
        for (const auto& button : shop.skinBtns()) {
            names.push_back(button->GetGameObject().GetName());
        }
        return names;
    }
    // Searches just the page on show, so nullptr means "not on this page" and not "no such item".
    // The pointer is not owning; look the button up again after the page has been rebuilt.
    static SkinBtn* ButtonOf(const ShopPanel& shop, std::string_view contentName) {
        for (const auto& button : shop.skinBtns()) {
            if (button->Content()->name == contentName) {
                return button.Get();
            }
        }
        return nullptr;
    }
    static bool Active(const Engine::Handle<UI::PushButton>& button) {
        return button->GetGameObject().IsActiveSelf();
    }
    // Every locked shop item of the tab unlocked, so the random unlock has nothing left.
    static void OwnEveryShopItem(std::int32_t tab) {
        // Writes straight to the data, past the panel, so no price is taken and a page already on
        // show needs CreateAndShowPage to catch up.
        for (const auto& content : Info(tab).unlockableContentArray) {
            if (content->claimType == ClaimType::Shop) {
                Datas().UnlockContent(*content);
            }
        }
    }
};

// Of the 32 items added, the 2 weekly ones are dropped and 30 are spread over three rows: 3 for
// rewarded videos, 2 for premium and VIP, and 25 for the rest. With the 10 passed to
// InitTabContent, those 25 come to three pages: 10, 10 and 5.
TEST(ShopTabContent, SortsItemsIntoTheirRowsAndCountsTheLongestAsPages) {
    UnlockableContentInfo info;
    info.unlockableContentType = UnlockableContentType::HAIRCUT;
    const auto add = [&](ClaimType claim, int count) {
        for (int i = 0; i < count; ++i) {
            auto content = std::make_unique<UnlockableContent>();
            content->claimType = claim;
            // The index equals the item's position in the array, because the size is read before
            // the push. Saved unlock lists hold such indices, and other tests use them to look the
            // item up again.
            content->index = static_cast<std::int32_t>(info.unlockableContentArray.size());
            content->name = "Item" + std::to_string(content->index);
            info.unlockableContentArray.push_back(std::move(content));
        }
    };
    // The tournament and mission items go in ahead of the shop ones. Finding them at 24 and 23
    // afterwards shows that the row is ordered by claim type and not by insertion.
    add(ClaimType::Tournament, 1);
    add(ClaimType::RV, 3);
    add(ClaimType::Mission, 1);
    add(ClaimType::Shop, 23);
    add(ClaimType::Weekly, 2);
    add(ClaimType::Premium, 1);
    add(ClaimType::VIP, 1);
    GameDatas datas;
    ShopPanel::ShopTabContent tab;
    tab.InitTabContent(info, 10, datas);
    EXPECT_EQ(tab.RV_Assets().size(), 3u);
    EXPECT_EQ(tab.VIP_Assets().size(), 2u) << "premium and VIP share the second row";
    // Has to be fatal, since the next checks index entries 23 and 24.
    ASSERT_EQ(tab.Classic_Assets().size(), 25u) << "weekly items are not listed";
    EXPECT_EQ(tab.Classic_Assets()[23]->claimType, ClaimType::Mission) << "missions after shop";
    EXPECT_EQ(tab.Classic_Assets()[24]->claimType, ClaimType::Tournament) << "then tournaments";
    EXPECT_EQ(tab.pageCount, 3);
}

TEST_F(ShopPanelTest, OpensFromTheGamePanelAndTheHomeButtonBringsItBack) {
    ShopPanel& shop = Open();
    EXPECT_EQ(shop.currentTabIndex(), Outfits);
    EXPECT_FALSE(shop.skinBtns().empty());
    shop.m_homeBtn->OnClick();
    Advance(0.6);
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_FALSE(shop.GetGameObject().IsActiveSelf());
    EXPECT_TRUE(shop.skinBtns().empty()) << "the page's buttons live only while it is shown";
}

TEST_F(ShopPanelTest, PageShowsEachRowWithItsNamesAndMarksTheWornItem) {
    ShopPanel& shop = Open();
    // The rewarded row comes first and adds "_RV" to its names. Each row numbers its buttons from
    // 0 on its own, which is why 0 appears twice.
    const std::vector<std::string> expected{"Shop_CHARACTER_SKIN0Btn_RV", "Shop_CHARACTER_SKIN0Btn",
                                            "Shop_CHARACTER_SKIN1Btn", "Shop_CHARACTER_SKIN2Btn",
                                            "Shop_CHARACTER_SKIN3Btn"};
    EXPECT_EQ(ButtonNames(shop), expected);
    EXPECT_TRUE(shop.m_RVSkinBtnParent->IsActiveSelf());
    EXPECT_FALSE(shop.m_VIPSkinBtnParent->IsActiveSelf());
    EXPECT_TRUE(shop.m_bigSkinBtnLineContainer->IsActiveSelf());
    ASSERT_NE(shop.currentlyEquipedBtn(), nullptr);
    EXPECT_EQ(shop.currentlyEquipedBtn()->Content()->index, 0);
    SkinBtn* locked = ButtonOf(shop, "Skin_Raincoat");
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->m_lockedOverGO->IsActiveSelf());
    EXPECT_FALSE(ButtonOf(shop, "Skin_Gardener")->m_lockedOverGO->IsActiveSelf());
    EXPECT_TRUE(ButtonOf(shop, "Skin_Beekeeper")->m_rvCacheArray[0]->IsActiveSelf());
}

TEST_F(ShopPanelTest, WithAdsOffTheRewardedRowIsNeverShown) {
    // Set before the shop opens, so the first page is already built with ads off.
    ApplicationManager::config().application.enableAds = false;
    ShopPanel& shop = Open();
    EXPECT_FALSE(shop.m_RVSkinBtnParent->IsActiveSelf());
    EXPECT_EQ(ButtonOf(shop, "Skin_Beekeeper"), nullptr);
}

TEST_F(ShopPanelTest, ArrowsWrapAroundThePagesAndTheDotsFollow) {
    ShopPanel& shop = Open();
    shop.tabBtns()[Accessories]->m_pushBtn->OnClick();
    ASSERT_EQ(shop.currentTabIndex(), Accessories);
    const std::int32_t pages = shop.currentTabPageCount();
    ASSERT_GE(pages, 2);
    EXPECT_FALSE(Active(shop.m_leftArrowBtn));
    EXPECT_TRUE(Active(shop.m_rightArrowBtn));
    EXPECT_FALSE(shop.tabBtns()[Accessories]->IsInteractable()) << "the current tab";
    EXPECT_TRUE(shop.tabBtns()[Outfits]->IsInteractable());
    // The handler is called directly because the left arrow is hidden on the first page and has no
    // button to press. The wrap from 0 to the last page is made by the handler itself.
    shop.OnClickLeftArrow();
    EXPECT_EQ(shop.currentPageIndex(), pages - 1) << "left on the first page goes to the last";
    EXPECT_FALSE(Active(shop.m_rightArrowBtn));
    shop.OnClickRightArrow();
    EXPECT_EQ(shop.currentPageIndex(), 0) << "right on the last page goes to the first";
    shop.OnClickRightArrow();
    // The number in a name is the item's place in the whole row, not on its page. This is page
    // index 1, so the check needs the classic accessories to end within the first two pages.
    EXPECT_EQ(ButtonNames(shop).back(),
              "Shop_ACCESSORIES" +
                  std::to_string(shop.tabContent(Accessories).Classic_Assets().size() - 1) + "Btn");
    // The dots change size over time; their scales reach exactly 1 and 0 only after the animation
    // has run out.
    Advance(0.6);
    const auto& points = shop.m_pagePointManager->m_points;
    ASSERT_EQ(points.size(), static_cast<std::size_t>(pages));
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i]->IsCurrent(), i == 1);
        EXPECT_FLOAT_EQ(points[i]->m_inner->GetTransform().GetLocalScale().x, i == 1 ? 1.0f : 0.0f);
    }
}

TEST_F(ShopPanelTest, ClickingAnOwnedItemWearsItAndMovesTheMark) {
    ShopPanel& shop = Open();
    // Entry 1 is Skin_Overalls. It is unlocked in the data alone, so the page is rebuilt before
    // its button and the worn one are fetched; both pointers are then compared after the click.
    Datas().UnlockContent(*Info(Outfits).unlockableContentArray[1]);
    shop.CreateAndShowPage(Outfits);
    SkinBtn* overalls = ButtonOf(shop, "Skin_Overalls");
    SkinBtn* gardener = shop.currentlyEquipedBtn();
    overalls->m_pushBtn->OnClick();
    EXPECT_EQ(Datas().GetCurrentUnlockableContent(UnlockableContentType::CHARACTER_SKIN)->name,
              "Skin_Overalls");
    EXPECT_EQ(shop.currentlyEquipedBtn(), overalls);
    EXPECT_TRUE(overalls->IsEquipped());
    EXPECT_FALSE(gardener->IsEquipped());
    ButtonOf(shop, "Skin_Raincoat")->m_pushBtn->OnClick();
    EXPECT_EQ(shop.currentlyEquipedBtn(), overalls) << "a locked shop item does nothing";
}

// Buys twice in each tab. The first unlock costs firstBuyPrice, and as soon as two items are owned
// the price is classicBuyPrice. The two tabs differ in currency and in whether a locked shop item
// is left at the end, which decides between offering free money and hiding both buttons.
TEST_F(ShopPanelTest, RandomUnlockChargesTheFirstThenTheClassicPriceInTheTabsCurrency) {
    struct Case {
        std::int32_t tab;
        const char* currency;
        bool leftAfterTwo; // a locked shop item remains after two unlocks
    };
    ShopPanel& shop = Open();
    for (const Case& c : {Case{Outfits, "Soft", true}, Case{Haircuts, "Gem", false}}) {
        SCOPED_TRACE(c.currency);
        shop.OnClickTabBtn(c.tab);
        const UnlockableContentInfo& info = Info(c.tab);
        const auto first = static_cast<std::uint64_t>(info.firstBuyPrice);
        const auto classic = static_cast<std::uint64_t>(info.classicBuyPrice);
        // Exactly enough for two unlocks: the first leaves the classic price, the second leaves 0.
        // The middle state checks that a balance equal to the price still counts as enough.
        SetBalance(c.currency, first + classic);
        shop.UpdateRndBtnStatus();
        ASSERT_EQ(shop.currentPriceCurrency()->name, c.currency);
        EXPECT_EQ(shop.currentPrice(), first);
        shop.m_randomBuyBtn->OnClick();
        EXPECT_EQ(Balance(c.currency), classic);
        EXPECT_EQ(Owned(c.tab), 2u);
        EXPECT_EQ(shop.currentPrice(), classic) << "once more than the default is owned";
        EXPECT_TRUE(shop.m_randomBuyBtn->isInteractable()) << "exactly enough";
        EXPECT_FALSE(Active(shop.m_freeMoneyRVBtn));
        EXPECT_FALSE(shop.CanClick()) << "no touches during the unlock effect";
        // The effect must be over before the second purchase, because touches are off while it
        // runs.
        Advance(1.5);
        EXPECT_TRUE(shop.CanClick()) << "touches come back after the unlock effect";
        shop.m_randomBuyBtn->OnClick();
        EXPECT_EQ(Balance(c.currency), 0u);
        EXPECT_EQ(Owned(c.tab), 3u);
        // Both cases end with a balance of 0. Money is offered while something can still be
        // bought; with nothing left, an offer would have no use and both buttons go.
        if (c.leftAfterTwo) {
            EXPECT_FALSE(shop.m_randomBuyBtn->isInteractable());
            EXPECT_TRUE(Active(shop.m_freeMoneyRVBtn));
        } else {
            EXPECT_FALSE(Active(shop.m_randomBuyBtn)) << "nothing left to unlock";
            EXPECT_FALSE(Active(shop.m_freeMoneyRVBtn));
        }
        // Runs out the second effect too, or the next tab would start with touches still off.
        Advance(1.5);
    }
}

TEST_F(ShopPanelTest, UnlockedItemIsShownOnItsPageWithItsLockGone) {
    ShopPanel& shop = Open();
    shop.OnClickTabBtn(Accessories);
    SetBalance("Soft", 1'000'000);
    for (int i = 0; i < 4; ++i) {
        shop.OnClickRandomUnlock();
        Advance(0.6);
    }
    const auto owned = Datas().GetUnlockableContentData(UnlockableContentType::ACCESSORIES);
    // The pick is random, so the test cannot name the item in advance. The newest unlock is at the
    // back of the saved list, and its index leads to the content.
    const UnlockableContent& last =
        *Info(Accessories).unlockableContentArray[owned.unlockedContentList.back()];
    SkinBtn* button = ButtonOf(shop, last.name);
    // ButtonOf sees one page only, so a button is found here only if the panel has moved to the
    // page that holds the new item.
    ASSERT_NE(button, nullptr) << "the page holding the new item is shown";
    EXPECT_FALSE(button->m_lockedOverGO->IsActiveSelf());
}

TEST_F(ShopPanelTest, BalanceBeyondThirtyTwoBitsStillAffordsThePrice) {
    ShopPanel& shop = Open();
    // Narrowed to 32 bits this balance would read as 100, below the price.
    const std::uint64_t balance = (std::uint64_t{1} << 32) + 100;
    // The amount is 4,294,967,396, whose lower 32 bits are 100.
    SetBalance("Soft", balance);
    shop.UpdateRndBtnStatus();
    EXPECT_TRUE(shop.m_randomBuyBtn->isInteractable());
    EXPECT_FALSE(Active(shop.m_freeMoneyRVBtn));
    shop.OnClickRandomUnlock();
    // The charge has to be worked out in 64 bits as well, or the upper part of the balance would
    // be lost here.
    EXPECT_EQ(Balance("Soft"), balance - static_cast<std::uint64_t>(Info(Outfits).firstBuyPrice));
}

TEST_F(ShopPanelTest, TwoQuickTapsNeverPayMoreThanTheBalance) {
    ShopPanel& shop = Open();
    SetBalance("Soft", static_cast<std::uint64_t>(Info(Outfits).firstBuyPrice));
    shop.UpdateRndBtnStatus();
    // Both taps land before the page has redrawn its button.
    shop.OnClickRandomUnlock();
    // The first tap has brought the balance to 0. This direct call does not go through the button,
    // so the handler itself has to compare price and balance again.
    shop.OnClickRandomUnlock();
    EXPECT_EQ(Balance("Soft"), 0u);
    EXPECT_EQ(Owned(Outfits), 2u) << "the second tap unlocks nothing for free";
}

TEST_F(ShopPanelTest, NothingLeftToUnlockHidesBothButtonsAndChargesNothing) {
    ShopPanel& shop = Open();
    OwnEveryShopItem(Outfits);
    SetBalance("Soft", 50'000);
    shop.CreateAndShowPage(Outfits);
    EXPECT_FALSE(Active(shop.m_randomBuyBtn));
    EXPECT_FALSE(Active(shop.m_freeMoneyRVBtn));
    // The button is hidden, but the handler can still be called. It has to find that no item is
    // left before it takes the price.
    shop.OnClickRandomUnlock();
    EXPECT_EQ(Balance("Soft"), 50'000u);
}

// The item costs three rewarded videos. Views one and two leave it locked, the third unlocks and
// equips it at once, and the soft balance of 5,000 stays as it was.
TEST_F(ShopPanelTest, VideoPricedItemUnlocksAtItsLastRewardedVideoWithoutTakingMoney) {
    ShopPanel& shop = Open();
    SetBalance("Soft", 5'000);
    SkinBtn* beekeeper = ButtonOf(shop, "Skin_Beekeeper");
    ASSERT_NE(beekeeper, nullptr);
    const UnlockableContent& content = *beekeeper->Content();
    ASSERT_EQ(content.itemRVCountPrice, 3);
    for (const RewardedVideoEvent refused :
         {RewardedVideoEvent::Closed, RewardedVideoEvent::Failed}) {
        // The agent gives this result within the click, so no time has to pass before the outcome
        // is checked.
        agent->rewardedResultAtOnce = refused;
        beekeeper->m_pushBtn->OnClick();
    }
    // Looks for the entry itself and not for a count of 0: a refused video must not even create
    // one.
    EXPECT_FALSE(Datas()
                     .GetUnlockableContentSaveDictionnary(content.unlockableContentType)
                     .ContainsKey(content.index))
        << "refused videos count for nothing";
    agent->rewardedResultAtOnce = RewardedVideoEvent::Rewarded;
    for (int view = 1; view <= 3; ++view) {
        SCOPED_TRACE(view);
        // Checked before each click, so an unlock after the first or second video would fail here.
        EXPECT_FALSE(Datas().IsContentUnlocked(content));
        beekeeper->m_pushBtn->OnClick();
    }
    EXPECT_TRUE(Datas().IsContentUnlocked(content));
    EXPECT_EQ(Balance("Soft"), 5'000u);
    EXPECT_EQ(shop.currentlyEquipedBtn(), beekeeper);
    EXPECT_TRUE(beekeeper->m_lockedOverGO->IsActiveSelf()) << "still drawn locked until rebuilt";
    // Two refused and three rewarded views make five; refused ones were shown as well.
    EXPECT_EQ(std::count(agent->shown.begin(), agent->shown.end(),
                         std::string(ShopPanel::UnlockItemPlacement)),
              5);
}

TEST_F(ShopPanelTest, FreeMoneyVideoPaysTheTabsCurrencyOnlyWhenRewarded) {
    ShopPanel& shop = Open();
    shop.OnClickTabBtn(Haircuts);
    SetBalance("Gem", 0);
    shop.UpdateRndBtnStatus();
    ASSERT_TRUE(Active(shop.m_freeMoneyRVBtn));
    // Despite its name, this amount is paid in Gem here, the currency of the haircut tab. The last
    // check also needs it to cover the price of the next haircut.
    const std::uint64_t gain = ApplicationManager::config().ui.softGainWithFreeRV;
    agent->rewardedResultAtOnce = RewardedVideoEvent::Closed;
    shop.m_freeMoneyRVBtn->OnClick();
    EXPECT_EQ(Balance("Gem"), 0u);
    agent->rewardedResultAtOnce = RewardedVideoEvent::Rewarded;
    shop.m_freeMoneyRVBtn->OnClick();
    EXPECT_EQ(Balance("Gem"), gain);
    EXPECT_FALSE(Active(shop.m_freeMoneyRVBtn)) << "the gain affords the random unlock";
}

TEST_F(ShopPanelTest, PreviewShowsTheCharacterInTheWornOutfitOnlyToItsOwnCamera) {
    ShopPanel& shop = Open();
    ShopPreviewContainer& preview = *shop.m_shopPreviewContainer;
    EXPECT_TRUE(preview.GetGameObject().IsActiveSelf());
    ASSERT_NE(shop.previewModel(), nullptr);
    EXPECT_EQ(shop.previewModel()->GetName(), "outfit_gardener");
    const int shopLayer = Engine::LayerMask::NameToLayer(ShopPreviewContainer::LayerName);
    for (const Engine::MeshRenderer* part :
         shop.previewModel()->FindAllInChildren<Engine::MeshRenderer>(true)) {
        // The layer is checked on each renderer and not just on the root, so a part that was left
        // on another layer is noticed.
        EXPECT_EQ(part->GetGameObject().GetLayer(), shopLayer);
    }
    EXPECT_TRUE(preview.previewCamera->targetTexture.Valid());
    EXPECT_TRUE(Engine::LayerMask{preview.previewCamera->cullingMask}.Contains(shopLayer));

    Datas().UnlockContent(*Info(Outfits).unlockableContentArray[1]);
    shop.CreateAndShowPage(Outfits);
    ButtonOf(shop, "Skin_Overalls")->m_pushBtn->OnClick();
    // Gives the preview a frame to change clothes; the model is then asked for again instead of
    // being kept from before the click.
    Step(1);
    ASSERT_NE(shop.previewModel(), nullptr);
    EXPECT_EQ(shop.previewModel()->GetName(), "outfit_overalls") << "dressed in the new outfit";

    // A copy, not a reference, so it keeps the old rotation while the turntable moves on.
    const Engine::Quaternion before = preview.charaPreviewRotTfm->GetTransform().GetLocalRotation();
    Advance(0.5);
    EXPECT_FALSE(preview.charaPreviewRotTfm->GetTransform().GetLocalRotation() == before)
        << "the turntable turns while idle";

    shop.m_homeBtn->OnClick();
    Advance(0.6);
    EXPECT_FALSE(preview.GetGameObject().IsActiveSelf()) << "the preview sleeps with the shop";
}

// A finger dragged across the preview picture turns the turntable the way it goes and holds
// the idle turn for the pause after it; a drag elsewhere turns nothing.
TEST_F(ShopPanelTest, DraggingThePreviewTurnsTheCharacterAndPausesTheIdleTurn) {
    ShopPanel& shop = Open();
    Engine::Transform& turntable = shop.m_shopPreviewContainer->charaPreviewRotTfm->GetTransform();
    // Stops the idle turn, so that any change of yaw measured below comes from a drag. It is
    // switched on again for the last part.
    shop.m_previewRotationSpeed = {};
    const Engine::Rect picture = shop.m_rawImgTfm->GetScreenRect();
    Engine::InputSystem& input = Engine::InputSystem::Of(GetEngine());
    const Engine::Rect screen =
        shop.GetGameObject().GetComponent<Engine::RectTransform>()->GetScreenRect();
    // Makes the input's screen end at the far corner of the panel, so pointer positions and the
    // picture's rectangle are in the same range.
    input.FeedScreenSize({screen.x + screen.width, screen.y + screen.height});
    // Turns the forward vector and measures its angle in the ground plane, in degrees from -180 to
    // 180. Facing forward gives 0, facing along +x gives 90.
    const auto yaw = [&] {
        const Engine::Vector3 facing = turntable.GetLocalRotation() * Engine::Vector3::Forward();
        return std::atan2(facing.x, facing.z) * Engine::Maths::Rad2Deg;
    };
    // Moves in four equal parts with a frame after each, for 100 at offsets 25, 50, 75 and 100, so
    // the panel sees a drag and not one jump. The frames after press and release let both be
    // handled.
    const auto drag = [&](Engine::Vector2 from, float dx) {
        input.FeedPointerDown(0, from);
        Step(2);
        for (int i = 1; i <= 4; ++i) {
            input.FeedPointerMove(0, from + Engine::Vector2{dx * static_cast<float>(i) / 4, 0});
            Step(1);
        }
        input.FeedPointerUp(0, from + Engine::Vector2{dx, 0});
        Step(2);
    };
    const Engine::Vector2 centre{picture.x + picture.width * 0.5f,
                                 picture.y + picture.height * 0.5f};
    float before = yaw();
    drag({centre.x, picture.y - 20.0f}, 100.0f);
    EXPECT_NEAR(yaw(), before, 0.01f) << "a drag under the picture";
    drag(centre, 100.0f);
    // The remainder takes the short way round the circle. From 175 to -175 the plain difference is
    // -350, which becomes 10.
    const float right = std::remainder(yaw() - before, 360.0f);
    EXPECT_LT(right, -5.0f) << "a drag to the right turns it the other way round its axis";
    before = yaw();
    drag(centre, -100.0f);
    EXPECT_NEAR(std::remainder(yaw() - before, 360.0f), -right, 1.0f) << "and back";

    shop.m_previewRotationSpeed = {0.0f, 30.0f, 0.0f};
    before = yaw();
    // Stays 0.3 seconds short of the pause that began with the last drag. The 0.6 seconds that
    // follow end about 0.3 seconds past it, long enough for the turn to show.
    Advance(shop.m_autoRotDelay - 0.3f);
    EXPECT_NEAR(yaw(), before, 0.01f) << "the idle turn waits after a drag";
    Advance(0.6);
    EXPECT_GT(std::fabs(std::remainder(yaw() - before, 360.0f)), 1.0f) << "then resumes";
}

} // namespace
} // namespace Tovel
