#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace Tovel::UI {

// An endless spin from start: a full turn about each selected local axis every m_rotationTime.
class RotateAnim : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> m_rotateTFM;
    Engine::Vector3 m_rotateEuler;
    float m_rotationTime = 1.0f;
    bool m_xAxis = false;
    bool m_yAxis = false;
    bool m_zAxis = false;

    void Start() override;
    void OnDestroy() override;
};

} // namespace Tovel::UI
