#pragma once

#include "engine/core/game_object.h"
#include "game/world/level_layout.h"

#include <vector>

namespace Tovel::Prefabs {

inline constexpr int CharacterLayer = 9;

// One worker of the layout on `object`, tied to its task spot.
void BuildWorker(Engine::GameObject& object, const LayoutWorker& worker, TaskBehaviour& task);

// The layout's workers as children of `parent`, each tied to the TaskBehaviour of its task spot
// among `taskSpots` (the level's "Tasks" object, its children in layout order). A worker whose
// spot was left out is left out too, with an error.
void BuildWorkers(Engine::GameObject& parent, const std::vector<LayoutWorker>& workers,
                  const Engine::GameObject& taskSpots);

} // namespace Tovel::Prefabs
