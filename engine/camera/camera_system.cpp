/*
 * Holds non-owning lists of cameras and brains, which add and remove themselves as they are
 * enabled and disabled. An update first settles the camera poses, then runs the brains that read
 * them.
 */
#include "engine/camera/camera_system.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"

#include <algorithm>

namespace Tovel::Engine {

CameraSystem& CameraSystem::Of(Engine& engine) {
    if (CameraSystem* system = engine.GetSystem<CameraSystem>()) {
        return *system;
    }
    return engine.AddSystem<CameraSystem>();
}

void CameraSystem::Register(VirtualCamera& camera) {
    // Registering twice must not add a second entry, or a brain would advance its blend twice per
    // update.
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end()) {
        m_cameras.push_back(&camera);
    }
}

void CameraSystem::Unregister(VirtualCamera& camera) {
    std::erase(m_cameras, &camera);
}

void CameraSystem::Register(CameraBrain& brain) {
    if (std::find(m_brains.begin(), m_brains.end(), &brain) == m_brains.end()) {
        m_brains.push_back(&brain);
    }
}

void CameraSystem::Unregister(CameraBrain& brain) {
    std::erase(m_brains, &brain);
}

VirtualCamera* CameraSystem::BestCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : m_cameras) {
        // Priorities 10 and 10 with recencies 3 and 7 pick the second camera, whatever the list
        // order.
        if (best == nullptr || camera->GetPriority() > best->GetPriority() ||
            (camera->GetPriority() == best->GetPriority() && camera->Recency() > best->Recency())) {
            best = camera;
        }
    }
    return best;
}

void CameraSystem::OnAfterRoutines(Engine& engine) {
    Update(engine.GetTime().GetUnscaledDeltaTime());
}

void CameraSystem::Update(float deltaTime) {
    for (VirtualCamera* camera : m_cameras) {
        camera->UpdateState(deltaTime);
    }
    // A brain's update may raise events whose listeners enable or disable cameras or brains.
    const std::vector<CameraBrain*> brains = m_brains;
    for (CameraBrain* brain : brains) {
        // The copy may hold a brain that a listener has just unregistered, so it is looked up
        // before use. One registered meanwhile waits for the next update.
        if (std::find(m_brains.begin(), m_brains.end(), brain) != m_brains.end()) {
            brain->UpdateBrain(deltaTime);
        }
    }
}

} // namespace Tovel::Engine
