#include "game/characters/autoplay_bot.h"
#include "game/data/trade_asset.h"
#include "game/economy/currency_pools.h"
#include "game/economy/currency_sender_pool.h"
#include "game/economy/player_inventory.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "game/prefabs/world_displays_prefab.h"
#include "game/ui/canvas_builder.h"
#include "game/world/task_behaviour.h"
#include "game/world/trade_behaviour.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>
#include <map>

namespace Tovel {
namespace {

// The player's inventory, counting every credit and debit that trading and tasks ask of it.
class CountingInventory : public PlayerInventory {
public:
    void AddCurrency(const std::string& type, std::uint64_t value, FeedbackFlags flags) override {
        credited[type] += value;
        PlayerInventory::AddCurrency(type, value, flags);
    }
    void RemoveCurrency(const std::string& type, std::uint64_t value,
                        FeedbackFlags flags) override {
        debited[type] += value;
        PlayerInventory::RemoveCurrency(type, value, flags);
    }

    std::map<std::string, std::uint64_t> credited;
    std::map<std::string, std::uint64_t> debited;
};

// Minutes of the bot working tasks and selling at posts, with every piece flying (the top-bar
// modes), and two journeys to another world while pieces are in the air. Only two kinds of sale
// are kept, Corn for 2 Soft and Tomato for 1 Gem, and the plants are gone, so every unit of Soft
// and Gem comes from a sale.
class MoneyConservationTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        StartGame([](GameConfig& config) {
            config.idleArcade.taskFullTimeArray = {4.0f, 6.0f, 8.0f};
            config.idleArcade.taskCooldownTimeArray = {6.0f, 8.0f, 10.0f};
            config.idleArcade.taskRewardAmountArray = {25, 60, 140};
            config.idleArcade.tradeCurrencyAnimation = CurrencyAnimation::WorldAndUI;
            config.idleArcade.taskCurrencyAnimation = CurrencyAnimation::WorldAndUI;
            config.idleArcade.useProgressiveReward = true;
        });
        Engine::GameObject& canvas = GetEngine().CreateGameObject("Canvas");
        UI::MakeOverlayCanvas(canvas, 0);
        BuildFlyingCurrencyPools(GetEngine().GetActiveScene(), canvas);
        Prefabs::BuildWorldDisplayPools(GetEngine().CreateGameObject("WorldDisplays"));
        inventory = &Player().GetGameObject().AddComponent<CountingInventory>();
        Player().m_characterInventory = inventory;
        for (const auto& [name, amount] : ApplicationManager::datas().currencyDictionary()) {
            initial[name] = amount;
        }
        LoadWorld(0);
        KeepOnlySimpleSales();
        bot = &GetEngine().CreateGameObject("Autoplay").AddComponent<AutoplayBot>();
    }

    void KeepOnlySimpleSales() {
        for (Plant* plant : Plants()) {
            Engine::Destroy(plant->GetGameObject());
        }
        for (TradeBehaviour* post :
             CurrentLevel().GetGameObject().FindAllInChildren<TradeBehaviour>()) {
            const bool simple =
                post->m_tradeList.size() == 1 && (post->m_tradeList[0]->name == "CornToSoft" ||
                                                  post->m_tradeList[0]->name == "TomatoToGem");
            if (!simple) {
                Engine::Destroy(*post->GetGameObject().GetParent());
            }
        }
        Step(1);
    }

    // Plays until pieces of a sale are in the air (or the time is up), then travels.
    void LeaveMidFlight(int world, double within) {
        auto* icons = WorldToUIFlyingCurrencyPool::Instance();
        auto* drops = WorldCurrencyDropPool::Instance();
        for (int i = 0; i < static_cast<int>(within * 60.0); ++i) {
            Step(1);
            if (bot->post() != nullptr && icons->ActiveCount() > 0 && drops->ActiveCount() > 0) {
                break;
            }
        }
        inFlightAtLeave += icons->ActiveCount() + drops->ActiveCount() +
                           CurrencySenderPool::Instance()->ActiveCount();
        Manager().GoToWorld(world, false);
        Step(4);
        KeepOnlySimpleSales();
    }

    std::uint64_t Held(const std::string& currency) {
        return ApplicationManager::datas().GetCurrencyValue(currency);
    }

    CountingInventory* inventory = nullptr;
    AutoplayBot* bot = nullptr;
    std::map<std::string, std::uint64_t> initial;
    std::size_t inFlightAtLeave = 0;
};

TEST_F(MoneyConservationTest, EveryUnitCreditedOrDebitedIsAccountedFor) {
    Advance(90.0);
    LeaveMidFlight(1, 60.0);
    Advance(60.0);
    LeaveMidFlight(0, 60.0);
    Advance(30.0);
    // Everything lands: the bot stops and the player leaves every zone.
    bot->GetGameObject().SetActive(false);
    PlacePlayer(CurrentLevel().startPosition());
    Advance(15.0);

    EXPECT_GT(inFlightAtLeave, 0u) << "the journeys left with pieces in the air";
    EXPECT_GT(inventory->debited["Corn"], 0u);
    EXPECT_GT(inventory->debited["Tomato"], 0u);
    for (const char* currency : {"Soft", "Gem", "Corn", "Tomato", "Pumpkin"}) {
        EXPECT_EQ(Held(currency),
                  initial[currency] + inventory->credited[currency] - inventory->debited[currency])
            << currency;
    }
    EXPECT_EQ(inventory->credited["Soft"], 2 * inventory->debited["Corn"])
        << "every Corn sold was paid for";
    EXPECT_EQ(inventory->credited["Gem"], inventory->debited["Tomato"])
        << "every Tomato sold was paid for";
    EXPECT_EQ(WorldToUIFlyingCurrencyPool::Instance()->ActiveCount() +
                  WorldCurrencyDropPool::Instance()->ActiveCount() +
                  CurrencySenderPool::Instance()->ActiveCount(),
              0u)
        << "nothing is left in the air";
}

} // namespace
} // namespace Tovel
