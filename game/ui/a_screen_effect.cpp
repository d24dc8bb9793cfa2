/*
 * Adds a full-screen pass to each frame built while it is enabled, provided its object carries the
 * main camera.
 */
#include "game/ui/a_screen_effect.h"

#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"

namespace Tovel::UI {

const Engine::ShaderMaterial* AScreenEffect::OnRenderImage() {
    SetParameters();
    return &material;
}

void AScreenEffect::OnEnable() {
    m_frameConnection =
        Engine::RenderSystem::Of(GetEngine())
            .onBuildFrame.Connect([this](Engine::RenderFrame& frame) { AddToFrame(frame); });
}

void AScreenEffect::OnDisable() {
    m_frameConnection.Disconnect();
}

void AScreenEffect::AddToFrame(Engine::RenderFrame& frame) {
    const Engine::CameraComponent* camera = GetComponent<Engine::CameraComponent>();
    // Checked at each frame, so a change of main camera takes effect at the next one built.
    if (camera == nullptr || camera != Engine::RenderSystem::Of(GetEngine()).MainCamera()) {
        return;
    }
    // Handed over before OnRenderImage, so that SetParameters can work from this frame's view.
    TakeFrameCamera(frame.camera);
    if (const Engine::ShaderMaterial* drawn = OnRenderImage()) {
        frame.postEffects.push_back({drawn->GetShader(), drawn->GetValues()});
    }
}

Engine::Vector2 AScreenEffect::ScreenSize() const {
    return Engine::CanvasSystem::Of(GetEngine()).GetScreenSize();
}

} // namespace Tovel::UI
