#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/particles/particle_system_component.h"

#include <vector>

namespace Tovel {

// The world's delivery truck: its load shows the world's bloom progress, and it puffs when the
// world is complete.
class Truck : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::GameObject>> m_fruitStack;
    Engine::Handle<Engine::ParticleSystemComponent> m_backPS;

    float FillAmount() const { return m_fillAmount; }
    // Shows the first floor(load count x fill) load objects.
    void SetFillAmount(float fillAmount);

    void Awake() override;
    void OnDestroy() override;

private:
    float m_fillAmount = 0.0f;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel
