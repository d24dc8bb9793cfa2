#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

#include <optional>
#include <vector>

namespace Tovel {

class Plant;

// A player that plays by itself (--autoplay): it steers the on-screen joystick through the
// input system, exactly as a script would. It walks to the nearest plant it can water within
// the hose's reach, holds still while the jet waters it, and goes back to the refill zone when
// the reserve runs dry, staying there until it is full again. Bloomed plants are watered again
// for bonus blooms once their rest is over. A plant it cannot get to in a while is left alone
// for some seconds.
class AutoplayBot : public Engine::Component {
public:
    // The direction given to the joystick this frame; none while it is released.
    std::optional<Engine::Vector2> steering() const { return m_steering; }
    Plant* target() const;

    void Update() override;
    void OnDisable() override;

private:
    struct Skipped {
        Engine::Handle<Plant> plant;
        double until = 0.0;
    };

    Plant* ChooseTarget(Engine::Vector3 playerPosition, float reach) const;
    bool IsSkipped(const Plant& plant) const;
    void Steer(std::optional<Engine::Vector2> direction);

    Engine::Handle<Plant> m_target;
    bool m_refilling = false;
    double m_targetSince = 0.0;
    float m_bestDistance = 0.0f;
    std::vector<Skipped> m_skipped;
    std::optional<Engine::Vector2> m_steering;
};

} // namespace Tovel
