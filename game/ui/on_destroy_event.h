#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

#include <functional>

namespace Tovel::UI {

// Tells its listener when its object is destroyed.
class OnDestroyEvent : public Engine::Component {
public:
    std::function<void(Engine::GameObject&)> onDestroy;

    void OnDestroy() override {
        if (onDestroy) {
            onDestroy(GetGameObject());
        }
    }
};

} // namespace Tovel::UI
