#pragma once

#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace Tovel::Prefabs {

// The world's pooled pieces under `parent`: the 3D currency pieces that drop on the ground and
// jump between characters and posts, and the task spots' indicators and the icons flying to the
// top bar under the interface `canvas`.
void BuildWorldPools(Engine::GameObject& parent, Engine::GameObject& canvas);

// A task spot's indicator: the reward bubbles' row over a progress bar with its percentage.
Engine::Template TaskDisplayTemplate();

} // namespace Tovel::Prefabs
