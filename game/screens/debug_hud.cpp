#include "game/screens/debug_hud.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "game/app/application_manager.h"
#include "game/data/game_datas.h"
#include "game/economy/money_top_canvas.h"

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
    Engine::DontDestroyOnLoad(object);
    return object;
}

void DebugHud::Update() {
    const float dt = GetTime().GetUnscaledDeltaTime();
    if (dt > 0.0f) {
        const float instant = 1.0f / dt;
        m_fps = m_fps == 0.0f ? instant : m_fps + (instant - m_fps) * std::fmin(1.0f, dt * 2.0f);
    }
}

void DebugHud::OnEnable() {
    m_connection =
        Engine::RenderSystem::Of(GetEngine()).onBuildFrame.Connect([this](Engine::RenderFrame& f) {
            const Engine::Vector2 screen = Engine::RenderSystem::Of(GetEngine()).ScreenSize();
            // The currency bar holds the top-left corner once it is in.
            const float y =
                MoneyTopCanvas::Instance() != nullptr ? margin : screen.y - margin - textSize;
            f.AddOverlay(Engine::OverlayText{
                {margin, y}, textSize, textColor, Text(), Engine::TextAlignment::Left});
        });
}

void DebugHud::OnDisable() {
    m_connection.Disconnect();
}

std::string DebugHud::Text() const {
    std::string text;
    // The currency bar shows the money once there is one.
    if (ApplicationManager::isInitialized() && GameDatas::IsInitialized() &&
        MoneyTopCanvas::Instance() == nullptr) {
        for (const auto& [name, amount] : ApplicationManager::datas().currencyDictionary()) {
            text += name;
            text += ": ";
            AppendNumber(text, amount);
            text += '\n';
        }
    }
    AppendNumber(text, static_cast<std::uint64_t>(std::lround(m_fps)));
    text += " FPS";
    return text;
}

} // namespace Tovel
