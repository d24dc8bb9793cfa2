/*
 * Follows a currency reward from a button to the money bar: spawning sends flying pieces, and the
 * balance rises as they arrive. The fixture places a button with a skin, a counter and a currency
 * display inside the main scene's panel layer and sets the balance to 0, so that Soft() afterwards
 * equals what was paid. The tests then look at the ordinary flight, a save made in mid-flight, a
 * spawn without an amount, and the case where there is no bar to fly to. In each of them the full
 * amount has to be paid exactly once.
 */
#include "game/economy/currency_display.h"
#include "game/economy/money_top_canvas.h"
#include "game/economy/ui_to_ui_flying_element_pool.h"
#include "game/ui/canvas_builder.h"
#include "game/ui/push_button.h"
#include "game/ui/push_button_skin.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

// A counter button in the interface, its skin's currency display showing Soft.
class FlyingCurrencyButtonTest : public Testing::GameScreensFixture {
protected:
    // The skin gets its counter label and currency display before the button is linked to it, and
    // the currency asset is set last, once the button has a skin to show it on.
    FlyingCurrencyButtonTest() {
        Engine::GameObject& canvas =
            *GetEngine().FindFirst<MainSceneUIManager>()->GetGameObject().FindChild("PanelLayer");
        Engine::GameObject& object =
            UI::CreateAnchoredElement(canvas, "Reward", {0.5f, 0.5f}, {}, {200.0f, 60.0f})
                .GetGameObject();
        Engine::GameObject& skinObject = UI::CreateStretchedElement(object, "Skin");
        skin = &skinObject.AddComponent<UI::PushButtonSkin>();
        counter = &UI::AddLabel(UI::CreateStretchedElement(skinObject, "Counter"), {}, 20.0f,
                                Engine::Color::White());
        skin->m_counterLabelArray.emplace_back(*counter);
        Engine::GameObject& icon = UI::CreateCentredElement(skinObject, "Icon", {40.0f, 40.0f});
        auto& display = icon.AddComponent<CurrencyDisplay>();
        display.iconRectTfm = icon.GetComponent<Engine::RectTransform>();
        skin->m_currencyDisplayArray.emplace_back(display);
        button = &object.AddComponent<UI::PushButton>();
        button->m_skin = skin;
        button->m_useCounterText = true;
        button->SetCurrencyAsset(ApplicationManager::assets().GetCurrencyAsset("Soft"));
        SetSoft(0);
        Step();
    }
    // The pool may not exist, in which case nothing can be flying and the count is 0.
    static std::size_t Flying() {
        return UIToUIFlyingElementPool::Instance() != nullptr
                   ? UIToUIFlyingElementPool::Instance()->ActiveCount()
                   : 0;
    }

    UI::PushButtonSkin* skin = nullptr;
    Engine::Label* counter = nullptr;
    UI::PushButton* button = nullptr;
};

TEST_F(FlyingCurrencyButtonTest, TheAmountFliesToTheBarAndIsCreditedAsItArrives) {
    ASSERT_NE(UIToUIFlyingElementPool::Instance(), nullptr);
    ASSERT_NE(MoneyTopCanvas::Instance(), nullptr);
    ASSERT_NE(MoneyTopCanvas::Instance()->GetCurrencyIconTransform("Soft"), nullptr);
    button->SpawnFlyingCurrencyToUI(30.0f);
    EXPECT_EQ(counter->GetText(), "30");
    Step();
    EXPECT_GT(Flying(), 0u);
    EXPECT_LT(Soft(), 30u) << "credited on arrival, not at once";
    // Ample time for the pieces to land; the test fixes the final balance, not the length of the
    // flight.
    Advance(5.0);
    EXPECT_EQ(Flying(), 0u);
    EXPECT_EQ(Soft(), 30u);
}

TEST_F(FlyingCurrencyButtonTest, WhatIsStillFlyingIsInTheSaveAndPaidOnlyOnce) {
    button->SpawnFlyingCurrencyToUI(30.0f);
    Step();
    ASSERT_LT(Soft(), 30u);
    // Marks the data as changed so that the save below has something to write.
    ApplicationManager::datas().SetDirty(true);
    ASSERT_TRUE(ApplicationManager::datas().SaveDatas());
    const std::optional<SavedDatas> saved = ReadMainSave();
    ASSERT_TRUE(saved && saved->currencyDictionary);
    const std::uint64_t* soft = saved->currencyDictionary->Find("Soft");
    ASSERT_NE(soft, nullptr);
    // The balance in memory was still below 30 just before the save, so the file must also hold
    // what was in the air. Otherwise, quitting now would lose that money.
    EXPECT_EQ(*soft, 30u);
    Advance(5.0);
    EXPECT_EQ(Soft(), 30u) << "the pieces settled in flight do not pay again on arrival";
}

TEST_F(FlyingCurrencyButtonTest, WithoutAnAmountItSendsTheCountersValue) {
    // The counter is the only source of the amount here, so 12 on the label must become 12 in the
    // balance.
    button->SetCounterValueInstant(12.0f);
    button->SpawnFlyingCurrencyToUI();
    Advance(5.0);
    EXPECT_EQ(Soft(), 12u);
}

TEST_F(FlyingCurrencyButtonTest, WithNowhereToFlyTheMoneyIsCreditedAtOnce) {
    // Removes the bar that holds the target icon; the step after it lets the destroy take effect.
    GetEngine().Destroy(MoneyTopCanvas::Instance()->GetGameObject());
    Step();
    button->SpawnFlyingCurrencyToUI(7.0f);
    // Checked without advancing time: with no target the credit happens inside the spawn call.
    EXPECT_EQ(Soft(), 7u);
}

} // namespace
} // namespace Tovel
