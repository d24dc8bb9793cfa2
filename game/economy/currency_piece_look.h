#pragma once

#include "engine/core/transform.h"

#include <string>

namespace Tovel {

struct CurrencyAsset;

// The look of a 3D currency piece: a flat picture facing the main camera at scale 1 when the
// currency does not use its stack model or that model is a flat item, else the stack model's
// own pose, tinted in the currency's colour when the piece has a mesh. Returns the currency's asset
// (null for a name the registry does not know, which looks flat) for whatever draws the piece.
const CurrencyAsset* ApplyCurrencyPieceLook(Engine::Transform& piece,
                                            const std::string& currencyType);

} // namespace Tovel
