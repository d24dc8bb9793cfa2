#include "game/characters/autoplay_bot.h"
#include "game/data/trade_asset.h"
#include "game/data/upgrade_asset.h"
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
        // A sale is paid at the rate of the moment it starts; upgrades bought later do not
        // change it.
        const char* trade = type == "Corn" ? "CornToSoft" : type == "Tomato" ? "TomatoToGem" : "";
        if (const TradeAsset* sale = ApplicationManager::assets().GetTradeAsset(trade)) {
            owed[sale->currencyGivenType->name] +=
                value * static_cast<std::uint64_t>(sale->GetValue(ApplicationManager::datas()));
        }
        PlayerInventory::RemoveCurrency(type, value, flags);
    }

    std::map<std::string, std::uint64_t> credited;
    std::map<std::string, std::uint64_t> debited;
    // What the sales started so far must pay, by currency.
    std::map<std::string, std::uint64_t> owed;
};

// Minutes of the bot working tasks, selling at posts and buying upgrades, with every piece
// flying (the top-bar modes), and two journeys to another world while pieces are in the air.
// Only two kinds of sale are kept, Corn for Soft and Tomato for Gem (at their rates of the
// moment), and the plants are gone, so every unit of Soft and Gem comes from a sale and leaves
// through a purchase.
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
        // The level just bought was paid at the price of the level before.
        m_upgrades = UpgradeAsset::onUpgradeDone.Connect([this](const std::string& name) {
            const UpgradeAsset* upgrade = ApplicationManager::assets().GetUpgradeAsset(name);
            ASSERT_NE(upgrade, nullptr);
            const std::int32_t level = upgrade->UpgradeLevel(ApplicationManager::datas());
            paidForUpgrades[upgrade->upgradeCurrencyAsset->name] +=
                upgrade->GetUpgradePrice(level - 1);
            ++levelsBought;
        });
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
    std::map<std::string, std::uint64_t> paidForUpgrades;
    int levelsBought = 0;
    std::size_t inFlightAtLeave = 0;
    Engine::Connection m_upgrades;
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
    EXPECT_GT(levelsBought, 0) << "the bot spent what it earned";
    for (const char* currency : {"Soft", "Gem", "Corn", "Tomato", "Pumpkin"}) {
        EXPECT_EQ(Held(currency), initial[currency] + inventory->credited[currency] -
                                      inventory->debited[currency] - paidForUpgrades[currency])
            << currency;
    }
    EXPECT_GT(inventory->owed["Soft"], 2 * inventory->debited["Corn"])
        << "a bought trade level raised the Corn rate";
    EXPECT_EQ(inventory->credited["Soft"], inventory->owed["Soft"])
        << "every Corn sold was paid for";
    EXPECT_EQ(inventory->credited["Gem"], inventory->owed["Gem"])
        << "every Tomato sold was paid for";
    EXPECT_EQ(WorldToUIFlyingCurrencyPool::Instance()->ActiveCount() +
                  WorldCurrencyDropPool::Instance()->ActiveCount() +
                  CurrencySenderPool::Instance()->ActiveCount(),
              0u)
        << "nothing is left in the air";
}

} // namespace
} // namespace Tovel
