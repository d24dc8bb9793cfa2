/*
 * Reads the debug HUD's text out of the last rendered frame, before and after an application
 * manager with money exists, and checks that deactivating the HUD's object removes it.
 */
#include "engine/render/render_system.h"
#include "game/screens/debug_hud.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <variant>

namespace Tovel {
namespace {

class DebugHudTest : public Testing::GameFixture {
protected:
    // Looks only at the front overlay entry, and gives null both for an empty overlay and for a
    // front entry that is not text, so tests assert on it before reading through it.
    const Engine::OverlayText* Shown() {
        const auto& overlay = Engine::RenderSystem::Of(GetEngine()).LastFrame().overlay;
        return overlay.empty() ? nullptr : std::get_if<Engine::OverlayText>(&overlay.front());
    }
};

TEST_F(DebugHudTest, ShowsTheFrameRateInTheBottomLeftCornerAndNoMoney) {
    GetEngine().SetRenderingEnabled(true);
    Engine::GameObject& hud = DebugHud::Create(GetEngine());
    Step(10);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->text, "60 FPS");

    // The money belongs to the currency bar, also in scenes that have none.
    CreateApplicationManager();
    Boot();
    ApplicationManager::AddCurrency("Soft", 250);
    Step();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->text, "60 FPS");
    EXPECT_FLOAT_EQ(Shown()->position.x, 16.0f);
    EXPECT_FLOAT_EQ(Shown()->position.y, 16.0f);

    hud.SetActive(false);
    Step();
    EXPECT_EQ(Shown(), nullptr);
}

} // namespace
} // namespace Tovel
