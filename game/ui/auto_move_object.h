#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

#include <vector>

namespace Tovel::UI {

// Moves an object's local position from m_localPoses[0] to m_localPoses[1] (and back with
// m_Yoyo) over and over, on real time so it runs while the game is frozen: the first move
// after m_delay, each later one after m_pause. Needs two poses; with fewer it does nothing.
class AutoMoveObject final : public Engine::Component {
public:
    float m_delay = 0.0f;
    float m_pause = 0.0f;
    float m_duration = 0.5f;
    Engine::Ease m_ease = Engine::Ease::Linear;
    Engine::Handle<Engine::GameObject> m_target;
    std::vector<Engine::Vector3> m_localPoses;
    bool m_Yoyo = true;
    float m_currentPause = 0.0f;

    // Drops the running move, puts the target on the first pose and starts the next move.
    void StartTween();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Tween m_tween;
};

} // namespace Tovel::UI
