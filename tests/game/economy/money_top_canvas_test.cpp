/*
 * Drives the top-of-screen currency counters through real balance changes and paid-out drops, then
 * reads what they show. The fixture builds an overlay canvas, the bar and the flying-currency
 * pools before it loads world 0, because the world's currency list decides which goods may appear.
 * Each test then follows the same path: change a balance or send currency, advance simulated time
 * so animations and flights can run, and inspect the bar or the pools. How far time is advanced
 * matters, since several checks look at a moment in mid-animation.
 */
#include "engine/canvas/canvas_system.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/currency_counter_gain.h"
#include "game/economy/currency_pools.h"
#include "game/economy/currency_transactions.h"
#include "game/economy/money_top_canvas.h"
#include "game/economy/player_inventory.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "game/prefabs/currency_model_prefab.h"
#include "game/ui/canvas_builder.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class MoneyTopCanvasTest : public Testing::WorldFixture {
protected:
    MoneyTopCanvasTest() {
        StartGame();
        Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({1280, 720});
        Engine::GameObject& canvas = GetEngine().CreateGameObject("UICanvas");
        UI::MakeOverlayCanvas(canvas, 0);
        bar = &MoneyTopCanvas::Create(canvas);
        BuildFlyingCurrencyPools(GetEngine().GetActiveScene(), canvas);
        bar->SetVisible(true);
        LoadWorld(0); // lists Soft, Gem, Corn and Tomato
        Advance(1.0);
    }

    // Three things must hold together: the counter exists, its own flag says visible, and no
    // parent is inactive. An unknown currency answers false instead of dereferencing null.
    bool Shown(const char* currency) {
        const CurrencyCounter* counter = bar->GetCounter(currency);
        return counter != nullptr && counter->isVisible &&
               counter->GetGameObject().IsActiveInHierarchy();
    }
    // The goods share a parent that fades as a group, so this can be false while a single goods
    // counter still has its own visible flag set.
    bool GoodsShown() { return bar->m_secondaryParentMoveAndFade->IsVisible(); }

    MoneyTopCanvas* bar = nullptr;
};

TEST_F(MoneyTopCanvasTest, OneCounterPerCurrencyTheGoodsWhenTheWorldHasThemAndThePlayerToo) {
    // Pumpkin has a counter although world 0 does not list it. Counters exist beyond the current
    // world's currencies, and only their visibility depends on the world.
    for (const char* name : {"Soft", "Corn", "Tomato", "Pumpkin"}) {
        ASSERT_NE(bar->GetCounter(name), nullptr) << name;
        EXPECT_EQ(bar->GetCounter(name)->GetGameObject().GetName(),
                  std::string(name) + "_Currency_Counter");
    }
    EXPECT_TRUE(bar->GetCounter("Soft")->UseGainDisplay());
    EXPECT_FALSE(bar->GetCounter("Corn")->UseGainDisplay());
    EXPECT_TRUE(Shown("Soft"));
    EXPECT_FALSE(Shown("Corn"));
    EXPECT_FALSE(GoodsShown());

    ApplicationManager::AddCurrency("Corn", 5, FeedbackFlags::None);
    ApplicationManager::AddCurrency("Pumpkin", 5, FeedbackFlags::None); // not in this world
    Advance(1.6);
    EXPECT_TRUE(Shown("Corn"));
    EXPECT_FALSE(Shown("Pumpkin"));
    EXPECT_TRUE(GoodsShown());
    EXPECT_EQ(bar->GetCounter("Corn")->CounterText(), "5");

    // A full-screen panel keeps the goods away, whatever changes meanwhile.
    bar->SetAllowLootVisible(false);
    // The balance goes from 5 to 6 while the goods are held back. No time passes before either
    // check, so the group's visible state has to follow SetAllowLootVisible and ignore the gain at
    // once.
    ApplicationManager::AddCurrency("Corn", 1, FeedbackFlags::None);
    EXPECT_FALSE(GoodsShown());
    bar->SetAllowLootVisible(true);
    EXPECT_TRUE(GoodsShown());

    // 5 + 1 = 6, so this removal empties the balance exactly, and an empty goods counter has to
    // leave along with its group.
    ApplicationManager::RemoveCurrency("Corn", 6, FeedbackFlags::None);
    Advance(1.0);
    EXPECT_FALSE(Shown("Corn"));
    EXPECT_FALSE(GoodsShown());

    bar->SetVisible(false);
    Advance(1.0);
    EXPECT_FALSE(bar->GetCounter("Soft")->isVisible);
}

TEST_F(MoneyTopCanvasTest, AShownGoodsCounterStaysInFullViewAsItsAmountChanges) {
    ApplicationManager::AddCurrency("Corn", 5, FeedbackFlags::None);
    Advance(1.6);
    ASSERT_TRUE(Shown("Corn"));
    const CurrencyCounter& corn = *bar->GetCounter("Corn");
    const auto* box = corn.GetComponent<Engine::RectTransform>();
    ASSERT_NE(box, nullptr);
    const float fullHeight = box->GetSize().y;
    ASSERT_GT(fullHeight, 0.0f);
    // Two frames after each gain is early enough to catch a show animation starting over: alpha
    // would dip below 1 or the height would shrink. The comparisons are exact for that reason.
    for (int change = 0; change < 5; ++change) {
        ApplicationManager::AddCurrency("Corn", 1, FeedbackFlags::None);
        Step(2);
        EXPECT_EQ(corn.m_canvasGroup->GetAlpha(), 1.0f) << "change " << change;
        EXPECT_EQ(box->GetSize().y, fullHeight) << "change " << change;
    }
}

