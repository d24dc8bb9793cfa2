#pragma once

#include "engine/core/transform.h"

#include <string>

namespace Tovel {

struct CurrencyAsset;

// The look of a 3D currency piece: the currency's piece model (a coin, a gem, a good) at scale 1,
// facing the main camera when the currency does not use its stack model or that model is a flat
// item, else upright in the stack model's own pose. Returns the currency's asset
// (null for a name the registry does not know, which looks flat) for whatever draws the piece.
const CurrencyAsset* ApplyCurrencyPieceLook(Engine::Transform& piece,
                                            const std::string& currencyType);

} // namespace Tovel
