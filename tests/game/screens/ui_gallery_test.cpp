/*
 * Boots the UI gallery scene in a headless app and works it like a player: Boot prepares the app,
 * runs thirty frames and finds the UI manager, then the tests click buttons by object name or
 * press back. Input is fed to the input system just before a frame, so that frame consumes it, and
 * the results are read from the manager's current panel and active popup. The waits between clicks
 * give panels and popups time to open or close. The manager pointer belongs to the app's engine,
 * so it is usable after Boot and while the app lives.
 */
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "game/app/application_manager.h"
#include "game/app/command_line.h"
#include "game/app/game_app.h"
#include "game/screens/ui_gallery.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/information_popup.h"
#include "game/ui/push_button.h"
#include "game/ui/tovel_image.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_gauge_rect.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Tovel::Testing {
namespace {

// The gallery booted as `tovel --headless --scene ui-gallery` would, clicked through the input
// system's pointers.
class UiGalleryTest : public ::testing::Test {
protected:
    // The gallery runs an application manager: its class-wide state starts and ends clean.
    UiGalleryTest() { ResetGameClassState(); }
    // Members are destroyed after this body, so the app is dropped by hand first. Otherwise its
    // teardown would run after the reset and could leave marks on the class-wide state the next
    // test starts from.
    ~UiGalleryTest() override {
        m_app.reset();
        ResetGameClassState();
    }

    // Comes first in a test, since the other helpers need the app it creates. A failed ASSERT here
    // returns from this helper, not from the calling test.
    void Boot(std::optional<std::filesystem::path> content = std::nullopt) {
        CommandLineOptions options;
        options.headless = true;
        options.scene = std::string(UiGallerySceneName);
        options.dataDir = m_data.Path().string();
        // The macro has to be a string literal, because it is joined to "/content" at compile
        // time.
        options.contentDir = content ? content->string() : TOVEL_SOURCE_DIR "/content";
        options.seconds = 10.0;
        m_app.emplace(options);
        std::string error;
        ASSERT_TRUE(m_app->Prepare(error)) << error;
        // The manager is looked up after these frames, once the scene has had time to build it.
        Frames(30);
        ui = GetEngine().FindFirst<UI::AUIManager>();
        ASSERT_NE(ui, nullptr);
    }
    Engine::Engine& GetEngine() { return m_app->GetEngine(); }
    // Hands the engine's own frame time to each step, so waits in these tests are counted in
    // frames.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_app->Frame(GetEngine().GetFrameTime());
        }
    }
    // A press and a release over the centre of the named button.
    void Click(const std::string& text) {
        // Objects are found by name but clicked by position: Click("Locked popup") looks up
        // "Button: Locked popup" and aims at its centre. Whatever lies on top at that point gets
        // the click, which the veil test relies on.
        Engine::GameObject* button = GetEngine().FindGameObject("Button: " + text);
        ASSERT_NE(button, nullptr) << text;
        const Engine::Vector2 at =
            button->GetComponent<Engine::RectTransform>()->GetScreenRect().Center();
        Engine::InputSystem& input = Engine::InputSystem::Of(GetEngine());
        // Down and up go into separate frames, so the button sees a press and then a release.
        input.FeedPointerDown(0, at);
        Frames(1);
        input.FeedPointerUp(0, at);
        Frames(1);
    }
    void PressBack() {
        Engine::InputSystem& input = Engine::InputSystem::Of(GetEngine());
        input.FeedKey(Engine::Key::Escape, true);
        Frames(1);
        // The key is let go again, so the next call counts as a new press.
        input.FeedKey(Engine::Key::Escape, false);
        Frames(1);
    }
    template <typename T>
    T* Active() const {
        // Gives null when no popup is open and also when the open one is of another type.
        return dynamic_cast<T*>(ui->activePopup());
    }

    Engine::LogCapture log;
    UI::AUIManager* ui = nullptr;

private:
    // Declared before the app, so the folder is still there while the app shuts down.
    TempFolder m_data;
    // Optional because the app can be built only once Boot has filled in the options.
    std::optional<GameApp> m_app;
};

TEST_F(UiGalleryTest, ClickingAGalleryButtonOpensItsPopupAndItsCloseButtonClosesIt) {
    Boot();
    ASSERT_NE(ui->currentPanel(), nullptr) << "the home page opens at the first frame";
    EXPECT_EQ(ui->activePopup(), nullptr);

    Click("Information popup");
    auto* popup = Active<UI::InformationPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetGameObject().IsActiveInHierarchy());
    Engine::GameObject* message = GetEngine().FindGameObject("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->FindInChildren<Engine::Label>()->GetText(),
              "A closable popup with a title and a message.");

    // Lets the opening finish before the close button is used.
    Frames(30);
    Click("Close Information");
    Frames(30);
    EXPECT_EQ(ui->activePopup(), nullptr);
    // The pointer is read after closing: a closed popup is deactivated and kept, not destroyed.
    EXPECT_FALSE(popup->GetGameObject().IsActiveSelf());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(UiGalleryTest, PopupVeilKeepsClicksFromThePageAndBackClosesItThenTheSidePanel) {
    Boot();
    Click("Side panel (additive)");
    Frames(30);
    // Kept so that the end of the test can check the panel after it has closed.
    UI::AUIPanel* side = ui->currentPanel();
    ASSERT_NE(side, ui->rootPanel());

    Click("Locked popup");
    UI::AUIPopup* locked = ui->activePopup();
    ASSERT_NE(locked, nullptr);
    Frames(30);
    // This button sits on the page under the popup, so a click at its centre lands on the veil.
    Click("Information popup");
    EXPECT_EQ(ui->activePopup(), locked) << "the veil takes the click";
    // Back stops at the locked popup: it neither closes it nor passes through to the side panel.
    PressBack();
    EXPECT_EQ(ui->activePopup(), locked) << "not closable";
    Click("Force close");
    Frames(30);
    EXPECT_EQ(ui->activePopup(), nullptr);

    // With no popup left, the same key now closes the side panel.
    PressBack();
    Frames(30);
    EXPECT_EQ(ui->currentPanel(), ui->rootPanel());
    EXPECT_FALSE(side->GetGameObject().IsActiveSelf());
}

