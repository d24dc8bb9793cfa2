#include "game/prefabs/world_displays_prefab.h"
#include "game/ui/canvas_builder.h"
#include "game/world/spot_marker.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class SpotMarkerTest : public Testing::GameFixture {
protected:
    SpotMarkerTest() {
        Prefabs::BuildWorldDisplayPools(GetEngine().CreateGameObject("WorldDisplaysCanvas"));
        spot = &GetEngine().CreateGameObject("Spot");
        spot->SetActive(false);
        marker = &spot->AddComponent<SpotMarker>();
        marker->m_title = "GIFT";
        marker->m_iconShape = "Gift";
        marker->m_color = Engine::Color{1.0f, 0.8f, 0.2f, 1.0f};
        marker->m_height = 1.5f;
    }
    ~SpotMarkerTest() override { SpotMarkerDisplay::iconLookup = nullptr; }

    Engine::GameObject* spot = nullptr;
    SpotMarker* marker = nullptr;
};

// While the spot is there its marker hangs over it with the spot's word in its colour; the
// marker goes back to the pool with the spot (a pad's sign hides with its unlocked look).
TEST_F(SpotMarkerTest, HangsOverItsSpotWhileItIsActive) {
    spot->SetActive(true);
    SpotMarkerDisplay* display = marker->display();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->GetGameObject().IsActiveSelf());
    EXPECT_EQ(display->m_title->GetText(), "GIFT");
    EXPECT_EQ(display->m_title->GetColor(), marker->m_color);
    EXPECT_EQ(display->m_uiFollower->transformToFollow.Get(), spot);
    EXPECT_FLOAT_EQ(display->m_uiFollower->m_worldOffset.y, 1.5f);
    EXPECT_FALSE(display->m_icon->GetGameObject().IsActiveSelf()) << "no icon set: the word alone";

    spot->SetActive(false);
    EXPECT_EQ(marker->display(), nullptr);
    EXPECT_FALSE(display->GetGameObject().IsActiveSelf());
    EXPECT_EQ(display->m_uiFollower->transformToFollow.Get(), nullptr);
}

TEST_F(SpotMarkerTest, ShowsTheIconTheLookupKnowsForItsShape) {
    const Engine::Sprite round = UI::RegisterRoundSprite(GetEngine());
    std::vector<std::string> asked;
    SpotMarkerDisplay::iconLookup = [&](std::string_view shape) -> std::optional<Engine::Sprite> {
        asked.emplace_back(shape);
        return shape == "Gift" ? std::optional<Engine::Sprite>(round) : std::nullopt;
    };
    spot->SetActive(true);
    ASSERT_NE(marker->display(), nullptr);
    EXPECT_TRUE(marker->display()->m_icon->GetGameObject().IsActiveSelf());
    EXPECT_EQ(asked, std::vector<std::string>{"Gift"});

    spot->SetActive(false);
    marker->m_iconShape = "Unknown";
    spot->SetActive(true);
    EXPECT_FALSE(marker->display()->m_icon->GetGameObject().IsActiveSelf());
}

TEST_F(SpotMarkerTest, WithoutItsPoolTheSpotStandsUnmarked) {
    Engine::GameObject& bare = GetEngine().CreateGameObject("Elsewhere");
    bare.SetActive(false);
    auto& lone = bare.AddComponent<SpotMarker>();
    ASSERT_NE(SpotMarkerDisplayPool::Instance(), nullptr);
    Engine::Destroy(SpotMarkerDisplayPool::Instance()->GetGameObject());
    Step();
    ASSERT_EQ(SpotMarkerDisplayPool::Instance(), nullptr);
    bare.SetActive(true);
    EXPECT_EQ(lone.display(), nullptr);
}

} // namespace
} // namespace Tovel
