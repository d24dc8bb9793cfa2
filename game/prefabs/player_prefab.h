#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

#include <filesystem>

namespace Tovel::Prefabs {

// The player's character as the main scene holds it.
Engine::Template PlayerTemplate(const std::filesystem::path& contentDir);

// The character component of a tree built from PlayerTemplate (what the game manager keeps as
// its player); null when the tree has none.
Engine::Component* PlayerCharacter(const Engine::GameObject& playerRoot);

} // namespace Tovel::Prefabs
