/*
 * Shakes the view by driving the amplitude and frequency of the shown camera's noise. The brain's
 * activation event selects the noise in m_noise, which the shake methods then change. A shake is
 * either held by a routine and cut, or faded to zero by a tween; both kinds first pass Accepts and
 * then CancelShake, so a new shake replaces the old one.
 */
#include "game/camera/screen_shake_helper.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"

#include <algorithm>

namespace Tovel {

void ScreenShakeHelper::Start() {
    if (!m_brain) {
        m_brain = GetEngine().FindFirst<Engine::CameraBrain>();
    }
    if (Engine::CameraBrain* brain = m_brain.Get()) {
        m_activated = brain->onCameraActivated.Connect(
            [this](Engine::VirtualCamera* incoming, Engine::VirtualCamera*) {
                OnCameraActivated(incoming);
            });
        // The brain may have a camera active before this connection is made, and no event would
        // report it, so it is taken up by hand.
        OnCameraActivated(brain->ActiveCamera());
    }
}

void ScreenShakeHelper::OnCameraActivated(Engine::VirtualCamera* camera) {
    // A destroyed camera's record reads as empty: it goes, as its destruction would take it.
    std::erase_if(m_cameraSetupList, [](const ShakeCamera& s) { return !s.camera || !s.noise; });
    if (camera == nullptr) {
        return;
    }
    Engine::GameObject& object = camera->GetGameObject();
    const auto known =
        std::find_if(m_cameraSetupList.begin(), m_cameraSetupList.end(),
                     [&](const ShakeCamera& s) { return s.camera.Get() == &object; });
    if (known != m_cameraSetupList.end()) {
        // A camera seen before reuses its recorded noise, so the list holds one record per camera.
        m_noise = known->noise;
        return;
    }
    Engine::CameraNoise* noise = object.GetComponent<Engine::CameraNoise>();
    if (noise == nullptr) {
        noise = &object.AddComponent<Engine::CameraNoise>();
        // Only a noise added here gets the helper's profile; one already on the camera keeps its
        // own.
        noise->profile = m_noiseProfile;
    }
    m_cameraSetupList.push_back(
        {Engine::Handle<Engine::GameObject>(object), Engine::Handle<Engine::CameraNoise>(*noise)});
    m_noise = *noise;
}

bool ScreenShakeHelper::Accepts(float total) const {
    const Engine::CameraNoise* noise = m_noise.Get();
    // Compares with the amplitude at this moment, so a fading shake is easier to replace as it
    // weakens. Halfway through a Hard shake at master gain 1 the amplitude is 1.5, and a Light one
    // of 0.5 is refused. An equal total is accepted.
    return noise != nullptr && !(total < noise->amplitudeGain);
}

void ScreenShakeHelper::Shake(float gain, float duration, float frequency) {
    const float total = m_masterGain * gain;
    if (!Accepts(total)) {
        return;
    }
    // Must come after Accepts, since cancelling zeroes the amplitude it compares with, and before
    // the new routine, since the old one would otherwise wake and cut the new shake short.
    CancelShake();
    m_routine = StartRoutine(HoldCR(total, duration, frequency));
}

Engine::Routine ScreenShakeHelper::HoldCR(float total, float duration, float frequency) {
    if (Engine::CameraNoise* noise = m_noise.Get()) {
        noise->amplitudeGain = total;
        noise->frequencyGain = frequency;
    }
    co_await Engine::Wait{duration};
    if (Engine::CameraNoise* noise = m_noise.Get()) {
        noise->amplitudeGain = 0.0f;
        noise->frequencyGain = 1.0f;
    }
}

void ScreenShakeHelper::Shake(float gain, float duration, Engine::Ease ease, float frequency) {
    const float total = m_masterGain * gain;
    if (!Accepts(total)) {
        return;
    }
    CancelShake();
    // Not null here: Accepts has already refused a missing noise, and CancelShake leaves m_noise
    // as it was.
    Engine::CameraNoise* noise = m_noise.Get();
    noise->frequencyGain = frequency;
    // The tween's callbacks hold this noise rather than reading m_noise, so a camera change midway
    // does not redirect the fade to another camera.
    const Engine::Handle<Engine::CameraNoise> handle(*noise);
    m_tween = Engine::TweenSystem::Of(GetEngine())
                  .FromTo(
                      [handle](float amplitude) {
                          if (Engine::CameraNoise* n = handle.Get()) {
                              n->amplitudeGain = amplitude;
                          }
                      },
                      total, 0.0f, duration)
                  .Easing(ease)
                  .BindTo(*noise)
                  .OnComplete([handle] {
                      if (Engine::CameraNoise* n = handle.Get()) {
                          n->frequencyGain = 1.0f;
                      }
                  });
}

ScreenShakeHelper::PresetValues ScreenShakeHelper::ReadPreset(ShakePreset preset) {
    switch (preset) {
    case ShakePreset::Light:
        return {0.5f, 0.5f, Engine::Ease::InSine, 1.0f};
    case ShakePreset::Subtle:
        return {1.0f, 0.2f, std::nullopt, 3.0f};
    case ShakePreset::Hard:
        return {3.0f, 0.5f, Engine::Ease::InOutSine, 3.0f};
    case ShakePreset::Explosion:
        return {5.0f, 2.0f, Engine::Ease::OutSine, 0.05f};
    }
    // A value outside the enum gets the struct's defaults: gain 1 held for one second at frequency
    // 1.
    return {};
}

void ScreenShakeHelper::Shake(ShakePreset preset) {
    Shake(preset, ReadPreset(preset).gain);
}

void ScreenShakeHelper::Shake(ShakePreset preset, float overrideGain) {
    // The override replaces only the preset's gain, and the master gain still multiplies it: Hard
    // with an override of 2 and a master gain of 0.5 peaks at 1.
    const PresetValues values = ReadPreset(preset);
    if (values.ease) {
        Shake(overrideGain, values.duration, *values.ease, values.frequency);
    } else {
        Shake(overrideGain, values.duration, values.frequency);
    }
}

void ScreenShakeHelper::CancelShake() {
    StopRoutine(m_routine);
    m_tween.Pause();
    if (Engine::CameraNoise* noise = m_noise.Get()) {
        noise->amplitudeGain = 0.0f;
        noise->frequencyGain = 1.0f;
    }
}

} // namespace Tovel
