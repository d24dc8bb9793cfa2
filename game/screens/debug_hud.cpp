/*
 * Draws a smoothed frame rate over the game. Update feeds the running average each frame, and a
 * handler connected to the renderer's frame-building event while the component is enabled turns it
 * into overlay text.
 */
#include "game/screens/debug_hud.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

#include <charconv>
#include <cmath>

namespace Tovel {
namespace {

void AppendNumber(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

} // namespace

Engine::GameObject& DebugHud::Create(Engine::Engine& engine) {
    Engine::GameObject& object = engine.CreateGameObject("DebugHud");
    object.AddComponent<DebugHud>();
    Engine::KeepAcrossScenes(object);
    return object;
}

void DebugHud::Update() {
    const float dt = GetTime().GetUnscaledDeltaTime();
    if (dt > 0.0f) {
        const float instant = 1.0f / dt;
        // Zero means no sample yet, so the first one is taken whole. After that a frame moves the
        // average by twice its duration, capped at 1: from 60, a frame of 0.02 s (50 FPS) gives 60
        // - 10 * 0.04 = 59.6.
        m_fps = m_fps == 0.0f ? instant : m_fps + (instant - m_fps) * std::fmin(1.0f, dt * 2.0f);
    }
}

void DebugHud::OnEnable() {
    m_connection =
        Engine::RenderSystem::Of(GetEngine()).onBuildFrame.Connect([this](Engine::RenderFrame& f) {
            // Bottom-left: the top of the screen belongs to the currency bar.
            f.AddOverlay(Engine::OverlayText{
                {margin, margin}, textSize, textColor, Text(), Engine::TextAlignment::Left});
        });
}

void DebugHud::OnDisable() {
    m_connection.Disconnect();
}

std::string DebugHud::Text() const {
    std::string text;
    AppendNumber(text, static_cast<std::uint64_t>(std::lround(m_fps)));
    text += " FPS";
    return text;
}

} // namespace Tovel
