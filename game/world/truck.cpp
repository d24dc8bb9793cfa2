/*
 * Turns the level's completion ratio into a number of active load objects and plays the back
 * particles when the world is complete, through connections held from Awake to OnDestroy.
 */
#include "game/world/truck.h"

#include "engine/math/maths.h"
#include "game/world/level.h"

#include <cmath>

namespace Tovel {

void Truck::Awake() {
    m_connections +=
        Level::onCompletionChange.Connect([this](float ratio) { SetFillAmount(ratio); });
    m_connections += Level::onWorldComplete.Connect([this] {
        if (Engine::ParticleSystemComponent* particles = m_backPS.Get()) {
            particles->Play();
        }
    });
}

void Truck::OnDestroy() {
    m_connections.Clear();
}

void Truck::SetFillAmount(float fillAmount) {
    m_fillAmount = fillAmount;
    // Rounding down shows a load object only once its full share is reached: 5 objects at 0.59
    // give 2.95, so 2 are shown.
    const float shown =
        std::floor(static_cast<float>(m_fruitStack.size()) * Engine::Maths::Clamp01(fillAmount));
    // Converting NaN to an integer is undefined behaviour, so it counts as zero.
    const auto count = static_cast<std::size_t>(std::isnan(shown) ? 0.0f : shown);
    for (std::size_t i = 0; i < m_fruitStack.size(); ++i) {
        if (Engine::GameObject* load = m_fruitStack[i].Get()) {
            load->SetActive(i < count);
        }
    }
}

} // namespace Tovel
