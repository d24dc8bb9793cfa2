#pragma once

#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace Tovel::Prefabs {

// Under the main interface canvas (sorting order 0): the displays over the world.
inline constexpr int WorldDisplaysSortingOrder = -10;

// Makes `root` a canvas of the pooled displays that hang over world spots: the task spots'
// indicators, the trading posts' accepted-goods panels, the price bubbles and the world-travel
// spots' bubbles.
void BuildWorldDisplayPools(Engine::GameObject& root);

// A price bubble: the currency's icon on a round plate with its amount beside it.
Engine::Template CurrencyBubbleTemplate();
// A world-travel spot's price bubble.
Engine::Template BuyAllDisplayTemplate();
// A task spot's indicator: the reward bubbles' row over a progress bar with its percentage.
Engine::Template TaskDisplayTemplate();
// A trading post's panel: one row per trade, the good taken then what it pays.
Engine::Template TradeConditionDisplayTemplate();

} // namespace Tovel::Prefabs
