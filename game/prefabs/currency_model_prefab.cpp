#include "game/prefabs/currency_model_prefab.h"

#include "engine/core/game_object.h"
#include "engine/render/contact_shadow_component.h"
#include "game/data/currency_asset.h"
#include "game/economy/currency_model.h"
#include "game/prefabs/primitive_mesh.h"

#include <string_view>

namespace Tovel::Prefabs {

namespace {

// A pile steps by 0.3 per item, so an item stays a little lower than that.
constexpr Engine::Vector3 kCrateSize{0.42f, 0.26f, 0.32f};
constexpr Engine::Vector3 kCoinSize{0.3f, 0.08f, 0.3f};
constexpr Engine::Vector3 kCardSize{0.34f, 0.0f, 0.34f};

} // namespace

Engine::Template CurrencyModelTemplate(const CurrencyAsset& currency) {
    return Engine::Template(currency.stackTemplate, [&currency](Engine::GameObject& root) {
        CurrencyModel& model = root.AddComponent<CurrencyModel>();
        // Small and close to the ground: gone by the height of a carried pile.
        Engine::ContactShadow& contact = root.AddComponent<Engine::ContactShadow>();
        contact.radius = 0.3f;
        contact.fadeHeight = 1.0f;
        if (currency.stackTemplateIs2DItem) {
            model.meshRenderer =
                AddMesh(root, PrimitiveShape::Plane, kCardSize, currency.sprite.color);
        } else if (std::string_view(currency.stackTemplate).starts_with("coin")) {
            model.meshRenderer =
                AddMesh(root, PrimitiveShape::Cylinder, kCoinSize, currency.currencyColor);
        } else {
            model.meshRenderer =
                AddMesh(root, PrimitiveShape::Box, kCrateSize, currency.currencyColor);
        }
    });
}

} // namespace Tovel::Prefabs
