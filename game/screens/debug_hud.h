#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"

#include <string>

namespace Tovel {

// A plain heads-up display drawn straight into the frame's overlay: the frames per second in
// the bottom-left corner (the money is on the currency bar).
class DebugHud final : public Engine::Component {
public:
    // An object of its own that survives scene loads.
    static Engine::GameObject& Create(Engine::Engine& engine);

    float textSize = 26.0f;
    float margin = 16.0f;
    Engine::Color textColor = Engine::Color::White();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Frames per second, smoothed over about half a second of real time.
    float FramesPerSecond() const { return m_fps; }
    // The lines shown this frame.
    std::string Text() const;

private:
    float m_fps = 0.0f;
    Engine::Connection m_connection;
};

} // namespace Tovel
