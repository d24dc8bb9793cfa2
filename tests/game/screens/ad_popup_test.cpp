/*
 * Takes one ad offer popup through a free claim and then a refused video, with a scripted agent
 * standing in for the ads service. The fixture creates the agent first, because the application
 * manager is handed a handle to it, then boots and builds the popup with bare buttons that have
 * just enough skin to show a title. The test depends on its order: the free claim in its middle is
 * what makes the later offer ask for a video.
 */
#include "game/ads/offer_ad_event.h"
#include "game/data/currency_asset.h"
#include "game/screens/ad_popup.h"
#include "game/ui/push_button_skin.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scripted_ad_agent.h"

#include <gtest/gtest.h>
#include <string>

namespace Tovel {
namespace {

class AdPopupTest : public Testing::GameFixture {
protected:
    void SetUp() override {
        m_agent = &GetEngine().CreateGameObject("Agent").AddComponent<Testing::ScriptedAdAgent>();
        CreateApplicationManager([](GameConfig& config) { config.application.enableAds = true; },
                                 Engine::Handle<AAdsAgent>(*m_agent));
        Boot();
        Engine::GameObject& root = GetEngine().CreateGameObject("AdPopup");
        // The popup is added while its object is inactive, because its four button handles stay
        // empty until the loop below fills them.
        root.SetActive(false);
        m_popup = &root.AddComponent<AdPopup>();
        for (auto* button : {&m_popup->m_interBtn, &m_popup->m_rewardedBtn, &m_popup->m_fakeRvBtn,
                             &m_popup->m_noThanksBtn}) {
            *button = MakeButton(root);
        }
    }
    // A button with a skin that shows its title.
    static UI::PushButton& MakeButton(Engine::GameObject& parent) {
        Engine::GameObject& object = parent.CreateChild("Button");
        object.AddComponent<Engine::RectTransform>();
        Engine::GameObject& skinObject = object.CreateChild("Skin");
        auto& skin = skinObject.AddComponent<UI::PushButtonSkin>();
        skin.m_graphicTfm = &skinObject.AddComponent<Engine::RectTransform>();
        Engine::GameObject& title = skinObject.CreateChild("Title");
        title.AddComponent<Engine::RectTransform>();
        skin.m_titleTextArray.emplace_back(title.AddComponent<Engine::Label>());
        auto& button = object.AddComponent<UI::PushButton>();
        button.m_skin = &skin;
        return button;
    }
    // Reads the button's own active flag, not its parents', so the answer does not depend on the
    // root that SetUp left inactive. An empty handle counts as not shown.
    static bool Shown(const Engine::Handle<UI::PushButton>& button) {
        return button.Get() != nullptr && button->GetGameObject().IsActiveSelf();
    }

    Testing::ScriptedAdAgent* m_agent = nullptr;
    AdPopup* m_popup = nullptr;
};

// A money offer is free the first time, after which it needs a video; its buttons show the
// amount, or the offer's own text when it is worth nothing.
TEST_F(AdPopupTest, ShowsTheRightButtonAndTakesTheOfferOnce) {
    const CurrencyAsset* soft = ApplicationManager::assets().GetCurrencyAsset("Soft");
    struct Case {
        const char* name;
        std::uint64_t amount;
        std::string title;
    };
    const Case cases[] = {{"worth 1500", 1500, "1.5K"}, {"worth nothing", 0, "CLAIM"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferAdEvent offer;
        offer.Setup(c.amount, nullptr, soft);
        m_popup->Init(offer);
        // The title is checked on the video button although the free button is the one on show at
        // this point, so Init has to fill in the text of a hidden button too.
        EXPECT_EQ(m_popup->m_rewardedBtn->TitleText(), c.title);
    }
    OfferAdEvent offer;
    offer.Setup(1500, nullptr, soft);
    m_popup->Init(offer);
    EXPECT_TRUE(Shown(m_popup->m_fakeRvBtn));
    EXPECT_FALSE(Shown(m_popup->m_rewardedBtn));
    EXPECT_FALSE(Shown(m_popup->m_interBtn));
    const std::uint64_t before = ApplicationManager::datas().GetCurrencyValue("Soft");
    m_popup->OnClickFreeRVBtn();
    EXPECT_EQ(ApplicationManager::datas().GetCurrencyValue("Soft"), before + 1500);
    EXPECT_TRUE(ApplicationManager::datas().IsFreeRVUsed(OfferAdEvent::Placement));

    OfferAdEvent next;
    next.Setup(200, nullptr, soft);
    m_popup->Init(next);
    EXPECT_FALSE(Shown(m_popup->m_fakeRvBtn)) << "the free one is used up";
    EXPECT_TRUE(Shown(m_popup->m_rewardedBtn));
    m_agent->ready = false;
    m_popup->OnClickRVBtn();
    EXPECT_TRUE(m_popup->CanClick()) << "a refused video gives the buttons back";
    // The balance is still the starting one plus the free 1500: the 200 of the second offer was
    // not paid.
    EXPECT_EQ(ApplicationManager::datas().GetCurrencyValue("Soft"), before + 1500);
}

} // namespace
} // namespace Tovel
