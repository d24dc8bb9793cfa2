#include "engine/render/render_system.h"
#include "game/screens/debug_hud.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <variant>

namespace Tovel {
namespace {

class DebugHudTest : public Testing::GameFixture {
protected:
    const Engine::OverlayText* Shown() {
        const auto& overlay = Engine::RenderSystem::Of(GetEngine()).LastFrame().overlay;
        return overlay.empty() ? nullptr : std::get_if<Engine::OverlayText>(&overlay.front());
    }
};

TEST_F(DebugHudTest, ShowsTheMoneyOfEachCurrencyOnceTheDataAreReadyAndTheFrameRate) {
    GetEngine().SetRenderingEnabled(true);
    Engine::GameObject& hud = DebugHud::Create(GetEngine());
    Step(10);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->text, "60 FPS");

    CreateApplicationManager();
    Boot();
    ApplicationManager::AddCurrency("Soft", 18'446'744'073'709'551'615ull);
    Step();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(Shown()->text.find("Soft: 18446744073709551615\n"), std::string::npos)
        << Shown()->text;
    EXPECT_TRUE(Shown()->text.ends_with("\n60 FPS"));
    // Top-left corner of the screen, below the margin.
    EXPECT_FLOAT_EQ(Shown()->position.x, 16.0f);
    EXPECT_GT(Shown()->position.y, 600.0f);

    hud.SetActive(false);
    Step();
    EXPECT_EQ(Shown(), nullptr);
}

} // namespace
} // namespace Tovel
