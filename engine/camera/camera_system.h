#pragma once

#include "engine/core/engine_system.h"

#include <vector>

namespace Tovel::Engine {

class CameraBrain;
class VirtualCamera;

// Keeps the enabled virtual cameras and brains, and after routines and tweens works out every
// virtual camera's pose, then lets each brain film (on the unscaled clock, so the view moves on
// while the game is frozen).
class CameraSystem final : public IEngineSystem {
public:
    static CameraSystem& Of(Engine& engine);

    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);
    void Register(CameraBrain& brain);
    void Unregister(CameraBrain& brain);

    const std::vector<VirtualCamera*>& Cameras() const { return m_cameras; }
    // The enabled camera of highest priority, the most recent on a tie; null when none.
    VirtualCamera* BestCamera() const;

    void OnAfterRoutines(Engine& engine) override;
    // One update of every camera and brain.
    void Update(float deltaTime);

private:
    std::vector<VirtualCamera*> m_cameras;
    std::vector<CameraBrain*> m_brains;
};

} // namespace Tovel::Engine
