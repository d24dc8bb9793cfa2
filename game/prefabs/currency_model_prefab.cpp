/*
 * Chooses and builds the meshes that show a currency, either as a single piece or as an item of a
 * pile. KindOf sorts the currency into coin, gem or good, and the two mesh functions build the
 * matching model inside a callback given to LowPoly::Shared, under a key made by Key.
 * CurrencyModelTemplate puts the pile mesh on an object together with its CurrencyModel and a
 * contact shadow.
 */
#include "game/prefabs/currency_model_prefab.h"

#include "engine/core/game_object.h"
#include "engine/render/contact_shadow_component.h"
#include "engine/render/primitives.h"
#include "game/data/currency_asset.h"
#include "game/economy/currency_model.h"
#include "game/prefabs/low_poly_models.h"

#include <string>
#include <string_view>

namespace Tovel::Prefabs {

namespace {

// A pile steps by 0.3 per item, so an item stays a little lower than that.
constexpr Engine::Vector3 kCrateSize{0.42f, 0.28f, 0.32f};
constexpr float kCoinDiameter = 0.36f;
constexpr float kGemSize = 0.3f;
constexpr float kPieceSize = 0.34f;

enum class ItemKind { Coin, Gem, Good };

// Decides by the template's name, with case mattering. "gem" counts anywhere and is tested first,
// "coin" just at the start: "coin_gem" is a gem, "coin_pile" a coin and "old_coin" a good.
ItemKind KindOf(const CurrencyAsset& currency) {
    const std::string_view name = currency.stackTemplate;
    if (name.find("gem") != std::string_view::npos) {
        return ItemKind::Gem;
    }
    return name.starts_with("coin") ? ItemKind::Coin : ItemKind::Good;
}

// Moves the mesh so its bounds are centred on the origin.
Engine::Mesh Centred(Engine::Mesh mesh) {
    // front() below needs at least one vertex.
    if (mesh.vertices.empty()) {
        return mesh;
    }
    // Starts from a real vertex; starting from zero would pull the origin into the bounds. With x
    // from 1 to 3 the centre is 2, and the result runs from -1 to 1.
    Engine::Vector3 low = mesh.vertices.front(), high = low;
    for (const Engine::Vector3& v : mesh.vertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    const Engine::Vector3 centre = (low + high) * 0.5f;
    for (Engine::Vector3& v : mesh.vertices) {
        v -= centre;
    }
    return mesh;
}

// The use comes first so that a currency's piece and its pile item get different keys; they are
// different meshes.
std::string Key(std::string_view use, const CurrencyAsset& currency) {
    return std::string(use) + " " + currency.name + " " + currency.stackTemplate;
}

} // namespace

Engine::MeshId CurrencyPieceMesh(Engine::Engine& engine, const CurrencyAsset& currency) {
    return LowPoly::Shared(engine, Key("piece", currency), [&currency] {
        switch (KindOf(currency)) {
        case ItemKind::Coin: {
            // The pile's coin, turned a quarter about x to stand on its edge.
            Engine::Mesh standing;
            Engine::Primitives::Append(
                standing, LowPoly::Coin(kCoinDiameter),
                Engine::Matrix4::Rotate(Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f)));
            return standing;
        }
        case ItemKind::Gem:
            return Centred(LowPoly::Gem(kGemSize, currency.currencyColor));
        // Goods leave the switch, so the return after it also ends the lambda for a value outside
        // the enum.
        case ItemKind::Good:
            break;
        }
        return Centred(LowPoly::Good(currency.name, kPieceSize, currency.currencyColor));
    });
}

Engine::MeshId CurrencyStackMesh(Engine::Engine& engine, const CurrencyAsset& currency) {
    return LowPoly::Shared(engine, Key("stack", currency), [&currency] {
        switch (KindOf(currency)) {
        case ItemKind::Coin:
            return LowPoly::Coin(kCoinDiameter);
        case ItemKind::Gem:
            return Centred(LowPoly::Gem(kGemSize, currency.currencyColor));
        case ItemKind::Good:
            break;
        }
        // Unlike the single piece, a good is a crate here, and it keeps the origin its builder
        // gave it.
        return LowPoly::GoodsCrate(currency.name, kCrateSize, currency.currencyColor);
    });
}

Engine::MeshId PlainPieceMesh(Engine::Engine& engine) {
    // Depends on no currency, so a fixed key is enough.
    return LowPoly::Shared(engine, "piece plain", [] {
        return Centred(LowPoly::Good("", kPieceSize, Engine::Color::White()));
    });
}

Engine::Template CurrencyModelTemplate(const CurrencyAsset& currency) {
    // The asset is captured by reference and read when the template's callback runs, so it has to
    // outlive the template's use.
    return Engine::Template(currency.stackTemplate, [&currency](Engine::GameObject& root) {
        CurrencyModel& model = root.AddComponent<CurrencyModel>();
        // Small and close to the ground: gone by the height of a carried pile.
        Engine::ContactShadow& contact = root.AddComponent<Engine::ContactShadow>();
        contact.radius = 0.3f;
        contact.fadeHeight = 1.0f;
        model.meshRenderer = LowPoly::AddModel(root, CurrencyStackMesh(root.GetEngine(), currency));
    });
}

} // namespace Tovel::Prefabs