TEST_F(MoneyTopCanvasTest, TheGainBubbleShowsUnderTheCounterThatGained) {
    ApplicationManager::AddCurrency("Soft", 100, FeedbackFlags::None);
    Advance(1.0);
    ApplicationManager::AddCurrency("Soft", 100, FeedbackFlags::None);
    Advance(0.6);
    const CurrencyCounterGain* gain = bar->GetCounter("Soft")->m_gainDisplay.Get();
    ASSERT_NE(gain, nullptr);
    ASSERT_TRUE(gain->GetGameObject().IsActiveInHierarchy()) << "the second gain shows it";
    // Screen y grows upwards here, so a rect's y is its lower edge and y + height its upper edge.
    // The bubble's centre must lie below Soft's lower edge and above Gem's upper edge.
    const Engine::Rect bubble = gain->GetComponent<Engine::RectTransform>()->GetScreenRect();
    const auto counterRect = [this](const char* currency) {
        return bar->GetCounter(currency)->rectTransform->GetScreenRect();
    };
    const Engine::Rect soft = counterRect("Soft");
    const Engine::Rect gem = counterRect("Gem");
    EXPECT_FALSE(bubble.Overlaps(gem)) << "it would read as a gain of gems";
    EXPECT_FALSE(bubble.Overlaps(soft));
    // In the gap between the two, hanging from the counter that gained (beside it, it would
    // cover the world's gauges on an upright phone).
    EXPECT_LT(bubble.Center().y, soft.y);
    EXPECT_GT(bubble.Center().y, gem.y + gem.height);
    // The bubble has to start left of the counter's right edge, which rules out a place beside it.
    EXPECT_LT(bubble.x, soft.x + soft.width);
}

TEST_F(MoneyTopCanvasTest, PiecesOnTheGroundAreSeenAsTheirCurrencysModel) {
    CurrencyExchangeParameters p;
    p.currencyReceived = {"Soft", 3};
    p.currencySent = {"Soft", 0};
    p.originTarget = &Player().GetGameObject();
    CurrencyTransactions::SendCurrency(CurrencyAnimation::WorldAndUI, p, FeedbackFlags::None,
                                       FeedbackFlags::None);
    // Half a second is well inside the time a drop rests, so all the pieces are still on the
    // ground when they are counted.
    Advance(0.5);
    const Engine::MeshId coin = Prefabs::CurrencyPieceMesh(
        GetEngine(), *ApplicationManager::assets().GetCurrencyAsset("Soft"));
    Engine::GameObject& pool = WorldCurrencyDropPool::Instance()->GetGameObject();
    // The pool also holds inactive children, so only active ones are inspected. The final count of
    // 3, one piece per unit received, keeps the loop from passing with nothing checked.
    int seen = 0;
    for (std::size_t i = 0; i < pool.GetChildCount(); ++i) {
        Engine::GameObject& piece = pool.GetChild(i);
        if (piece.IsActiveInHierarchy()) {
            const auto* renderer = piece.GetComponent<Engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            // The model carries the currency's colours; the tint leaves them as they are.
            EXPECT_EQ(renderer->GetProperties().tint, Engine::Color::White());
            EXPECT_EQ(piece.GetComponent<Engine::MeshFilter>()->GetMesh(), coin);
            ++seen;
        }
    }
    EXPECT_EQ(seen, 3);
}

TEST_F(MoneyTopCanvasTest, PaidCurrencyFliesToItsCounterWhichCountsWhenItLands) {
    PlayerInventory& inventory =
        GetEngine().CreateGameObject("Wallet").AddComponent<PlayerInventory>();
    const std::uint64_t before = Soft();
    // Puts the counter on the current balance first, so that what it shows later comes from this
    // payment alone.
    bar->SetCurrencyInstant("Soft", before);
    CurrencyExchangeParameters p;
    p.currencyReceived = {"Soft", 40};
    p.currencySent = {"Soft", 0};
    p.originTarget = &Player().GetGameObject();
    p.receiverInventory = &inventory;
    CurrencyTransactions::SendCurrency(CurrencyAnimation::WorldAndUI, p, FeedbackFlags::None,
                                       FeedbackFlags::None);
    // Each drop rests 2.25 s, then an icon flies a second to the counter.
    Advance(2.4);
    WorldToUIFlyingCurrencyPool& icons = *WorldToUIFlyingCurrencyPool::Instance();
    ASSERT_GT(icons.ActiveCount(), 0u);
    Engine::Vector2 target;
    ASSERT_TRUE(bar->GetCurrencyIconPosition("Soft", target));
    // The first active child is an icon in flight. The pointer is read again after the landing, so
    // the pool must keep the object alive once its flight ends.
    WorldToUIFlyingCurrency* icon = nullptr;
    Engine::GameObject& pool = icons.GetGameObject();
    for (std::size_t i = 0; i < pool.GetChildCount() && icon == nullptr; ++i) {
        if (pool.GetChild(i).IsActiveSelf()) {
            icon = pool.GetChild(i).GetComponent<WorldToUIFlyingCurrency>();
        }
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(Engine::Vector2::Distance(icon->position(), target), 20.0f);
    Advance(0.95);
    EXPECT_LT(Engine::Vector2::Distance(icon->position(), target), 1.0f) << "it reached the icon";
    // Only a gain is required here, as not every drop need have landed. The full 40 is checked
    // after four more seconds.
    EXPECT_GT(Soft(), before);
    Advance(4.0);
    EXPECT_EQ(Soft(), before + 40);
    EXPECT_EQ(bar->GetCounter("Soft")->FinalValue(), static_cast<float>(before + 40));
    // FinalValue is the amount the counter is heading for, while its text may still be counting
    // up. The text is compared only after two further seconds.
    Advance(2.0);
    EXPECT_EQ(bar->GetCounter("Soft")->CounterText(), std::to_string(before + 40));
}

} // namespace
} // namespace Tovel
