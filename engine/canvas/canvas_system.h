#pragma once

#include "engine/canvas/event_system.h"
#include "engine/canvas/font.h"
#include "engine/canvas/graphic.h"
#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/input/input.h"
#include "engine/math/vector.h"
#include "engine/render/render_frame.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Tovel::Engine {

class Canvas;
class Engine;

// The interface canvases' system: lays them out, routes the pointers to their elements, and
// draws them into the overlay.
//
// Each frame:
//   OnInput          the back action (Escape or the gamepad's B) raises onBackAction; each
//                    touch is raycast against the canvases (topmost first) and its events go out
//                    in this order: enter/exit, down; while held and moving: enter/exit, begin
//                    drag (past the drag threshold), drag; at release: up, click (only when
//                    released over the click handler that got the press, and not after a drag
//                    went to another handler), end drag, exit. A canceled touch gets up and
//                    exit, no click.
//   OnAfterRoutines  UpdateCanvases: screen size and scale, layouts marked dirty rebuilt,
//                    rectangles synced into the Transforms, onDimensionsChanged raised.
//   BuildOverlay     called by the program after the frame: updates again (late updates may
//                    have moved things) and emits the canvases, lowest sort order first; from
//                    the last opaque plain image over the whole screen on, and then marks the
//                    frame's world as covered (an image of one colour is then the camera's
//                    clear colour instead of a quad).
//
// Touches come from the Input given with SetInput (without one, no pointer events); it must
// outlive the engine or be taken back with SetInput(nullptr).
class CanvasSystem final : public IEngineSystem {
public:
    // The engine's canvas system, added on first use.
    static CanvasSystem& Of(Engine& engine);
    ~CanvasSystem() override;

    void SetInput(const Input* input) { m_input = input; }
    // Screen size used without an input (headless tools); the input's size wins otherwise.
    void SetScreenSize(Vector2 size) { m_screenSize = size; }
    Vector2 GetScreenSize() const;
    // Text measures (null: the built-in headless metrics). Must outlive its use.
    void SetFontMetrics(const IFontMetrics* metrics);
    const IFontMetrics& GetFontMetrics() const;
    // Counts the SetFontMetrics calls of every system, so a text measured with metrics given
    // before knows to measure again.
    static std::uint64_t MetricsSerial() { return s_metricsSerial; }
    // Screen pixels a pointer moves before a drag begins.
    float GetDragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

    Event<> onBackAction;

    void OnInput(Engine& engine) override;
    void OnAfterRoutines(Engine& engine) override;

    void UpdateCanvases();
    void BuildOverlay(RenderFrame& frame);
    // The topmost raycast target under the screen point, or null.
    GameObject* Raycast(Vector2 screenPoint);

    // Called by canvases as they are enabled and disabled; returns the enable serial.
    std::uint64_t Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    struct Item {
        Graphic* graphic = nullptr;
        GraphicDrawState state;
        bool blocksRaycasts = true;
        bool drawn = true;
    };
    struct PointerState {
        PointerEventData data;
    };

    std::vector<Canvas*> SortedRoots();
    void Collect(GameObject& object, OverlayClip clip, float alpha, bool blocks,
                 std::vector<Item>& out);
    void CollectAll(std::vector<Item>& out);
    // An opaque plain colour image over the whole screen (a full-screen panel's background).
    bool CoversScreen(const Item& item) const;
    // The colour a covering image paints everywhere, when it is one colour without effects.
    static std::optional<Color> FlatColor(const Item& item);
    void RefreshTree(GameObject& object, const Canvas& canvas, const Rect& parentRect);
    void ProcessTouch(const Touch& touch);
    void ProcessDrag(PointerEventData& data);
    void Release(PointerEventData& data, bool canceled);
    static void HandleEnterExit(PointerEventData& data, GameObject* target);

    // The system Of found last, with its engine: followers and flying icons ask for it many
    // times a frame. A system forgets itself when it dies, with its engine.
    static inline CanvasSystem* s_found = nullptr;
    static inline std::uint64_t s_metricsSerial = 0;
    const Engine* m_engine = nullptr;
    const Input* m_input = nullptr;
    const IFontMetrics* m_metrics = nullptr;
    Vector2 m_screenSize{1280.0f, 720.0f};
    float m_dragThreshold = 10.0f;
    std::vector<Handle<Canvas>> m_canvases;
    std::uint64_t m_lastSerial = 0;
    std::map<int, PointerState> m_pointers;
    std::vector<Item> m_items;
};

} // namespace Tovel::Engine
