#pragma once

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/render/render_ids.h"

namespace Tovel {
struct CurrencyAsset;
}

namespace Tovel::Prefabs {

// One item of a currency's carried pile, by the asset's stackTemplate: a gold coin lying flat
// ("coin_*"), a cut gem ("*gem*"), else a crate heaped with the good (corn, tomato and pumpkin
// by the currency's name, other goods as balls in the currency's colour). The root carries a
// CurrencyModel. The asset must outlive the template (the registry owns it for the run).
Engine::Template CurrencyModelTemplate(const CurrencyAsset& currency);

// The mesh of one item of the currency's carried pile (what CurrencyModelTemplate shows).
Engine::MeshId CurrencyStackMesh(Engine::Engine& engine, const CurrencyAsset& currency);

// The mesh of one flying or dropped piece of the currency, centred on its origin: a coin standing
// to face the view along z, a gem, or one good; shared by every piece of that currency.
Engine::MeshId CurrencyPieceMesh(Engine::Engine& engine, const CurrencyAsset& currency);

// The piece of a currency the registry does not know: a plain white ball.
Engine::MeshId PlainPieceMesh(Engine::Engine& engine);

} // namespace Tovel::Prefabs
