#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "game/economy/currency_counter.h"
#include "game/economy/currency_counter_gain.h"
#include "game/economy/money_top_canvas.h"
#include "game/ui/push_button.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel::Testing {
namespace {

class HudLayoutTest : public GameScreensFixture {};

struct Placed {
    std::string name;
    Engine::Rect rect;
};

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

Engine::Rect ScreenRectOf(const Engine::Component& component) {
    return component.GetGameObject().GetComponent<Engine::RectTransform>()->GetScreenRect();
}

// The top of the screen holds the currency counters (the main ones down the left with the first
// one's gain bubble, the goods' down the right), the world's gauges and the settings button: none
// may cover another on any screen shape the game fits, upright or wide.
TEST_F(HudLayoutTest, CountersGaugesAndSettingsNeverCoverEachOther) {
    // Goods show in a world that uses them; here no world is loaded, so they are shown directly.
    for (const char* goods : {"Corn", "Tomato"}) {
        ApplicationManager::SetCurrency(goods, 12, FeedbackFlags::None);
        MoneyTopCanvas::Instance()->GetCounter(goods)->SetVisible(true, true);
    }
    for (const Engine::Vector2 screen :
         {Engine::Vector2{720, 1280}, Engine::Vector2{1280, 720}, Engine::Vector2{1080, 2520},
          Engine::Vector2{2520, 1080}, Engine::Vector2{1080, 1080}}) {
        Engine::CanvasSystem::Of(GetEngine()).SetScreenSize(screen);
        Advance(1.5);
        std::vector<Placed> placed;
        MoneyTopCanvas* bar = MoneyTopCanvas::Instance();
        ASSERT_NE(bar, nullptr);
        for (const char* currency : {"Soft", "Gem", "Corn", "Tomato"}) {
            CurrencyCounter* counter = bar->GetCounter(currency);
            ASSERT_NE(counter, nullptr) << currency;
            ASSERT_TRUE(counter->GetGameObject().IsActiveInHierarchy()) << currency;
            placed.push_back({currency, ScreenRectOf(*counter)});
        }
        // The first counter's gain bubble, shown.
        CurrencyCounterGain* gain = bar->GetCounter("Soft")->m_gainDisplay.Get();
        ASSERT_NE(gain, nullptr);
        gain->UpdateGain(150);
        Advance(0.5);
        ASSERT_TRUE(gain->GetGameObject().IsActiveInHierarchy());
        placed.push_back({"gain bubble", ScreenRectOf(*gain)});
        placed.push_back({"settings", ScreenRectOf(*panel->m_settingsBtn.Get())});
        placed.push_back({"completion", ScreenRectOf(*panel->m_completionGaugeImage.Get())});
        placed.push_back({"water", ScreenRectOf(*panel->m_waterGaugeImage.Get())});
        const std::string shape = std::to_string(static_cast<int>(screen.x)) + "x" +
                                  std::to_string(static_cast<int>(screen.y));
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Engine::Rect& r = placed[i].rect;
            EXPECT_GE(r.x, 0.0f) << placed[i].name << " at " << shape;
            EXPECT_LE(r.x + r.width, screen.x) << placed[i].name << " at " << shape;
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                EXPECT_FALSE(Overlap(r, placed[j].rect))
                    << placed[i].name << " covers " << placed[j].name << " at " << shape;
            }
        }
    }
}

} // namespace
} // namespace Tovel::Testing
