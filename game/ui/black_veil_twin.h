#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <string>

namespace Tovel::UI {

// The black-veil twin of a copier's object: among everything below the root of its hierarchy
// (inactive objects included), the first T on an object named "BV_" + the copier's object name.
// None: the error is logged and null returned, so the caller keeps its old target.
template <typename T>
T* FindBlackVeilTwin(const Engine::Component& copier) {
    const Engine::GameObject* root = &copier.GetGameObject();
    while (root->GetParent() != nullptr) {
        root = root->GetParent();
    }
    const std::string name = "BV_" + copier.GetGameObject().GetName();
    for (T* candidate : root->FindAllInChildren<T>(true)) {
        if (candidate->GetGameObject().GetName() == name) {
            return candidate;
        }
    }
    Engine::Log::Error("gameobject : " + name + " Not Found or inactive");
    return nullptr;
}

// The copiers' two-ends check: logs which end is missing, then the enclosing object.
inline bool CopierEndsPresent(const Engine::Component& copier, bool hasTarget, bool hasSource,
                              const char* targetField, const char* sourceField) {
    if (hasTarget && hasSource) {
        return true;
    }
    const std::string& name = copier.GetGameObject().GetName();
    Engine::Log::Error(std::string(hasTarget ? sourceField : targetField) + name);
    const Engine::GameObject* parent = copier.GetGameObject().GetParent();
    Engine::Log::Error("Parent is " + (parent != nullptr ? parent->GetName() : std::string()));
    return false;
}

} // namespace Tovel::UI
