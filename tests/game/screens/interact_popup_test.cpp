#include "game/camera/camera_manager.h"
#include "game/data/game_assets.h"
#include "game/prefabs/game_screens_prefab.h"
#include "game/screens/buff_ui_manager.h"
#include "game/screens/collection_panel.h"
#include "game/screens/interact_popup.h"
#include "game/screens/item_unlock_popup.h"
#include "game/ui/push_button_skin.h"
#include "game/world/buff_manager.h"
#include "game/world/choice_interact_behaviour.h"
#include "game/world/interact_behaviour.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Testing::GameScreensFixture;

class InteractPopupTest : public GameScreensFixture {
protected:
    void SetUp() override {
        GetEngine().CreateGameObject("BuffManager").AddComponent<BuffManager>();
        GetEngine().CreateGameObject("ChoiceManager").AddComponent<ChoiceManager>();
        cameras = &GetEngine().CreateGameObject("Cameras").AddComponent<CameraManager>();
        Step(1);
        interact = ui->GetPopup<InteractPopup>();
        ASSERT_NE(interact, nullptr);
    }
    template <typename T>
    T& Spot(const std::string& name) {
        return GetEngine().CreateGameObject(name).AddComponent<T>();
    }
    CollectibleInteractBehavior& Collectible(std::uint64_t amount) {
        auto& spot = Spot<CollectibleInteractBehavior>("Collectible");
        spot.collectible = {HiddenCollectible::Type::Soft, amount};
        spot.Init();
        return spot;
    }
    ChoiceInteractBehaviour& Giver(const std::string& choiceName) {
        Engine::GameObject& object = GetEngine().CreateGameObject("Giver " + choiceName);
        object.SetActive(false);
        Engine::GameObject& body = object.CreateChild("Body");
        body.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
        auto& giver = object.AddComponent<ChoiceInteractBehaviour>();
        giver.m_transformToScaleUp = body;
        giver.m_cameraTargetObject = object;
        giver.m_interactUI = Prefabs::ChoicePanel(GetEngine());
        giver.m_choiceName = choiceName;
        giver.m_firstOptionName = "Rich";
        giver.m_secondOptionName = "Fast";
        giver.m_thirdOptionName = "Calm";
        object.SetActive(true);
        return giver;
    }
    bool Shows() const {
        return interact->GetGameObject().IsActiveSelf() && ui->activePopup() == interact;
    }
    // Which of the normal, rewarded and free buttons are shown.
    std::array<bool, 3> Buttons() const {
        return {Active(interact->m_normalBtn.Get()), Active(interact->m_rewardedBtn.Get()),
                Active(interact->m_fakeRvBtn.Get())};
    }
    void Click(const Engine::Handle<UI::PushButton>& button) { button->onClick.Raise(); }

    InteractPopup* interact = nullptr;
    CameraManager* cameras = nullptr;
};

// A collectible: entering opens the popup with the plain button and no close button; taking it
// sends "Interact", pays its Soft, closes the popup and takes the collectible away; leaving a
// spot without taking it closes the popup and pays nothing.
TEST_F(InteractPopupTest, ACollectiblePaysItsSoftOnceThroughThePlainButton) {
    SetSoft(0);
    CollectibleInteractBehavior& left = Collectible(70);
    left.OnInteractTriggered();
    Advance(0.6);
    ASSERT_TRUE(Shows());
    left.OnInteractExitTrigger();
    Advance(0.6);
    EXPECT_FALSE(interact->GetGameObject().IsActiveSelf());

    CollectibleInteractBehavior& spot = Collectible(500);
    spot.OnInteractTriggered();
    Advance(0.6);
    ASSERT_TRUE(Shows());
    EXPECT_EQ(interact->InteractEvent(), spot.interactEvent());
    EXPECT_EQ(Buttons(), (std::array<bool, 3>{true, false, false}));
    EXPECT_FALSE(Active(interact->closeButton())) << "not closable";
    Click(interact->m_normalBtn);
    Click(interact->m_normalBtn);
    EXPECT_EQ(Soft(), 500u) << "one click counts";
    EXPECT_EQ(AnalyticsCount("Interact"), 1);
    EXPECT_FALSE(spot.GetGameObject().IsActiveSelf()) << "taken";
    Advance(0.6);
    EXPECT_FALSE(interact->GetGameObject().IsActiveSelf());
}