TEST_F(UiGalleryTest, ButtonsTakeTheirPresetsAndAdButtonsWaitForAVideo) {
    Boot();
    Click("Buttons and presets");
    Frames(30);
    ASSERT_EQ(ui->currentPanel()->GetGameObject().GetName(), "ButtonsPanel");
    // Uses EXPECT because ASSERT needs a function returning void; callers assert on the null they
    // may get back.
    const auto button = [this](const std::string& name) {
        Engine::GameObject* object = GetEngine().FindGameObject("Button: " + name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? object->GetComponent<UI::PushButton>() : nullptr;
    };
    // Walks Skin, Graphic, Top and then the named part. The first three have to exist, as each is
    // dereferenced at once.
    const auto part = [](const UI::PushButton& b, const std::string& name) {
        return b.GetGameObject()
            .FindChild("Skin")
            ->FindChild("Graphic")
            ->FindChild("Top")
            ->FindChild(name);
    };
    // Colours are compared with the loaded preset and not with fixed numbers, so the content can
    // be retuned without touching this test.
    const ButtonColorPreset& blue = *ApplicationManager::assets().GetButtonColorPreset("Blue");
    UI::PushButton* plain = button("Blue Call to action");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(part(*plain, "Face")->GetComponent<UI::TovelImage>()->GetColor(), blue.mainColor);

    UI::PushButton* locked = button("Blue Locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->isInteractable());
    // The BV_ object is the veil twin of Face, shown while the button is locked and painted from
    // the preset's own veil preset.
    Engine::GameObject* veil = part(*locked, "BV_Face");
    EXPECT_TRUE(veil->IsActiveSelf());
    EXPECT_EQ(veil->GetComponent<UI::TovelImage>()->GetColor(),
              blue.blackVeilColorPreset->mainColor);

    UI::PushButton* ad = button("Blue Rewarded (ad)");
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->isInteractable()) << "no video yet";
    Click("Video ready: no");
    Frames(70); // the manager checks the availability every second
    EXPECT_TRUE(ad->isInteractable());

    UI::PushButton* counter = button("Counter");
    ASSERT_NE(counter, nullptr);
    Click("+2 (burst)");
    EXPECT_EQ(counter->ValueText(), "2") << "a small change shows at once";
    Click("+250 (count)");
    EXPECT_TRUE(counter->IsCounting());
    // The count runs over several frames, so the total of 2 + 250 = 252 is read after a wait.
    Frames(120);
    EXPECT_EQ(counter->ValueText(), "252");

    PressBack();
    Frames(30);
    EXPECT_EQ(ui->currentPanel(), ui->rootPanel());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(UiGalleryTest, EveryPageOpensFromTheHomePageAndGoesBack) {
    Boot();
    for (const char* page :
         {"Buttons and presets", "Gauges and markers", "Named palette", "Decorative animators"}) {
        SCOPED_TRACE(page);
        Click(page);
        Frames(30);
        ASSERT_NE(ui->currentPanel(), ui->rootPanel());
        Click("Back to the gallery");
        Frames(30);
        EXPECT_EQ(ui->currentPanel(), ui->rootPanel());
    }
    // Read after the loop, when the palette page has closed again, so the object must outlast the
    // closing.
    EXPECT_NE(GetEngine().FindGameObject("YellowGreen", true), nullptr) << "the last colour";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(UiGalleryTest, GaugePageAddsAndClearsMarkers) {
    Boot();
    Click("Gauges and markers");
    Frames(30);
    auto* gauge = GetEngine().FindGameObject("Gauge")->GetComponent<UI::UIGauge>();
    ASSERT_NE(gauge, nullptr);
    // Counts run 7, then 8 with the added marker, then 1 after clearing.
    const std::size_t before = gauge->Objects().size();
    EXPECT_EQ(before, 7u) << "a zone, five marks and the tracked value";
    Click("Add a marker");
    EXPECT_EQ(gauge->Objects().size(), before + 1);
    Click("Clear the markers");
    Frames(1);
    // Clearing removes the tracked value as well as the marks; the one object left must be the
    // zone's UIGaugeRect.
    ASSERT_EQ(gauge->Objects().size(), 1u) << "only the zone is left";
    EXPECT_NE(dynamic_cast<UI::UIGaugeRect*>(gauge->Objects().front().Get()), nullptr);
}

TEST_F(UiGalleryTest, MissingColourPresetsAreReportedAndTheGalleryStillWorks) {
    const TempFolder emptyContent;
    // Boot asserts that Prepare succeeds, so an empty content folder must not stop the app from
    // starting.
    Boot(emptyContent.Path());
    EXPECT_TRUE(log.Contains("UI gallery - no button colour presets in the content",
                             Engine::LogLevel::Warning));
    Click("Modal info popup");
    EXPECT_NE(ui->activePopup(), nullptr);
}

} // namespace
} // namespace Tovel::Testing
