/*
 * Builds the money offer as a template whose builder puts an OfferAdBehaviour on the root, then
 * creates the parts and hands them to it through its fields. Those parts are a trigger zone with a
 * visible ring, a pile of banded bills and a coin that starts inactive.
 */
#include "game/prefabs/offer_prefab.h"

#include "engine/physics/collider.h"
#include "game/ads/offer_ad_behaviour.h"
#include "game/app/application_manager.h"
#include "game/prefabs/level_prefab.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/world/player_trigger.h"

#include <string>

namespace Tovel::Prefabs {

namespace {

const Engine::Color kBillColor{0.36f, 0.74f, 0.36f, 1.0f};
const Engine::Color kBandColor{0.95f, 0.92f, 0.80f, 1.0f};
const Engine::Color kCoinColor{1.00f, 0.80f, 0.20f, 1.0f};
const Engine::Color kRingColor{1.0f, 0.85f, 0.3f, 0.6f};

constexpr float kZoneRadius = 1.0f;
constexpr int kBills = 6;

} // namespace

// The builder captures its own copy of the name, so it stays valid after this call returns. The
// asset lookup waits until the builder runs.
Engine::Template MoneyOfferTemplate(std::string currency) {
    return Engine::Template("MoneyOffer", [currency](Engine::GameObject& root) {
        auto& offer = root.AddComponent<OfferAdBehaviour>();
        offer.m_currencyToEarn = ApplicationManager::assets().GetCurrencyAsset(currency);
        offer.m_highestTilePriceMultiplier = 1.0f;

        Engine::GameObject& zone = root.CreateChild("Zone");
        zone.SetLayer(PlayerTriggerLayer);
        // The centre is 0.5 above the root, so the sphere has its full 1.0 radius at that height
        // and about 0.87 at y = 0.
        zone.AddComponent<Engine::SphereCollider>(kZoneRadius, Engine::Vector3{0.0f, 0.5f, 0.0f})
            .SetIsTrigger(true);
        Engine::GameObject& ring = zone.CreateChild("Ring");
        ring.GetTransform().SetLocalPosition({0.0f, 0.015f, 0.0f});
        AddMesh(ring, PrimitiveShape::Cylinder, {kZoneRadius * 2.0f, 0.02f, kZoneRadius * 2.0f},
                kRingColor, false);
        offer.m_adPlayerTrigger = zone.AddComponent<PlayerTrigger>();

        // The pile: bills stacked in a slight fan, each with its paper band.
        Engine::GameObject& pile = root.CreateChild("Pile");
        offer.m_moneyTransform = pile;
        for (int i = 0; i < kBills; ++i) {
            Engine::GameObject& bill = pile.CreateChild("Bill " + std::to_string(i));
            // Bills are 0.08 thick and set 0.09 apart, leaving 0.01 between them. Bill 5 sits at
            // 0.06 + 0.45 = 0.51, turned 70 degrees.
            bill.GetTransform().SetLocalPosition(
                {0.0f, 0.06f + 0.09f * static_cast<float>(i), 0.0f});
            bill.GetTransform().SetLocalRotation(
                Engine::Quaternion::Euler(0.0f, 14.0f * static_cast<float>(i), 0.0f));
            AddMesh(bill, PrimitiveShape::Box, {0.8f, 0.08f, 0.42f}, kBillColor);
            Engine::GameObject& band = bill.CreateChild("Band");
            // Exceeds the bill by 0.02 in height and depth, so the faces do not coincide.
            AddMesh(band, PrimitiveShape::Box, {0.14f, 0.1f, 0.44f}, kBandColor);
            // Taken from the top of the pile down.
            offer.m_bills.insert(offer.m_bills.begin(), Engine::Handle<Engine::GameObject>(bill));
        }

        Engine::GameObject& coin = root.CreateChild("Coin");
        coin.GetTransform().SetLocalPosition({0.0f, 1.4f, 0.0f});
        // Tips the cylinder so its flat faces look along z, not up.
        coin.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        AddMesh(coin, PrimitiveShape::Cylinder, {0.6f, 0.1f, 0.6f}, kCoinColor);
        coin.SetActive(false);
        offer.m_itemToEnable = coin;
    });
}

} // namespace Tovel::Prefabs