// Entering a second zone while the popup shows another spot's event gives the popup the new
// event instead of opening it again; a collection spot acts once per stay.
TEST_F(InteractPopupTest, ASecondZoneRefreshesTheOpenPopup) {
    CollectibleInteractBehavior& first = Collectible(10);
    auto& collection = Spot<CollectionInteractBehaviour>("Collection");
    collection.Init();
    std::vector<IInteractEvent*> raised;
    Engine::Connection heard = AInteractBehaviour::onInteractEventTriggered.Connect(
        [&](IInteractEvent& e) { raised.push_back(&e); });
    first.OnInteractTriggered();
    Advance(0.6);
    int opened = 0;
    Engine::Connection opens = InteractPopup::onInteractPopupOpened.Connect([&] { ++opened; });
    collection.OnInteractTriggered();
    collection.OnInteractTriggered();
    EXPECT_TRUE(Shows());
    EXPECT_EQ(opened, 0) << "refreshed, not reopened";
    EXPECT_EQ(interact->InteractEvent(), collection.interactEvent());
    EXPECT_EQ(raised.size(), 2u) << "the collection spot acted once";
    EXPECT_EQ(collection.interactEvent()->GetInteractBtnEventName(),
              "Normal_CollectionInteractEvent");
}

// The task-speed spot is rewarded: the first use is free (only the free button; it sends
// "Fake_RV", remembers the name and starts the task buff, shown on its badge); later uses need
// a video, and a refused or unrewarded video grants nothing.
TEST_F(InteractPopupTest, TheTaskSpeedSpotIsFreeOnceThenNeedsAVideo) {
    auto& spot = Spot<TaskSpeedInteractBehaviour>("TaskSpeed");
    spot.Init();
    spot.OnInteractTriggered();
    Advance(0.6);
    EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, true}));
    Click(interact->m_fakeRvBtn);
    EXPECT_EQ(AnalyticsCount("Fake_RV"), 1);
    const auto& saves = ApplicationManager::datas().freeRVSaves();
    EXPECT_NE(std::find(saves.begin(), saves.end(), "RV_TaskSpeedInteractEvent"), saves.end());
    ASSERT_TRUE(BuffManager::HasBuffOfType(BuffType::Task));
    Advance(0.6);
    BuffDisplay* badge = panel->m_buffUIManager->m_taskBuffDisplay.Get();
    EXPECT_TRUE(Active(badge));
    EXPECT_FALSE(Active(panel->m_buffUIManager->m_moneyBuffDisplay.Get()));
    EXPECT_EQ(badge->m_timerText->GetText(), "2:00") << "whole seconds, rounded up";
    spot.OnInteractExitTrigger();
    Advance(0.6);

    Advance(30.0);
    spot.OnInteractTriggered();
    Advance(0.6);
    EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, true, false}));
    agent->ready = false;
    Click(interact->m_rewardedBtn);
    EXPECT_TRUE(interact->CanClick()) << "no fill gives the button back";
    agent->ready = true;
    agent->rewardedResultAtOnce = RewardedVideoEvent::Closed;
    Click(interact->m_rewardedBtn);
    EXPECT_LT(BuffManager::GetBuffOfType(BuffType::Task)->remaingDuration, 100.0f);
    EXPECT_TRUE(interact->CanClick());
    agent->rewardedResultAtOnce = RewardedVideoEvent::Rewarded;
    Click(interact->m_rewardedBtn);
    EXPECT_EQ(agent->shown.back(), "RV_TaskSpeedInteractEvent");
    EXPECT_FLOAT_EQ(BuffManager::GetBuffOfType(BuffType::Task)->remaingDuration, 120.0f)
        << "set back to the full time";
}

