#pragma once

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/easing.h"
#include "engine/tween/tween.h"

#include <optional>
#include <vector>

namespace Tovel {

enum class ShakePreset { Light = 0, Subtle = 1, Hard = 2, Explosion = 3 };

// Shakes whichever virtual camera the brain shows, through that camera's noise: a camera
// without noise is given one with the helper's profile when it is first shown.
class ScreenShakeHelper final : public Engine::Component {
public:
    struct ShakeCamera {
        Engine::Handle<Engine::GameObject> camera;
        Engine::Handle<Engine::CameraNoise> noise;
    };
    struct PresetValues {
        float gain = 1.0f;
        float duration = 1.0f;
        // None: held, then cut.
        std::optional<Engine::Ease> ease;
        float frequency = 1.0f;
    };

    Engine::CameraNoiseProfile m_noiseProfile;
    float m_masterGain = 1.0f;
    Engine::Handle<Engine::CameraBrain> m_brain;
    std::vector<ShakeCamera> m_cameraSetupList;

    void Shake(float gain, float duration, float frequency);
    void Shake(float gain, float duration, Engine::Ease ease, float frequency);
    void Shake(ShakePreset preset);
    void Shake(ShakePreset preset, float overrideGain);
    static PresetValues ReadPreset(ShakePreset preset);
    void CancelShake();

    // The noise a shake changes now (null before a camera is shown).
    Engine::CameraNoise* currentNoise() const { return m_noise.Get(); }

    void Start() override;

private:
    void OnCameraActivated(Engine::VirtualCamera* camera);
    // False when a stronger shake is running.
    bool Accepts(float total) const;
    Engine::Routine HoldCR(float total, float duration, float frequency);

    Engine::Handle<Engine::CameraNoise> m_noise;
    Engine::RoutineHandle m_routine;
    Engine::Tween m_tween;
    Engine::Connection m_activated;
};

} // namespace Tovel
