/*
 * Boots the whole game headless into the showcase scene and checks that the page holds what the
 * game's assets call for. ShowcaseTest owns the app and its temporary data folder; a test calls
 * Boot, which runs 90 frames, and then looks objects up by name. Since the expected currencies are
 * read from the loaded assets, a new currency is covered without touching the tests. The game
 * keeps state at class level, so it is reset before and after each test.
 */
#include "engine/canvas/ui_image.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/application_manager.h"
#include "game/app/command_line.h"
#include "game/app/game_app.h"
#include "game/characters/character_skin.h"
#include "game/characters/limb_swing.h"
#include "game/data/currency_asset.h"
#include "game/screens/showcase.h"
#include "game/world/plant.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace Tovel::Testing {
namespace {

// The page booted as `tovel --headless --scene showcase` would.
class ShowcaseTest : public ::testing::Test {
protected:
    ShowcaseTest() { ResetGameClassState(); }
    // The app goes first, so its own shutdown still finds the class state it was using. Only then
    // is that state cleared for the next test.
    ~ShowcaseTest() override {
        m_app.reset();
        ResetGameClassState();
    }

    void Boot() {
        CommandLineOptions options;
        options.headless = true;
        options.scene = std::string(ShowcaseSceneName);
        options.dataDir = m_data.Path().string();
        options.contentDir = TOVEL_SOURCE_DIR "/content";
        options.seconds = 10.0;
        m_app.emplace(options);
        std::string error;
        ASSERT_TRUE(m_app->Prepare(error)) << error;
        // Frames are driven by hand at the engine's own frame time, which gives the page time to
        // build and settle before it is inspected.
        for (int i = 0; i < 90; ++i) {
            m_app->Frame(GetEngine().GetFrameTime());
        }
    }
    // Valid only after Boot, since the app does not exist until then.
    Engine::Engine& GetEngine() { return m_app->GetEngine(); }
    const Engine::GameObject* Find(const std::string& name) {
        return GetEngine().FindGameObject(name);
    }

    // Declared before the app, so the folder is destroyed after it and is still there while the
    // app shuts down.
    TempFolder m_data;
    std::optional<GameApp> m_app;
};

TEST_F(ShowcaseTest, LaysOutEveryCurrencyPlantStageAndFigure) {
    // Has to start before Boot, so that errors logged while loading are among the entries checked
    // at the end.
    Engine::LogCapture log;
    Boot();
    ASSERT_NE(GetEngine().FindGameObject("Showcase"), nullptr);

    // Each currency as a piece and as a carried item, each with a model of its own.
    std::set<std::uint32_t> meshes;
    const GameAssets& assets = ApplicationManager::assets();
    for (const auto* list : {&assets.mainCurrencyAssetList, &assets.secondaryCurrencyAssetList}) {
        for (const auto& currency : *list) {
            for (const std::string kind : {"Piece ", "Item "}) {
                const Engine::GameObject* shown = Find(kind + currency->name);
                ASSERT_NE(shown, nullptr) << kind << currency->name;
                const auto* filter = shown->GetComponent<Engine::MeshFilter>();
                ASSERT_NE(filter, nullptr) << kind << currency->name;
                // The insert reports false for a mesh already in the set. One set serves both
                // lists and both kinds, so a currency's piece and its carried item may not share a
                // mesh either.
                EXPECT_TRUE(meshes.insert(filter->GetMesh().value).second)
                    << kind << currency->name << " shares another's model";
            }
        }
    }

    // A row of stages per plant: the seedling early on, the blossoms at the end.
    ASSERT_NE(Find("Plants"), nullptr);
    const Engine::GameObject& plants = *Find("Plants");
    // At least five, because children 1 and 4 are read next.
    ASSERT_GE(plants.GetChildCount(), 5u);
    const PlantVisual* early = plants.GetChild(1).FindInChildren<PlantVisual>();
    const PlantVisual* bloomed = plants.GetChild(4).FindInChildren<PlantVisual>();
    ASSERT_NE(early, nullptr);
    ASSERT_NE(bloomed, nullptr);
    ASSERT_NE(early->m_sproutRenderer.Get(), nullptr);
    ASSERT_FALSE(bloomed->m_bloomRendererArray.empty());
    EXPECT_TRUE(early->m_sproutRenderer->IsEnabled());
    // The stages replace one another: a plant in bloom must have its seedling switched off, not
    // just its blossoms on.
    EXPECT_FALSE(bloomed->m_sproutRenderer->IsEnabled());
    EXPECT_TRUE(bloomed->m_bloomRendererArray.front()->IsEnabled());

    // Every figure stands on the walking rig, the dressed ones wearing their hats.
    ASSERT_NE(Find("Figures"), nullptr);
    const Engine::GameObject& figures = *Find("Figures");
    ASSERT_GT(figures.GetChildCount(), 5u);
    for (std::size_t i = 0; i < figures.GetChildCount(); ++i) {
        EXPECT_NE(figures.GetChild(i).GetComponent<LimbSwing>(), nullptr)
            << figures.GetChild(i).GetName();
    }
    // Stays null if no slot of the trader lists the straw hat, which the check after the loops
    // reports before the hat is used.
    const Engine::GameObject* hat = nullptr;
    const Engine::GameObject* trader = figures.FindChild("Trader");
    ASSERT_NE(trader, nullptr);
    const auto* look = trader->GetComponent<CharacterSkin>();
    ASSERT_NE(look, nullptr);
    for (const SkinAccessorySlot& slot : look->accessorySlots) {
        for (const SkinAccessory& accessory : slot.skinAccessories) {
            if (accessory.accessoryIdentifier == "acc_straw_hat") {
                hat = accessory.accessoryObject.Get();
            }
        }
    }
    ASSERT_NE(hat, nullptr);
    // Asks about the hierarchy, because a hat that is active itself is still not seen when a
    // parent is switched off.
    EXPECT_TRUE(hat->IsActiveInHierarchy());
    for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.level, Engine::LogLevel::Error) << entry.message;
    }
}

// The icons along the top are the ones the game draws, each content's currency icons among them.
TEST_F(ShowcaseTest, ShowsTheIconOfEveryCurrency) {
    Boot();
    const GameAssets& assets = ApplicationManager::assets();
    for (const auto* list : {&assets.mainCurrencyAssetList, &assets.secondaryCurrencyAssetList}) {
        for (const auto& currency : *list) {
            // An icon's object is named after the shape of the sprite, not after the currency, so
            // the lookup goes through the asset.
            const Engine::GameObject* icon = Find(currency->sprite.shape);
            ASSERT_NE(icon, nullptr) << currency->name;
            const auto* image = icon->GetComponent<Engine::UiImage>();
            ASSERT_NE(image, nullptr) << currency->name;
            EXPECT_TRUE(image->GetSprite().IsValid()) << currency->name;
        }
    }
}

} // namespace
} // namespace Tovel::Testing
