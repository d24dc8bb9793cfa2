/*
 * Turns the layout's task spots and trading posts into scene objects with pads, models, trigger
 * zones and wired behaviours. Both builders resolve their assets first and return false before
 * changing the object; otherwise they place it, draw the pad, add the models and attach the
 * behaviour to a child called Zone. Offsets are in the spot's own frame, where positive Z leads
 * from the pad to the crate or stall. The burst effect is registered separately, and a task spot
 * refers to it by a string key.
 */
#include "game/prefabs/work_spot_prefab.h"

#include "engine/core/log.h"
#include "engine/particles/particle_system_component.h"
#include "engine/physics/collider.h"
#include "engine/render/contact_shadow_component.h"
#include "game/app/application_manager.h"
#include "game/data/currency_asset.h"
#include "game/data/trade_asset.h"
#include "game/prefabs/currency_model_prefab.h"
#include "game/prefabs/effect_prefab.h"
#include "game/prefabs/level_prefab.h"
#include "game/prefabs/low_poly_models.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/prefabs/skin_prefab.h"
#include "game/world/fx_spawner.h"
#include "game/world/player_trigger.h"
#include "game/world/task_animation.h"
#include "game/world/task_behaviour.h"
#include "game/world/trade_behaviour.h"

namespace Tovel::Prefabs {

namespace {

const Engine::Color kPadColor{0.93f, 0.86f, 0.62f, 1.0f};
const Engine::Color kRimColor{0.98f, 0.95f, 0.86f, 1.0f};
constexpr float kStallWidth = 2.4f;

// The rotation is a turn about the vertical axis in degrees. Children are laid out in the frame
// set here, so a layout can turn a whole spot without changing the builders' offsets.
void Place(Engine::GameObject& object, Engine::Vector3 position, float rotation) {
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, rotation, 0.0f));
}

// A flat disc just above the ground showing a zone, with a raised rim.
void AddPad(Engine::GameObject& parent, float radius, Engine::Color color) {
    Engine::GameObject& pad = parent.CreateChild("Pad");
    // The lift is half the disc's 0.02 thickness. Mesh and rim take a diameter, hence the
    // doubling: radius 1.5 gives 3.0.
    pad.GetTransform().SetLocalPosition({0.0f, 0.01f, 0.0f});
    AddMesh(pad, PrimitiveShape::Cylinder, {radius * 2.0f, 0.02f, radius * 2.0f}, color, false);
    LowPoly::AddPadRim(pad, radius * 2.0f, kRimColor);
}

// The sphere's centre is 0.5 above the ground, so at ground level the zone is a little narrower
// than its pad: radius 1.5 leaves sqrt(2.25 - 0.25), about 1.41.
Engine::SphereCollider& AddZone(Engine::GameObject& zone, float radius) {
    zone.SetLayer(TriggerLayer);
    auto& collider =
        zone.AddComponent<Engine::SphereCollider>(radius, Engine::Vector3{0.0f, 0.5f, 0.0f});
    collider.SetIsTrigger(true);
    return collider;
}

} // namespace

// On false the object stays without a TaskBehaviour. BuildWorkers finds spots by child index and
// recognises a failed one by that absence, so removing the empty object would shift the indices of
// the spots after it.
bool BuildTaskSpot(Engine::GameObject& object, const LayoutTaskSpot& spot) {
    const CurrencyAsset* currency = ApplicationManager::assets().GetCurrencyAsset(spot.currency);
    if (currency == nullptr) {
        Engine::Log::Error("Task spot " + object.GetName() + ": unknown currency \"" +
                           spot.currency + "\"; the spot is left out");
        return false;
    }
    Place(object, spot.position, spot.rotation);
    AddPad(object, spot.radius, kPadColor);

    Engine::GameObject& crate = object.CreateChild("Crate");
    // Beyond the pad's edge: radius 1.5 puts the crate at Z 1.9.
    crate.GetTransform().SetLocalPosition({0.0f, 0.4f, spot.radius + 0.4f});
    // The model sits on its own child so that the 2.4 scale stays off the crate object, whose
    // transform is handed to TaskAnimation below.
    Engine::GameObject& crateModel = crate.CreateChild("Model");
    crateModel.GetTransform().SetLocalScale(Engine::Vector3::One() * 2.4f);
    LowPoly::AddModel(crateModel, CurrencyStackMesh(object.GetEngine(), *currency));
    // What the spot pays, large over its pad.
    Engine::GameObject& icon = object.CreateChild("Icon");
    icon.GetTransform().SetLocalPosition({0.0f, 0.25f, 0.0f});
    icon.GetTransform().SetLocalScale(Engine::Vector3::One() * 2.2f);
    // Drawn with the flying pieces of the currency, which cast no shadow either.
    LowPoly::AddModel(icon, CurrencyPieceMesh(object.GetEngine(), *currency), false);
    // Shares the crate's X and Z but is 0.4 higher. It serves both as the task's target and as the
    // place of the finishing effect.
    Engine::GameObject& workPoint = object.CreateChild("WorkPoint");
    workPoint.GetTransform().SetLocalPosition({0.0f, 0.8f, spot.radius + 0.4f});

    Engine::GameObject& zone = object.CreateChild("Zone");
    AddZone(zone, spot.radius);
    TaskBehaviour& task = zone.AddComponent<TaskBehaviour>();
    task.taskOnlyForAI = spot.onlyForAI;
    task.m_taskSize = spot.size;
    task.m_displayTaskRewards = true;
    task.currencyTypeRewarded = currency;
    // Two different targets: the work point by the crate, and for the AI the zone, which has no
    // offset and so lies at the pad's centre.
    task.m_taskTargetTFM = workPoint;
    task.m_aiTransformTarget = zone;

    TaskAnimation& animation = object.AddComponent<TaskAnimation>();
    animation.m_taskBehaviour = task;
    animation.m_taskTransform = crate;
    animation.m_taskDoneFxList.push_back({"TaskDone", workPoint});
    return true;
}

