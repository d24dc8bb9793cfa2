#pragma once

#include "engine/core/game_object.h"

#include <string_view>

namespace Tovel {

// Finding an object by name anywhere below another.
class TransformDeepChildExtension {
public:
    // Breadth first over the parent and all its descendants (the parent itself included): the
    // first object with that name, or none.
    static Engine::GameObject* FindDeepChild(Engine::GameObject& aParent, std::string_view aName);
    // Depth first over the descendants only, each child before its own descendants.
    static Engine::GameObject* FindDeeperChild(Engine::GameObject& aParent, std::string_view aName);
};

} // namespace Tovel
