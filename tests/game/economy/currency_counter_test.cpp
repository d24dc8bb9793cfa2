/*
 * Covers how currency amounts reach the screen: the short number format, the counters of the money
 * bar with their gain bubble, and two smaller displays. A counter receives a new amount through
 * UpdateDisplay and either shows it at once with a burst or counts towards it over time;
 * SetCurrencyInstant sets it without either. The gain bubble follows the same updates and sums up
 * gains that come close together. The tests advance engine time by hand and compare text, position
 * and alpha at chosen moments, so the expected values depend on the durations in use.
 */
#include "engine/canvas/canvas_system.h"
#include "engine/platform/culture.h"
#include "engine/tween/tween_system.h"
#include "game/economy/currency_bubble_display.h"
#include "game/economy/currency_counter.h"
#include "game/economy/currency_counter_gain.h"
#include "game/economy/money_top_canvas.h"
#include "game/economy/ui_currency_updater.h"
#include "game/ui/canvas_builder.h"
#include "game/ui/counter_text_format.h"
#include "tests/game/util/comma_decimal_locale.h"
#include "tests/game/util/culture_by_name.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tovel {
namespace {

// Added to waits that end just where an animation does, so that the check falls after the end and
// not on the edge of it.
constexpr double Frame = 1.0 / 60.0;

using Testing::CultureByName;

// ---- The number format of counters ----

TEST(CounterTextFormatTest, EngineeringNotationUnderPointAndCommaCultures) {
    // A process locale with a decimal comma shows that the text follows currentCulture alone: the
    // en-US column must still have its point.
    Testing::CommaDecimalLocale processLocale;
    const struct {
        float value;
        const char* point;
        const char* comma;
    } rows[] = {
        {999.0f, "999", "999"},
        {1000.0f, "1K", "1K"},
        {1500.0f, "1.5K", "1,5K"},
        {12345.0f, "12.3K", "12,3K"},
        {123456.0f, "123K", "123K"},
        {1234567.0f, "1.23M", "1,23M"},
        {-1234.0f, "-1.2K", "-1,2K"},
        {1999.9f, "1.99K", "1,99K"},
        {std::numeric_limits<float>::quiet_NaN(), "0", "0"},
        {1e30f, "9.22Qi", "9,22Qi"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        ApplicationManager::s.currentCulture = CultureByName("en-US");
        EXPECT_EQ(UI::FormatCounterNumber(row.value, true, "0"), row.point);
        // Stays in force after the loop, so the point in the format-string check below shows that
        // the culture is bypassed there.
        ApplicationManager::s.currentCulture = CultureByName("de-DE");
        EXPECT_EQ(UI::FormatCounterNumber(row.value, true, "0"), row.comma);
    }
    // Without it the format string rules, whatever the culture.
    EXPECT_EQ(UI::FormatCounterNumber(1500.25f, false, "0.0"), "1500.2");
    // The culture is static state and would otherwise leak into later tests.
    ApplicationManager::s.currentCulture = {};
}

// ---- Counters ----

class CurrencyCounterTest : public Testing::GameFixture {
protected:
    CurrencyCounterTest() {
        CreateApplicationManager();
        Boot();
        Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({1280, 720});
        Engine::GameObject& canvas = GetEngine().CreateGameObject("UICanvas");
        UI::MakeOverlayCanvas(canvas, 0);
        bar = &MoneyTopCanvas::Create(canvas);
        bar->SetVisible(true);
        counter = bar->GetCounter("Soft");
        gain = counter->m_gainDisplay.Get();
        Engine::GameObject& effects = counter->GetGameObject().CreateChild("Effects");
        // The loop system plays while a gain is being counted, the burst system when a gain is
        // shown at once. The tests tell the two kinds of update apart by which one is playing.
        counter->m_loopParticleSystem =
            effects.AddComponent<Engine::ParticleSystemComponent>(false);
        counter->m_burstParticleSystem =
            effects.CreateChild("Burst").AddComponent<Engine::ParticleSystemComponent>(false);
        Step();
        // Every test starts from 100 shown, so the first amount a test passes is a change from
        // that.
        counter->SetCurrencyInstant(100.0f);
    }

    // The pulse is a tween on the icon's transform, so any running tween with that target counts
    // as one.
    bool Pulsing() {
        return Engine::TweenSystem::Of(GetEngine())
            .IsTweening(&counter->m_iconRect->GetTransform());
    }
    bool LoopParticles() { return counter->m_loopParticleSystem->IsPlaying(); }
    bool BurstParticles() { return counter->m_burstParticleSystem->IsPlaying(); }

    MoneyTopCanvas* bar = nullptr;
    CurrencyCounter* counter = nullptr;
    CurrencyCounterGain* gain = nullptr;
};

TEST_F(CurrencyCounterTest, SmallChangesBurstAtOnceLargerOnesAreCounted) {
    // A change of 2 is shown at once, while the changes of 50 further down are counted.
    counter->UpdateDisplay(std::uint64_t{102});
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(counter->CounterText(), "102");
    EXPECT_TRUE(Pulsing()) << "the burst";
    EXPECT_TRUE(BurstParticles()) << "a gain bursts with particles";
    counter->UpdateDisplay(std::uint64_t{100});
    EXPECT_FALSE(BurstParticles()) << "a loss bursts without";

    // A gain of 50 counts up over the configuration's gain time, pulsing with particles.
    counter->UpdateDisplay(std::uint64_t{150});
    EXPECT_TRUE(counter->IsCounting());
    EXPECT_EQ(counter->CounterText(), "100");
    EXPECT_TRUE(LoopParticles());
    // Half of the 1.5 s gain time, so half of the 50 is added: 100 + 25 = 125.
    Advance(0.75);
    EXPECT_NEAR(counter->ShownValue(), 125.0f, 1.0f);
    EXPECT_TRUE(Pulsing());
    Advance(0.75 + 2 * Frame);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(counter->CounterText(), "150");
    EXPECT_FALSE(LoopParticles());
    // The pulse must not leave the icon scaled when it is stopped at the end of a count.
    EXPECT_EQ(counter->m_iconRect->GetTransform().GetLocalScale(), Engine::Vector3::One());

    // A loss of 50 counts down over the loss time, without particles.
    counter->UpdateDisplay(std::uint64_t{100});
    EXPECT_TRUE(counter->IsCounting());
    EXPECT_FALSE(LoopParticles());
    // The loss time is about 1 s: still counting at 0.9 s, over just after 1.0 s.
    Advance(0.9);
    EXPECT_TRUE(counter->IsCounting());
    Advance(0.1 + 2 * Frame);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(counter->CounterText(), "100");

    // Without this flag a change from 100 to 5000 would be counted.
    counter->forceBurstUpdate = true;
    counter->UpdateDisplay(std::uint64_t{5000});
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(counter->CounterText(), "5K");
}

TEST_F(CurrencyCounterTest, ACountInterruptedGoesOnFromWhatIsShownAndEndsOnTheShortForm) {
    int finished = 0;
    Engine::Connection done = counter->onUpdateFinished.Connect([&] { ++finished; });
    counter->SetCurrencyInstant(0.0f);
    counter->UpdateDisplay(std::uint64_t{1'000'000}, "", "", 1.0f);
    Advance(0.5);
    const float halfway = counter->ShownValue();
    EXPECT_NEAR(halfway, 500'000.0f, 20'000.0f);
    EXPECT_EQ(counter->CounterText().back(), 'K');
    // A new amount while counting starts from the number shown.
    counter->UpdateDisplay(std::uint64_t{2'000'000}, "", "", 1.0f);
    // The new target must not make the number jump. The interrupted count does not report an end
    // either, so two updates give one onUpdateFinished.
    EXPECT_EQ(counter->ShownValue(), halfway);
    EXPECT_EQ(finished, 0);
    Advance(1.0 + 2 * Frame);
    // Digits are cut, so stopping even slightly short of the target would read 1.99M. The last
    // text has to come from the exact amount.
    EXPECT_EQ(counter->CounterText(), "2M");
    EXPECT_EQ(finished, 1);
    counter->UpdateDisplay(std::uint64_t{1'000'000}, "", "", 0.5f);
    Advance(0.6);
    EXPECT_EQ(counter->CounterText(), "1M");
}

TEST_F(CurrencyCounterTest, PrefixAndSuffixFallBackOnTheAuthoredOnes) {
    counter->m_textPrefix = "x";
    // Leaving out the prefix, or passing an empty one as UpdateDisplay does below, selects the
    // authored "x"; a given prefix replaces it and is not added to it.
    counter->SetCurrencyInstant(2500.0f);
    EXPECT_EQ(counter->CounterText(), "x2.5K");
    counter->SetCurrencyInstant(2500.0f, "$", " coins");
    EXPECT_EQ(counter->CounterText(), "$2.5K coins");
    // An explicit format string takes the place of the short form, hence two fixed decimals.
    counter->UpdateDisplay(2.5f, "", "", 0.5f, std::string("0.00"));
    Advance(0.6);
    EXPECT_EQ(counter->CounterText(), "x2.50");
}

TEST_F(CurrencyCounterTest, TheGainBubbleAddsUpARunOfGains) {
    // The first change has no gain before it: no bubble.
    counter->UpdateDisplay(std::uint64_t{150});
    EXPECT_FALSE(gain->GetGameObject().IsActiveSelf());
    counter->UpdateDisplay(std::uint64_t{180});
    ASSERT_TRUE(gain->IsVisible());
    EXPECT_EQ(gain->m_gainText->GetText(), "+30");
    Advance(2.0);
    // 1680 - 180 = 1500, and with the earlier 30 still remembered the bubble shows 1530.
    counter->UpdateDisplay(std::uint64_t{1680});
    EXPECT_EQ(gain->m_gainText->GetText(), "+1.53K") << "two gains within 2.5 s show their sum";
    // Its 2.5 s start again with each gain; then it fades for a second and forgets the total.
    Advance(2.4);
    EXPECT_TRUE(gain->IsVisible());
    // 2.7 s after the last gain, so 0.2 s into the fade. The total is not forgotten until the fade
    // is over, and the next 20 makes it 1550.
    Advance(0.3);
    EXPECT_LT(gain->m_canvasGroup->GetAlpha(), 1.0f) << "fading";
    counter->UpdateDisplay(std::uint64_t{1700});
    EXPECT_EQ(gain->m_canvasGroup->GetAlpha(), 1.0f) << "a gain while fading brings it back";
    EXPECT_EQ(gain->m_gainText->GetText(), "+1.55K");
    // The full hold, the fade and a little slack. After that the total is 0, which is why the loss
    // below reads -100 and not 1450.
    Advance(2.5 + 1.0 + 0.2);
    EXPECT_FALSE(gain->IsVisible());
    EXPECT_FALSE(gain->GetGameObject().IsActiveSelf());
    EXPECT_EQ(gain->currentGain(), 0);
    // A loss that follows a gain is told too.
    counter->UpdateDisplay(std::uint64_t{1600});
    EXPECT_EQ(gain->m_gainText->GetText(), "-100");
}

TEST_F(CurrencyCounterTest, TheMainCounterSlidesAndFadesAGoodsCounterGrowsIntoItsList) {
    counter->SetVisible(false, true);
    // Index 0 is the hidden pose and index 1 the shown one; they differ by m_hiddenOffset.
    const std::array<Engine::Vector2, 2> poses = counter->AnchorPosArray();
    EXPECT_EQ(counter->rectTransform->GetAnchoredPosition(), poses[0]);
    EXPECT_EQ(poses[0], poses[1] + counter->m_hiddenOffset);
    EXPECT_EQ(counter->m_canvasGroup->GetAlpha(), 0.0f);
    int told = 0;
    // Connected after the instant hide, so only the next call is counted. The signal comes with
    // the call itself, before the animation has moved on.
    Engine::Connection seen = counter->onSetVisible.Connect([&] { ++told; });
    counter->SetVisible(true, false);
    EXPECT_EQ(told, 1);
    Advance(0.25);
    EXPECT_GT(counter->m_canvasGroup->GetAlpha(), 0.2f);
    Advance(0.3);
    EXPECT_EQ(counter->rectTransform->GetAnchoredPosition(), poses[1]);
    EXPECT_EQ(counter->m_canvasGroup->GetAlpha(), 1.0f);

    CurrencyCounter& goods = *bar->GetCounter("Corn");
    goods.SetVisible(true, false);
    EXPECT_TRUE(goods.GetGameObject().IsActiveSelf());
    EXPECT_EQ(goods.m_layoutElement->GetMinHeight(), 0.0f);
    // The half-second animation has two parts: height goes from 0 to 56 first, then alpha rises.
    // One frame past the middle, the height is complete and the alpha has barely begun.
    Advance(0.25 + Frame);
    EXPECT_FLOAT_EQ(goods.m_layoutElement->GetMinHeight(), 56.0f) << "grown in the first half";
    EXPECT_LT(goods.m_canvasGroup->GetAlpha(), 0.2f) << "fades in over the second";
    Advance(0.3);
    EXPECT_EQ(goods.m_canvasGroup->GetAlpha(), 1.0f);
    goods.SetVisible(false, false);
    Advance(0.6);
    // Hiding ends with the object inactive and its height at 0, so it takes no room in the list.
    EXPECT_FALSE(goods.GetGameObject().IsActiveSelf());
    EXPECT_EQ(goods.m_layoutElement->GetMinHeight(), 0.0f);
}

TEST_F(CurrencyCounterTest, AShakeCutShortLeavesTheCounterInPlace) {
    Engine::RectTransform& shaken = *counter->m_shakeParent;
    // Noted before the shake, as the place to which both a finished and an interrupted shake must
    // return.
    const Engine::Vector2 rest = shaken.GetAnchoredPosition();
    bar->ShakeCurrencyDisplay("Soft");
    EXPECT_EQ(counter->TextColor(), Engine::Color::Red());
    Advance(0.1);
    EXPECT_GT(std::fabs(shaken.GetAnchoredPosition().x - rest.x), 1.0f);
    // No time passes between this call and the checks, so the update itself has to stop the shake
    // and restore position and colour.
    counter->UpdateDisplay(std::uint64_t{101});
    EXPECT_EQ(shaken.GetAnchoredPosition(), rest);
    EXPECT_EQ(counter->TextColor(), Engine::Color::White());
    counter->ShakeFx();
    // Long enough for an undisturbed shake to run out by itself.
    Advance(1.1);
    EXPECT_NEAR(shaken.GetAnchoredPosition().x, rest.x, 1e-3f);
    EXPECT_EQ(counter->TextColor(), Engine::Color::White());
}

// ---- Small displays ----

TEST_F(CurrencyCounterTest, PriceBubblesAndPlainCounters) {
    Engine::GameObject& object = GetEngine().CreateGameObject("Bubble");
    CurrencyBubbleDisplay& bubble = object.AddComponent<CurrencyBubbleDisplay>();
    Engine::Label& text = object.CreateChild("Text").AddComponent<Engine::Label>();
    bubble.m_currencyText = text;
    // A zero amount reads FREE and drops the prefix.
    bubble.InitText({"Soft", 0}, true, "x");
    EXPECT_EQ(text.GetText(), "FREE");
    bubble.InitText({"Soft", 2500}, true, "x");
    EXPECT_EQ(text.GetText(), "x2.5K");
    bubble.Init({"Soft", 1234}, false, "");
    EXPECT_FALSE(text.GetGameObject().IsActiveSelf());
    // The text is written even while the label's object is inactive, as Init left it just above.
    bubble.RefreshAmount(12345);
    EXPECT_EQ(text.GetText(), "12.3K");

    // In this culture the point groups thousands, so 12.345 below is the whole number and not a
    // short form.
    ApplicationManager::s.currentCulture = CultureByName("de-DE");
    Engine::GameObject& plain = GetEngine().CreateGameObject("Plain");
    Engine::Label& field = plain.AddComponent<Engine::Label>();
    UICurrencyUpdater& updater = plain.AddComponent<UICurrencyUpdater>();
    int ended = 0;
    Engine::Connection end = updater.onAnimationEndEvent.Connect([&] { ++ended; });
    // With true the values are only prepared, and counting waits for TriggerUpdate. Halfway
    // through the second, about 12345 / 2 = 6172 is shown.
    updater.UpdateValue(0, 12345, true);
    updater.TriggerUpdate(1.0f);
    EXPECT_TRUE(updater.IsCounting());
    Advance(0.5);
    EXPECT_NEAR(updater.currentDisplayedValue, 6172, 300);
    Advance(0.6);
    EXPECT_EQ(field.GetText(), "12.345");
    EXPECT_EQ(ended, 1);
    // Inactive, nothing counts and the end is told at once.
    plain.SetActive(false);
    updater.UpdateValue(12345, 0, true);
    updater.TriggerUpdate(1.0f);
    EXPECT_EQ(ended, 2);
    // With false no trigger is needed: 7 is set while the object is inactive and is there when it
    // becomes active again.
    updater.UpdateValue(12345, 7, false);
    plain.SetActive(true);
    EXPECT_EQ(field.GetText(), "7");
    ApplicationManager::s.currentCulture = {};
}

} // namespace
} // namespace Tovel