bool BuildTradingPost(Engine::GameObject& object, const LayoutTradingPost& post) {
    const GameAssets& assets = ApplicationManager::assets();
    // Keeps the layout's order, which matters because the first known trade gives the stall its
    // colour. With three names and the first unknown, the second takes that role. Repeated names
    // are kept as separate entries.
    std::vector<const TradeAsset*> trades;
    for (const std::string& name : post.trades) {
        if (const TradeAsset* trade = assets.GetTradeAsset(name)) {
            trades.push_back(trade);
        } else {
            Engine::Log::Error("Trading post " + object.GetName() + ": unknown trade \"" + name +
                               "\"; it is left out");
        }
    }
    // Also catches a post whose layout lists no trades. The calls to front() below rely on this
    // check.
    if (trades.empty()) {
        Engine::Log::Error("Trading post " + object.GetName() +
                           " has no known trade; the post is left out");
        return false;
    }
    Place(object, post.position, post.rotation);
    AddPad(object, post.radius, kPadColor);

    // Distance from the pad's centre to the stall: radius 1.5 gives 2.1, with the trader 0.8
    // further at 2.9.
    const float back = post.radius + 0.6f;
    Engine::GameObject& stall = object.CreateChild("Stall");
    stall.GetTransform().SetLocalPosition({0.0f, 0.0f, back});
    // The awning is the post's first trade's goods colour, so posts tell apart at a glance.
    const Engine::Color stripe = trades.front()->baseCurrencyType->currencyColor;
    // The key holds just the currency's name, since width and wood are constants and the stripe
    // follows from that currency. Any further input that differs between posts belongs in the key
    // too.
    LowPoly::AddModel(
        stall, LowPoly::Shared(
                   object.GetEngine(), "stall " + trades.front()->baseCurrencyType->name, [stripe] {
                       return LowPoly::Stall(kStallWidth, LowPoly::Palette::Wood, stripe);
                   }));
    // One pair of pieces per trade on the counter: what it takes, then what it pays.
    for (std::size_t i = 0; i < trades.size(); ++i) {
        // Centres the pairs on the counter, 0.8 apart: one trade sits at 0, two at -0.4 and 0.4,
        // three at -0.8, 0 and 0.8. With the 0.2 shift either way, three trades reach 1.0 from the
        // middle, inside the stall's half width of 1.2.
        const float x =
            (static_cast<float>(i) - static_cast<float>(trades.size() - 1) * 0.5f) * 0.8f;
        const TradeAsset& trade = *trades[i];
        Engine::GameObject& taken = stall.CreateChild("Takes " + trade.name);
        taken.GetTransform().SetLocalPosition({x - 0.2f, 1.16f, -0.1f});
        LowPoly::AddModel(taken, CurrencyPieceMesh(object.GetEngine(), *trade.baseCurrencyType),
                          false);
        Engine::GameObject& paid = stall.CreateChild("Pays " + trade.name);
        paid.GetTransform().SetLocalPosition({x + 0.2f, 1.16f, -0.1f});
        LowPoly::AddModel(paid, CurrencyPieceMesh(object.GetEngine(), *trade.currencyGivenType),
                          false);
    }
    Engine::GameObject& trader = object.CreateChild("Trader");
    trader.GetTransform().SetLocalPosition({0.0f, 0.0f, back + 0.8f});
    // Behind the counter, facing the customer on the pad.
    trader.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    DressedSkinTemplate("outfit_overalls", {"hair_short", "acc_straw_hat"})
        .Build(trader.CreateChild("Skin"));
    trader.AddComponent<Engine::ContactShadow>();
    Engine::GameObject& anchor = object.CreateChild("DisplayAnchor");
    anchor.GetTransform().SetLocalPosition({0.0f, 2.6f, back});

    // A separate object because it needs another layer and radius than the trading zone. The
    // radius comes straight from the layout, so keeping it wider than the pad is up to the layout.
    Engine::GameObject& displayZone = object.CreateChild("DisplayZone");
    displayZone.SetLayer(PlayerTriggerLayer);
    displayZone.AddComponent<Engine::SphereCollider>(post.displayRadius).SetIsTrigger(true);
    PlayerTrigger& displayTrigger = displayZone.AddComponent<PlayerTrigger>();

    Engine::GameObject& zone = object.CreateChild("Zone");
    AddZone(zone, post.radius);
    TradeBehaviour& behaviour = zone.AddComponent<TradeBehaviour>();
    // The list is given away here, so the stall and counter code that reads it has to run earlier.
    behaviour.m_tradeList = std::move(trades);
    behaviour.m_displayPlayerTrigger = displayTrigger;
    behaviour.m_conditionDisplayTransform = anchor;
    behaviour.m_traderTransform = trader;
    behaviour.m_notificationWorldOffset = {0.0f, 0.4f, 0.0f};
    return true;
}

void BuildFxSpawner(Engine::GameObject& object) {
    FxSpawner& spawner = object.AddComponent<FxSpawner>();
    // The key must match the name BuildTaskSpot puts in m_taskDoneFxList. Keys and effects are two
    // lists, so a new effect needs one entry in both, at the same position.
    spawner.keys.push_back("TaskDone");
    spawner.effects.push_back(BurstTemplate("TaskDone", {.color = {1.0f, 0.9f, 0.35f, 1.0f}}));
}

} // namespace Tovel::Prefabs
