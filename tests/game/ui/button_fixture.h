/*
 * Sets up a canvas and a scripted input so that button tests can build small widget trees and
 * touch them without a window. Each frame opens a new input frame, lets the test feed events and
 * then steps the engine; presses, releases and taps are all built on that. The canvas system is
 * given the address of the fixture's input on construction and loses it on destruction.
 */
#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/input/input.h"
#include "game/ads/a_ads_agent.h"
#include "game/analytics/analytics_manager.h"
#include "game/ui/push_button.h"
#include "game/ui/push_button_skin.h"
#include "tests/support/game_fixture.h"

#include <string>
#include <vector>

namespace Tovel::Testing {

// An ad agent whose rewarded-video readiness the test sets.
class ScriptedRewardedAgent final : public AAdsAgent {
public:
    // Starts as not ready; a test may change it at any moment.
    bool rewardedReady = false;
    bool IsInterstitialReady(std::string_view, int) override { return false; }
    bool IsRewardedAdReady(std::string_view) override { return rewardedReady; }
    void ShowBanner() override {}
    void HideBanner() override {}

protected:
    // Reports at once, so nothing has to wait for the agent to start.
    void InitializeInternal() override { ReportInitialized(); }
    void ShowInterstitialInternal(std::string_view) override {}
    void ShowRewardedVideoInternal(std::string_view) override {}
};

// The game fixture with a root canvas on a 1000 x 500 screen fed by a scripted input, and
// helpers that build buttons (100 x 100, centred on the screen) and skins.
class ButtonFixture : public GameFixture {
protected:
    ButtonFixture() {
        input.FeedScreenSize({1000.0f, 500.0f});
        Engine::CanvasSystem::Of(GetEngine()).SetInput(&input);
        canvasObject = &GetEngine().CreateGameObject("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
    }
    // The input is destroyed before the base fixture, so the canvas system must let go of its
    // pointer here.
    ~ButtonFixture() override { Engine::CanvasSystem::Of(GetEngine()).SetInput(nullptr); }

    static constexpr Engine::Vector2 Centre{500.0f, 250.0f};

    // Gives every element the same 100 x 100 size; tests that need another size set it afterwards.
    Engine::RectTransform& Element(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& object = parent.CreateChild(name);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({100.0f, 100.0f});
        return rect;
    }

    UI::PushButton& MakeButton(const std::string& name = "PlayButton") {
        Engine::RectTransform& rect = Element(*canvasObject, name);
        rect.GetGameObject().AddComponent<Engine::UiImage>();
        return rect.GetGameObject().AddComponent<UI::PushButton>();
    }

    // A skin under the button with a graphic, a counter label and veil objects; set as the
    // button's skin.
    UI::PushButtonSkin& AddSkin(UI::PushButton& button) {
        // Builds button > Skin > Graphic, with the counter and the veil below the graphic.
        Engine::RectTransform& skinRect = Element(button.GetGameObject(), "Skin");
        auto& skin = skinRect.GetGameObject().AddComponent<UI::PushButtonSkin>();
        Engine::RectTransform& graphic = Element(skinRect.GetGameObject(), "Graphic");
        skin.m_graphicTfm = &graphic;
        Engine::RectTransform& counter = Element(graphic.GetGameObject(), "Counter");
        skin.m_counterLabelArray.push_back(&counter.GetGameObject().AddComponent<Engine::Label>());
        Engine::RectTransform& veil = Element(graphic.GetGameObject(), "BlackVeil");
        // Hidden at first, so a test can tell that the skin turned it on.
        veil.GetGameObject().SetActive(false);
        skin.m_blackVeilGOArray.push_back(&veil.GetGameObject());
        // Linked last, when the parts above are in place. The field is set directly, so a test can
        // still fill in other skin fields before it acts on the button.
        button.m_skin = &skin;
        return skin;
    }

    // The agent may be null, which gives the manager an empty handle. The ads flag and the agent
    // are handed over before Boot.
    ApplicationManager& BootManager(bool enableAds, ScriptedRewardedAgent* agent) {
        ApplicationManager& manager = CreateApplicationManager(
            [enableAds](GameConfig& config) { config.application.enableAds = enableAds; },
            agent != nullptr ? Engine::Handle<AAdsAgent>(*agent) : Engine::Handle<AAdsAgent>());
        Boot();
        return manager;
    }

    ScriptedRewardedAgent& MakeAgent() {
        return GetEngine().CreateGameObject("Agent").AddComponent<ScriptedRewardedAgent>();
    }

    template <typename Feed>
    void Frame(Feed&& feed) {
        // Has to come before the feed, so that the fed events belong to the frame that Step runs.
        input.NewFrame();
        feed(input);
        Step();
    }
    void Frame() {
        Frame([](Engine::Input&) {});
    }
    void Press(Engine::Vector2 at = Centre) {
        Frame([&](Engine::Input& in) { in.FeedPointerDown(0, at); });
    }
    void Release(Engine::Vector2 at = Centre) {
        Frame([&](Engine::Input& in) { in.FeedPointerUp(0, at); });
    }
    // Takes two frames, one for the press and one for the release, as a press and release in one
    // frame would not show the held state.
    void Tap(Engine::Vector2 at = Centre) {
        Press(at);
        Release(at);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // The canvas system points at this object, so it must stay at the same address for the whole
    // test.
    Engine::Input input;
    Engine::GameObject* canvasObject = nullptr;
};

} // namespace Tovel::Testing
