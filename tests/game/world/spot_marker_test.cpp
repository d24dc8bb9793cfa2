#include "game/prefabs/world_displays_prefab.h"
#include "game/ui/icon_library.h"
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
        marker->m_iconShape = "star";
        marker->m_color = Engine::Color{1.0f, 0.8f, 0.2f, 1.0f};
        marker->m_height = 1.5f;
    }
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
    EXPECT_TRUE(display->m_icon->GetGameObject().IsActiveSelf());

    spot->SetActive(false);
    EXPECT_EQ(marker->display(), nullptr);
    EXPECT_FALSE(display->GetGameObject().IsActiveSelf());
    EXPECT_EQ(display->m_uiFollower->transformToFollow.Get(), nullptr);
}

// A shape the icon library draws shows beside the word; one it has no design for leaves the word
// alone (and a pooled display reused for it drops the icon it showed before).
TEST_F(SpotMarkerTest, ShowsTheIconOnlyForAShapeTheLibraryDraws) {
    spot->SetActive(true);
    ASSERT_NE(marker->display(), nullptr);
    const Engine::UiImage& icon = *marker->display()->m_icon;
    EXPECT_TRUE(icon.GetGameObject().IsActiveSelf());
    EXPECT_TRUE(icon.GetSprite().id.Valid());

    spot->SetActive(false);
    marker->m_iconShape = "no_such_shape";
    spot->SetActive(true);
    ASSERT_NE(marker->display(), nullptr);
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
