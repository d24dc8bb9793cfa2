#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

#include <string>

namespace Tovel::Testing {

// A fresh engine with one root canvas on a 1000 x 500 screen at scale 1 and an input the test
// feeds frame by frame.
class CanvasFixture : public EngineFixture {
protected:
    CanvasFixture() {
        input.FeedScreenSize({1000.0f, 500.0f});
        system().SetInput(&input);
        canvasObject = &GetEngine().CreateGameObject("Canvas");
        canvas = &canvasObject->AddComponent<Engine::Canvas>();
        system().UpdateCanvases();
    }
    ~CanvasFixture() override { system().SetInput(nullptr); }

    Engine::CanvasSystem& system() { return Engine::CanvasSystem::Of(GetEngine()); }

    // An element under the parent (the canvas by default) at the given anchors, size and place.
    Engine::RectTransform& Element(std::string name, Engine::GameObject* parent = nullptr,
                                   Engine::Vector2 anchorMin = {0.5f, 0.5f},
                                   Engine::Vector2 anchorMax = {0.5f, 0.5f},
                                   Engine::Vector2 size = {100.0f, 100.0f},
                                   Engine::Vector2 position = {}) {
        Engine::GameObject& o = (parent != nullptr ? parent : canvasObject)->CreateChild(name);
        auto& rect = o.AddComponent<Engine::RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // One frame with the feeds the callback makes.
    template <typename Feed>
    void Frame(Feed&& feed) {
        input.NewFrame();
        feed(input);
        Step();
    }
    void Frame() {
        Frame([](Engine::Input&) {});
    }
    void Tap(Engine::Vector2 at) {
        Frame([&](Engine::Input& in) { in.FeedPointerDown(0, at); });
        Frame([&](Engine::Input& in) { in.FeedPointerUp(0, at); });
    }

    Engine::Input input;
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
};

} // namespace Tovel::Testing
