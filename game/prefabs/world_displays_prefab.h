#pragma once

#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace Tovel::Prefabs {

// The pooled displays that hang over world spots, under the interface `canvas`: the task
// spots' indicators, the trading posts' accepted-goods panels and the price bubbles.
void BuildWorldDisplayPools(Engine::GameObject& canvas);

// A price bubble: the currency's icon on a round plate with its amount beside it.
Engine::Template CurrencyBubbleTemplate();
// A task spot's indicator: the reward bubbles' row over a progress bar with its percentage.
Engine::Template TaskDisplayTemplate();
// A trading post's panel: one row per trade, the good taken then what it pays.
Engine::Template TradeConditionDisplayTemplate();

} // namespace Tovel::Prefabs
