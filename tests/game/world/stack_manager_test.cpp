/*
 * Sets currency amounts in a started game and reads back the piles a StackManager carries: which
 * goods have one, how many models show and where the pile stands. Changes go in through
 * ApplicationManager, a worker's inventory or the manager's own handler, and results come from the
 * anchors, the models and the order list. The fixture adds a fourth stackable good, because three
 * fill just the front row. StartWithFourGoods has to run before the helpers, since they reach the
 * stack through the player.
 */
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/data/currency_asset.h"
#include "game/economy/inventory.h"
#include "game/world/stack_manager.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Engine::Vector3;

class StackManagerTest : public Testing::WorldFixture {
protected:
    // The repository's goods plus a fourth stackable one, so a second row can form.
    void StartWithFourGoods(const std::function<void(GameConfig&)>& configure = {}) {
        std::unique_ptr<GameAssets> assets = GameAssetsLoader::Load(DefaultContentDirectory());
        auto carrot = std::make_unique<CurrencyAsset>();
        carrot->name = "Carrot";
        carrot->stackable = true;
        carrot->stackTemplate = "crate_carrot";
        // The goods list must be complete before StartGame takes over the assets; both moved-from
        // pointers are empty afterwards.
        assets->secondaryCurrencyAssetList.push_back(std::move(carrot));
        StartGame(configure, std::move(assets));
        LoadWorld(0);
        Step(2);
    }

    StackManager& Stack() { return *Player().stackManager(); }
    void Set(const std::string& currency, std::uint64_t amount) {
        ApplicationManager::SetCurrency(currency, amount, FeedbackFlags::None);
    }
    // Ask for goods that have a pile: the anchor is null for other currencies and is dereferenced
    // here.
    Vector3 PilePosition(const std::string& currency) {
        return Stack().StackAnchor(currency)->GetTransform().GetLocalPosition();
    }
    int ActiveModels(const std::string& currency) {
        int active = 0;
        for (Engine::GameObject* model : Stack().StackModels(currency)) {
            active += model->IsActiveSelf() ? 1 : 0;
        }
        return active;
    }
};

// The twenty models exist from the start and the amount merely switches them on. 35 is capped at
// 20, while 12 leaves indexes 0 to 11 active and hides 12 to 19.
TEST_F(StackManagerTest, APileShowsAtMostTwentyModelsAndHidesFromTheTop) {
    StartWithFourGoods();
    ASSERT_EQ(Stack().StackModels("Corn").size(), 20u) << "one model per slot, made once";
    EXPECT_EQ(ActiveModels("Corn"), 0);
    Set("Corn", 35);
    EXPECT_EQ(Stack().ShownCount("Corn"), 20);
    EXPECT_EQ(ActiveModels("Corn"), 20);
    Set("Corn", 12);
    EXPECT_EQ(Stack().ShownCount("Corn"), 12);
    const std::vector<Engine::GameObject*> models = Stack().StackModels("Corn");
    for (std::size_t i = 0; i < models.size(); ++i) {
        EXPECT_EQ(models[i]->IsActiveSelf(), i < 12) << "model " << i;
        // Height depends on the index alone, 0.3 per model, so index 11 sits at 3.3 and the hidden
        // models keep their places too.
        EXPECT_NEAR(models[i]->GetTransform().GetLocalPosition().y, 0.3f * static_cast<float>(i),
                    1e-5f);
    }
    EXPECT_EQ(Stack().StackModels("Corn").size(), 20u) << "no model is made again";
    EXPECT_EQ(Stack().StackAnchor("Soft"), nullptr) << "the soft currency is not stackable";
}