// A choice giver shows its own panel (no default button) and frames itself; a free option is
// remembered for choiceDuration and closes the popup; while remembered the giver offers
// nothing; when the time is up while the player stands there, it offers again.
TEST_F(InteractPopupTest, AChoiceIsRememberedThenOfferedAgain) {
    ChoiceInteractBehaviour& giver = Giver("Garden");
    EXPECT_EQ(giver.choiceEvent()->GetInteractBtnEventName(), "RV_InteractChoice_Garden");
    giver.OnInteractTriggered();
    Advance(0.6);
    ASSERT_TRUE(Shows());
    EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, false}));
    auto* choices = dynamic_cast<InteractChoiceUI*>(interact->interactUI());
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->m_optionButtonList[1]->TitleText(), "Fast");
    EXPECT_EQ(cameras->targetCount(), 1u);

    agent->ready = false;
    choices->OnOptionClicked(0);
    EXPECT_FALSE(ChoiceManager::HasChoiceOfName("Garden")) << "the first option needs a video";
    choices->OnOptionClicked(1);
    const Choice* record = ChoiceManager::GetChoiceOfName("Garden");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->currentChoiceState, ChoiceState::SecondOption);
    EXPECT_FLOAT_EQ(record->remainingDuration,
                    ApplicationManager::config().idleArcade.choiceDuration);
    EXPECT_EQ(giver.currentChoiceState(), ChoiceState::SecondOption);
    EXPECT_EQ(cameras->targetCount(), 0u);
    Advance(0.6);
    EXPECT_FALSE(interact->GetGameObject().IsActiveSelf());

    // A second giver of the same choice shares the record.
    ChoiceInteractBehaviour& twin = Giver("Garden");
    EXPECT_EQ(twin.currentChoiceState(), ChoiceState::SecondOption);
    EXPECT_FALSE(twin.CanTrigger());
    twin.OnInteractTriggered();
    Advance(0.6);
    EXPECT_FALSE(interact->GetGameObject().IsActiveSelf());
    twin.OnInteractExitTrigger();

    Advance(ApplicationManager::config().idleArcade.choiceDuration);
    EXPECT_FALSE(ChoiceManager::HasChoiceOfName("Garden"));
    EXPECT_EQ(giver.currentChoiceState(), ChoiceState::WaitingForChoice);
    Advance(0.6);
    EXPECT_TRUE(Shows()) << "the player still stands at the first giver";
}

// The giver's pop grows from and returns to the body's authored scale, also when the game data
// are ready before the giver is created (its set-up then runs at once).
TEST_F(InteractPopupTest, TheGiversPopReturnsToItsAuthoredScale) {
    ChoiceInteractBehaviour& giver = Giver("Scale");
    EXPECT_EQ(giver.baseChoiceScale(), (Engine::Vector3{2.0f, 2.0f, 2.0f}));
    Advance(1.0);
    EXPECT_EQ(giver.m_transformToScaleUp->GetTransform().GetLocalScale(),
              (Engine::Vector3{2.0f, 2.0f, 2.0f}));
}

// A record restored from the save puts the giver in its state without a new record; a record
// in the waiting state is reported and leaves the giver as it was.
TEST_F(InteractPopupTest, SavedChoicesRestoreTheGiver) {
    ChoiceManager::AddChoice(Choice{"Kept", 20.0f, ChoiceState::ThirdOption});
    ChoiceManager::AddChoice(Choice{"Bad", 20.0f, ChoiceState::WaitingForChoice});
    EXPECT_EQ(Giver("Kept").currentChoiceState(), ChoiceState::ThirdOption);
    EXPECT_EQ(ApplicationManager::datas().currentChoices().size(), 2u);
    EXPECT_EQ(Giver("Bad").currentChoiceState(), ChoiceState::WaitingForChoice);
    EXPECT_TRUE(GetLog().Contains("Bad :  Wrong Choice State", Engine::LogLevel::Error));
}

