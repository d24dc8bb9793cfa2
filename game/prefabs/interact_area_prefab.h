#pragma once

#include "engine/core/game_object.h"
#include "game/world/level_layout.h"

namespace Tovel::Prefabs {

// A floor pad on `object`: its zone (an InteractArea on a sphere trigger), a disc in the pad's
// colour while open and a grey one with a padlock while locked. The upgrade pad carries a
// wrench-like sign, the next-world pad an arch.
void BuildInteractArea(Engine::GameObject& object, const LayoutInteractArea& area);

// An interaction spot on `object`: its look (a chest, a wardrobe, a bolt or a character), its
// zone and its behaviour, which opens the interaction popup while the player stands there.
void BuildInteractSpot(Engine::GameObject& object, const LayoutInteractSpot& spot);

// The delivery truck on `object`: a body, a cab, wheels and crates on its bed that show the
// world's progress (a Truck), with a puff of smoke when the world is complete.
void BuildTruck(Engine::GameObject& object, const LayoutTruck& truck);

} // namespace Tovel::Prefabs
