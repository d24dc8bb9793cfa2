#pragma once

#include "engine/core/template.h"

#include <string>

namespace Tovel::Prefabs {

// The money offer of the world: a pile of bills in a ring the player walks into, with a coin
// that floats up above it when the offer opens. Pays the named currency of the registry.
Engine::Template MoneyOfferTemplate(std::string currency);

} // namespace Tovel::Prefabs