// A choice record runs down while the game is away, across a relaunch.
TEST_F(InteractPopupTest, AChoiceRecordAgesAcrossARelaunch) {
    ChoiceManager::AddChoice(Choice{"Away", 50.0f, ChoiceState::FirstOption});
    ApplicationManager::datas().SetLastApplicationQuitTime(utcNow - 30);
    ApplicationManager::CheckAppLaunchTimes();
    ASSERT_TRUE(ChoiceManager::HasChoiceOfName("Away"));
    EXPECT_NEAR(ChoiceManager::GetChoiceOfName("Away")->remainingDuration, 20.0f, 0.1f);
    ApplicationManager::datas().SetLastApplicationQuitTime(utcNow - 30);
    ApplicationManager::CheckAppLaunchTimes();
    EXPECT_FALSE(ChoiceManager::HasChoiceOfName("Away"));
}

// A loot collectible unlocks a content the player did not own and shows it on the card, whose
// claim button has no unlock effect here: the card reports the effect over once it has shown.
TEST_F(InteractPopupTest, ALootUnlocksAContentShownOnTheCard) {
    GameDatas& datas = ApplicationManager::datas();
    const auto owned = [&datas] {
        std::size_t count = 0;
        for (const auto& type : kUnlockableContentTypeNames) {
            for (const auto& content : datas.GetUnlockableContentArray(type.value)) {
                count += datas.IsContentUnlocked(*content) ? 1 : 0;
            }
        }
        return count;
    };
    const std::size_t before = owned();
    CollectibleInteractBehavior& spot = Collectible(0);
    spot.collectible.type = HiddenCollectible::Type::Loot;
    spot.Init();
    spot.OnInteractTriggered();
    Advance(0.6);
    Click(interact->m_normalBtn);
    Advance(0.6);
    EXPECT_EQ(owned(), before + 1);
    auto* card = ui->GetPopup<ItemUnlockPopup>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ui->activePopup(), card) << "after the interaction popup has closed";
    EXPECT_EQ(card->unlockedItemType(), ItemUnlockPopup::UnlockedItemType::UNLOCKABLECONTENT);
    EXPECT_EQ(card->closeButton()->TitleText(), "CLAIM");
}

// An achievement collectible claims the collectible achievement its amount names: the card of
// kind ITEM with that achievement's description. An amount naming none shows nothing and warns.
TEST_F(InteractPopupTest, AnAchievementCollectibleClaimsItsAchievementOnTheCard) {
    const auto& achievements = ApplicationManager::assets().collectibleAchievementAssetDictionary;
    ASSERT_TRUE(achievements.contains(CollectibleType::NEVYORK));
    CollectibleInteractBehavior& spot = Collectible(1);
    spot.collectible.type = HiddenCollectible::Type::Achievement;
    spot.Init();
    spot.OnInteractTriggered();
    Advance(0.6);
    Click(interact->m_normalBtn);
    Advance(0.6);
    auto* card = ui->GetPopup<ItemUnlockPopup>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ui->activePopup(), card);
    EXPECT_EQ(card->unlockedItemType(), ItemUnlockPopup::UnlockedItemType::ITEM);
    EXPECT_EQ(card->descriptionTextString(),
              achievements.at(CollectibleType::NEVYORK)->description);
    EXPECT_EQ(card->closeButton()->TitleText(), "GOT IT!");
    ui->CloseActivePopup(true);
    Advance(0.6);

    CollectibleInteractBehavior& unknown = Collectible(99);
    unknown.collectible.type = HiddenCollectible::Type::Achievement;
    unknown.Init();
    unknown.OnInteractTriggered();
    Advance(0.6);
    Click(interact->m_normalBtn);
    Advance(0.6);
    EXPECT_EQ(ui->activePopup(), nullptr);
    EXPECT_TRUE(GetLog().Contains("no collectible achievement", Engine::LogLevel::Warning));
}