// A pile's place comes from its position in the order list, and goods enter that list as they are
// first held.
TEST_F(StackManagerTest, PilesGoCentreRightLeftThenBehindAndCloseTheGap) {
    StartWithFourGoods();
    for (const char* good : {"Corn", "Tomato", "Pumpkin", "Carrot"}) {
        Set(good, 3);
    }
    EXPECT_EQ(Stack().stackOrder(),
              (std::vector<std::string>{"Corn", "Tomato", "Pumpkin", "Carrot"}));
    EXPECT_EQ(PilePosition("Corn"), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(PilePosition("Tomato"), Vector3(0.3f, 0.0f, 0.0f));
    EXPECT_EQ(PilePosition("Pumpkin"), Vector3(-0.3f, 0.0f, 0.0f));
    EXPECT_EQ(PilePosition("Carrot"), Vector3(0.0f, 0.0f, -0.3f));

    // An emptied pile leaves the order and those behind it move up one slot: Tomato goes from the
    // right to the centre, Carrot from the back row to the left.
    Set("Corn", 0);
    EXPECT_EQ(Stack().stackOrder(), (std::vector<std::string>{"Tomato", "Pumpkin", "Carrot"}));
    EXPECT_EQ(PilePosition("Tomato"), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(PilePosition("Pumpkin"), Vector3(0.3f, 0.0f, 0.0f));
    EXPECT_EQ(PilePosition("Carrot"), Vector3(-0.3f, 0.0f, 0.0f));
    Set("Corn", 1);
    EXPECT_EQ(PilePosition("Corn"), Vector3(0.0f, 0.0f, -0.3f)) << "back in, at the end";
}

TEST_F(StackManagerTest, AnUnchangedAmountChangesNothing) {
    StartWithFourGoods();
    Set("Tomato", 2);
    Set("Corn", 4);
    Engine::GameObject* corn = Stack().StackAnchor("Corn");
    // As the second pile Corn belongs at 0.3 on the right, so this odd position survives only
    // while no reordering places it again.
    corn->GetTransform().SetLocalPosition({5.0f, 5.0f, 5.0f});
    Stack().OnCurrencyChanged("Corn", 4);
    // Zero to zero also counts as unchanged, so Pumpkin must not enter the order.
    Stack().OnCurrencyChanged("Pumpkin", 0);
    EXPECT_EQ(corn->GetTransform().GetLocalPosition(), Vector3(5.0f, 5.0f, 5.0f))
        << "no reordering for the amount already shown";
    EXPECT_EQ(ActiveModels("Corn"), 4);
    Stack().OnCurrencyChanged("Gem", 7);
    EXPECT_EQ(Stack().stackOrder(), (std::vector<std::string>{"Tomato", "Corn"}))
        << "currencies without a pile are ignored";
}

TEST_F(StackManagerTest, HiddenPilesStillFollowAndComeBackRight) {
    StartWithFourGoods();
    Set("Corn", 5);
    ApplicationManager::datas().SetIsStackingVisible(false);
    EXPECT_FALSE(Stack().StackAnchor("Corn")->IsActiveSelf());
    // Both changes arrive while the piles are hidden; Tomato's place shows that a new pile joins
    // the order even then.
    Set("Corn", 8);
    Set("Tomato", 2);
    ApplicationManager::datas().SetIsStackingVisible(true);
    EXPECT_TRUE(Stack().StackAnchor("Corn")->IsActiveSelf());
    EXPECT_EQ(ActiveModels("Corn"), 8);
    EXPECT_EQ(PilePosition("Tomato"), Vector3(0.3f, 0.0f, 0.0f));
}

// With stacking switched off no anchor exists, so flying currency needs another target: the
// player's own object.
TEST_F(StackManagerTest, APlayerWithoutStackingHasNoPilesAndCatchesCurrencyItself) {
    StartWithFourGoods([](GameConfig& config) { config.idleArcade.useStackingForPlayer = false; });
    Set("Corn", 5);
    EXPECT_EQ(Stack().StackAnchor("Corn"), nullptr);
    EXPECT_TRUE(Stack().stackOrder().empty());
    EXPECT_EQ(Stack().GetFollowingUtility("Corn").transformToFollow(), &Player().GetGameObject());
}

TEST_F(StackManagerTest, CurrencyLandsOnItsPile) {
    StartWithFourGoods();
    EXPECT_EQ(Stack().GetFollowingUtility("Corn").transformToFollow(), Stack().StackAnchor("Corn"));
    EXPECT_EQ(Stack().GetFollowingUtility("Soft").transformToFollow(), &Stack().GetGameObject())
        << "no pile: the stack manager itself";
}

TEST_F(StackManagerTest, AWorkerNeverBuildsPiles) {
    StartWithFourGoods();
    Engine::GameObject& worker = GetEngine().Instantiate(Engine::Template("Worker", [](auto& root) {
        Character& character = root.template AddComponent<Character>();
        character.m_characterInventory = root.template AddComponent<Inventory>();
        // The stack manager sits on a child object, so the fallback target checked below is that
        // child and not the worker's root.
        character.m_stackManager = root.CreateChild("Stack").template AddComponent<StackManager>();
    }));
    Step(2);
    Character& character = *worker.GetComponent<Character>();
    character.inventory()->AddCurrency("Corn", 5, FeedbackFlags::None);
    StackManager& stack = *character.stackManager();
    EXPECT_FALSE(stack.characterIsPlayer);
    EXPECT_EQ(stack.StackAnchor("Corn"), nullptr);
    EXPECT_EQ(stack.GetFollowingUtility("Corn").transformToFollow(), &stack.GetGameObject());
}

TEST_F(StackManagerTest, AWorldChangeRebuildsThePilesFromTheInventory) {
    StartWithFourGoods();
    Set("Corn", 3);
    Set("Tomato", 3);
    // Changed behind the piles' back, as a load of other money would.
    ApplicationManager::datas().currencyDictionary().Set("Corn", 0);
    // 25 is above the cap, so the rebuild has to apply the limit of twenty as well.
    ApplicationManager::datas().currencyDictionary().Set("Pumpkin", 25);
    GameManager::onWorldChange.Raise();
    // Tomato was second and moves up once Corn is gone; Pumpkin joins behind it and so stands on
    // the right.
    EXPECT_EQ(Stack().stackOrder(), (std::vector<std::string>{"Tomato", "Pumpkin"}));
    EXPECT_EQ(ActiveModels("Corn"), 0);
    EXPECT_EQ(ActiveModels("Pumpkin"), 20);
    EXPECT_EQ(PilePosition("Pumpkin"), Vector3(0.3f, 0.0f, 0.0f));
}

TEST_F(StackManagerTest, HideShrinksThePilesAndShowBringsThemBack) {
    StartWithFourGoods();
    Engine::Transform& transform = Stack().GetTransform();
    Stack().Hide();
    Advance(0.6);
    EXPECT_NEAR(transform.GetLocalScale().x, 0.0f, 1e-4f);
    Stack().Show();
    Advance(0.25);
    EXPECT_NEAR(transform.GetLocalScale().x, 0.0f, 1e-4f) << "after a delay of 0.3 s";
    // The two waits add up to 0.95 s, which covers the 0.3 s delay and the growth back to the
    // original scale.
    Advance(0.7);
    EXPECT_NEAR(transform.GetLocalScale().x, Stack().originalScale(), 1e-4f);
}

} // namespace
} // namespace Tovel
