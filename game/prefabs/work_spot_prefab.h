#pragma once

#include "engine/core/game_object.h"
#include "game/world/level_layout.h"

namespace Tovel::Prefabs {

// A task spot on `object`: a ground pad over its zone (a TaskBehaviour on a sphere trigger), a
// crate in the colour of the currency it pays that pops when the spot is ready again, and the
// work point in front of the crate. False, with an error, when the layout names an unknown
// currency (nothing is built then). Needs the asset registry.
bool BuildTaskSpot(Engine::GameObject& object, const LayoutTaskSpot& spot);

// A trading post on `object`: its ground pad and zone (a TradeBehaviour on a sphere trigger),
// the wider display zone, the stall with the colours of what it takes and pays, the trader and
// the anchor of its displays. Unknown trades are left out with an error; false when none is
// left (nothing is built then). Needs the asset registry.
bool BuildTradingPost(Engine::GameObject& object, const LayoutTradingPost& post);

// The scene's named effects on `object`: "TaskDone", the burst of a finished task.
void BuildFxSpawner(Engine::GameObject& object);

} // namespace Tovel::Prefabs
