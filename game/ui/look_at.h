#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Tovel::UI {

// Keeps the object facing a target: the main camera (the first active object tagged
// "MainCamera") when there is one at start, else the authored target.
class LookAt final : public Engine::Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    Engine::Handle<Engine::GameObject> m_target;

    // The first active object tagged "MainCamera" in the loaded scenes, or null.
    static Engine::GameObject* FindMainCamera(Engine::Engine& engine);

    void Start() override;
    void Update() override;
};

} // namespace Tovel::UI
