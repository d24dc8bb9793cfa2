#pragma once

#include "engine/core/template.h"

namespace Tovel {
struct CurrencyAsset;
}

namespace Tovel::Prefabs {

// One item of a currency's carried pile, by the asset's stackTemplate: a crate in the
// currency's colour ("crate_*" and unknown names) or a coin; with stackTemplateIs2DItem a flat
// card in the colour of the currency's sprite. The root carries a CurrencyModel. The asset must
// outlive the template (the registry owns it for the run).
Engine::Template CurrencyModelTemplate(const CurrencyAsset& currency);

} // namespace Tovel::Prefabs
