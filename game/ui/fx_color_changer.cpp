/*
 * Plays and recolours the listed particle effects by writing straight into their systems'
 * settings. ShiftHue takes just the hue from the target and rebuilds each colour through WithHue,
 * while ChangeColor replaces the whole colour except alpha. Empty handles are skipped.
 */
#include "game/ui/fx_color_changer.h"

namespace Tovel::UI {

namespace {

Engine::Color WithHue(Engine::Color c, float hue) {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    Engine::Color::RGBToHSV(c, h, s, v);
    // The old hue in h is discarded. A grey has saturation 0, so it stays grey whatever the hue.
    return Engine::Color::HSVToRGB(hue, s, v).WithAlpha(c.a);
}

} // namespace

void FXColorChanger::Play(int index) {
    // The negative test comes first, because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= m_fxList.size()) {
        return;
    }
    if (Engine::ParticleSystemComponent* fx = m_fxList[static_cast<std::size_t>(index)].Get()) {
        fx->Play();
    }
}

void FXColorChanger::ShiftHue(Engine::Color color) {
    float hue = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    Engine::Color::RGBToHSV(color, hue, s, v);
    for (const auto& handle : m_fxList) {
        Engine::ParticleSystemComponent* fx = handle.Get();
        if (fx == nullptr) {
            continue;
        }
        Engine::ParticleSystem& system = fx->GetParticleSystem();
        system.main.startColor = WithHue(system.main.startColor, hue);
        system.colorOverLifetime.start = WithHue(system.colorOverLifetime.start, hue);
        system.colorOverLifetime.end = WithHue(system.colorOverLifetime.end, hue);
    }
}

void FXColorChanger::ChangeColor(Engine::Color color) {
    for (const auto& handle : m_fxList) {
        if (Engine::ParticleSystemComponent* fx = handle.Get()) {
            // A reference, so the assignment below changes the system itself.
            Engine::Color& start = fx->GetParticleSystem().main.startColor;
            start = color.WithAlpha(start.a);
        }
    }
}

} // namespace Tovel::UI
