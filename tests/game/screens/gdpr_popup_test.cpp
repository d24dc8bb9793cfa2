#include "engine/platform/platform_system.h"
#include "game/screens/gdpr_popup.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class GDPRPopupTest : public Testing::GameFixture {
protected:
    void SetUp() override {
        Engine::GameObject& object = GetEngine().CreateGameObject("GDPRPopup");
        popup = &object.AddComponent<GDPRPopup>();
        for (auto* button :
             {&popup->m_acceptButton, &popup->m_declineButton, &popup->m_privacyPolicyLinkButton}) {
            *button = object.CreateChild("Button").AddComponent<UI::PushButton>();
        }
        popup->onGDPRAnswered = [this](bool accepted) {
            answers.push_back(accepted);
        };
        Step(1);
    }

    GDPRPopup* popup = nullptr;
    std::vector<bool> answers;
};

// Accepting or declining answers once and closes the popup; the privacy button opens the policy
// through the platform and leaves the popup open; an address that is not a web one is refused.
TEST_F(GDPRPopupTest, AnswersOnceAndOpensThePolicyInTheBrowser) {
    popup->m_privacyPolicyLinkButton->onClick.Raise();
    EXPECT_TRUE(popup->GetGameObject().IsActiveSelf());
    const auto& opened = GetPlatform().Urls().Recorded();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], GDPRPopup::DefaultPrivacyPolicyLink);
    popup->m_privacyPolicyLink = "file:///etc/passwd";
    popup->OnPrivacyPolicyButtonClicked();
    EXPECT_EQ(GetPlatform().Urls().Recorded().size(), 1u);

    popup->m_declineButton->onClick.Raise();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(popup->GetGameObject().IsActiveSelf());
    popup->OnAcceptButtonClicked();
    EXPECT_EQ(answers, std::vector<bool>{false}) << "answered once";
}

} // namespace
} // namespace Tovel
