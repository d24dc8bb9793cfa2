#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/particles/particle_system_component.h"

#include <vector>

namespace Tovel::UI {

// Recolours a set of particle effects: to a colour, or by moving their colours to a hue.
// The effects' settings are plain fields of their systems, read through the handles each time.
class FXColorChanger : public Engine::Component {
public:
    Engine::Color m_targetColor = Engine::Color::White();
    std::vector<Engine::Handle<Engine::ParticleSystemComponent>> m_fxList;

    // Plays effect `index` when it is in range.
    void Play(int index);
    void ShiftHue() { ShiftHue(m_targetColor); }
    // Every start colour and colour-over-lifetime colour takes the hue of `color`, keeping its
    // own saturation, value and alpha.
    void ShiftHue(Engine::Color color);
    // Every start colour takes the red, green and blue of `color`, keeping its alpha.
    void ChangeColor(Engine::Color color);
};

} // namespace Tovel::UI