// Confirming at a collection spot opens the collection with every content type, the spot's
// popup gone; closing the collection brings the spot's popup back.
TEST_F(InteractPopupTest, TheCollectionSpotOpensTheCollectionAndItsPopupComesBackAfter) {
    auto& spot = Spot<CollectionInteractBehaviour>("Collection");
    spot.Init();
    spot.OnInteractTriggered();
    Advance(0.6);
    ASSERT_TRUE(Shows());
    Click(interact->m_normalBtn);
    Advance(0.6);
    auto* collection = ui->GetPanel<CollectionPanel>();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(ui->currentPanel(), collection);
    EXPECT_FALSE(interact->GetGameObject().IsActiveSelf());
    ASSERT_EQ(collection->ContentPerType().size(), kUnlockableContentTypeCount);
    EXPECT_EQ(collection->ContentPerType()[0].type, UnlockableContentType::CHARACTER_SKIN);
    EXPECT_FALSE(collection->SkinBtnList().empty()) << "the first type's first page";

    Click(collection->m_closeBtn);
    Advance(0.6);
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_TRUE(Shows()) << "the spot's popup again";
    EXPECT_EQ(interact->InteractEvent(), spot.interactEvent());
}

// The card's three kinds: the Soft card reads "+" and the amount in engineering notation; a
// content card without an unlock effect on its button reports the effect over as soon as it has
// shown, instead of leaving its owner waiting.
TEST_F(InteractPopupTest, TheItemUnlockCardShowsEachKind) {
    auto* card = ui->OpenPopup<ItemUnlockPopup>(0.0f, false);
    ASSERT_NE(card, nullptr);
    card->Init(1500);
    EXPECT_EQ(card->m_moneyText->GetText(), "+1.5K");
    EXPECT_EQ(card->closeButton()->TitleText(), "CLAIM");
    EXPECT_TRUE(card->m_titleGOArray[0]->IsActiveSelf());
    EXPECT_FALSE(card->m_titleGOArray[1]->IsActiveSelf());
    card->Init("A shiny hose", {}, {});
    EXPECT_EQ(card->closeButton()->TitleText(), "GOT IT!");
    EXPECT_EQ(card->descriptionTextString(), "A shiny hose");

    ASSERT_FALSE(card->closeButton()->Skin()->HasUnlockAnimation());
    int finished = 0;
    const UnlockableContent& content =
        *ApplicationManager::datas().GetUnlockableContent(UnlockableContentType::CHARACTER_SKIN, 1);
    card->Init(content, [&finished] { ++finished; });
    card->ShowPopup(0.0f, false);
    EXPECT_EQ(finished, 0);
    Advance(0.6);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(card->CanClick());
}

// Enabling the game panel shows a badge for every buff the manager holds and hides the others.
TEST_F(InteractPopupTest, TheBadgesFollowTheBuffManagerWhenThePanelIsEnabled) {
    BuffUIManager& badges = *panel->m_buffUIManager.Get();
    Buff money;
    money.buffType = BuffType::Money;
    money.duration = money.totalDuration = 100.0f;
    money.remaingDuration = 50.0f;
    badges.GetGameObject().SetActive(false);
    ApplicationManager::datas().currentBuffs().assign({money});
    badges.GetGameObject().SetActive(true);
    EXPECT_TRUE(Active(badges.m_moneyBuffDisplay.Get()));
    EXPECT_FALSE(Active(badges.m_taskBuffDisplay.Get()));
    EXPECT_FLOAT_EQ(badges.m_moneyBuffDisplay->m_fillImgArray[0]->GetFillAmount(), 0.5f);
}

} // namespace
} // namespace Tovel
