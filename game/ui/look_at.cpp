/*
 * Turns the object to its target each update. Start replaces the authored target with the main
 * camera if the search finds one; the search goes through the active scene before the persistent
 * one.
 */
#include "game/ui/look_at.h"

#include "engine/core/engine.h"

namespace Tovel::UI {

namespace {

// Depth first, the object before its children. An inactive or destroyed object ends the search
// below it, so a tagged camera under an inactive parent isn't found.
Engine::GameObject* FindTagged(Engine::GameObject& object) {
    if (object.IsDestroyed() || !object.IsActiveInHierarchy()) {
        return nullptr;
    }
    if (object.CompareTag(LookAt::MainCameraTag)) {
        return &object;
    }
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        if (Engine::GameObject* found = FindTagged(object.GetChild(i))) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Engine::GameObject* LookAt::FindMainCamera(Engine::Engine& engine) {
    for (Engine::Scene* scene : {&engine.GetActiveScene(), &engine.GetPersistentScene()}) {
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            if (Engine::GameObject* found = FindTagged(*root)) {
                return found;
            }
        }
    }
    return nullptr;
}

void LookAt::Start() {
    if (Engine::GameObject* camera = FindMainCamera(GetEngine())) {
        m_target = camera;
    }
}

void LookAt::Update() {
    if (const Engine::GameObject* target = m_target.Get()) {
        GetTransform().LookAt(target->GetTransform());
    }
}

} // namespace Tovel::UI
