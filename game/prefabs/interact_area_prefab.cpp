/*
 * Turns layout records into scene objects: interact spots, upgrade or next-world areas, and the
 * truck. Each builder poses the object it is given, hangs primitive meshes under it as children,
 * then adds the gameplay component and points its fields at those children, so a part has to exist
 * before the field that refers to it is set. The helpers in the unnamed namespace share that work:
 * one makes a coloured part, one the trigger zone, one the floating marker. Parts are added
 * without looking for earlier ones, so building twice on the same object would double them.
 */
#include "game/prefabs/interact_area_prefab.h"

#include "engine/particles/particle_system_component.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "game/prefabs/game_screens_prefab.h"
#include "game/prefabs/level_prefab.h"
#include "game/prefabs/low_poly_models.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/prefabs/skin_prefab.h"
#include "game/ui/icon_library.h"
#include "game/world/choice_interact_behaviour.h"
#include "game/world/interact_area.h"
#include "game/world/interact_behaviour.h"
#include "game/world/player_trigger.h"
#include "game/world/spot_marker.h"
#include "game/world/truck.h"

namespace Tovel::Prefabs {

namespace {

const Engine::Color kUpgradePadColor{0.30f, 0.62f, 1.00f, 1.0f};
const Engine::Color kNextWorldPadColor{0.55f, 0.85f, 0.35f, 1.0f};
const Engine::Color kLockedColor{0.55f, 0.55f, 0.58f, 1.0f};
const Engine::Color kSignColor{0.98f, 0.98f, 0.95f, 1.0f};
const Engine::Color kTruckColor{0.85f, 0.25f, 0.22f, 1.0f};
const Engine::Color kWheelColor{0.15f, 0.15f, 0.17f, 1.0f};
const Engine::Color kCrateColor{0.80f, 0.60f, 0.30f, 1.0f};

const Engine::Color kCollectibleColor{1.00f, 0.80f, 0.20f, 1.0f};
const Engine::Color kCollectionColor{0.75f, 0.45f, 0.85f, 1.0f};
const Engine::Color kTaskSpeedColor{0.25f, 0.80f, 0.95f, 1.0f};
const Engine::Color kGiverColor{0.95f, 0.55f, 0.35f, 1.0f};

// The crates stand in rows of two, and four rows are what the bed has room for. A fifth row would
// be centred at z = -1.5 + 4 * 0.65 = 1.1, inside the cab, which starts at z = 0.9.
constexpr int kTruckCrates = 8;

// Sets the local pose, so the position is relative to the object's parent. The rotation is a turn
// about the vertical axis in degrees.
void Place(Engine::GameObject& object, Engine::Vector3 position, float rotation) {
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, rotation, 0.0f));
}

// Makes a child with a mesh and no rotation. The child is returned so that a caller can turn it,
// hide it or hand it to a component, as the wheels, crates and fill disc need. Flat ground discs
// pass false for castShadows.
Engine::GameObject& Part(Engine::GameObject& parent, const std::string& name,
                         Engine::Vector3 position, PrimitiveShape shape, Engine::Vector3 size,
                         Engine::Color color, bool castShadows = true) {
    Engine::GameObject& part = parent.CreateChild(name);
    part.GetTransform().SetLocalPosition(position);
    AddMesh(part, shape, size, color, castShadows);
    return part;
}

// The zone the player steps into, on the ground at the spot.
PlayerTrigger& SpotZone(Engine::GameObject& object, float radius) {
    Engine::GameObject& zone = object.CreateChild("Zone");
    zone.SetLayer(PlayerTriggerLayer);
    // The sphere's centre is half a unit above the ground, so its reach at ground level is a
    // little less than the radius: for radius 1 it is sqrt(1 - 0.25), about 0.87, while the ring
    // below is drawn at the full radius.
    zone.AddComponent<Engine::SphereCollider>(radius, Engine::Vector3{0.0f, 0.5f, 0.0f})
        .SetIsTrigger(true);
    const float d = radius * 2.0f;
    Part(zone, "Ring", {0.0f, 0.012f, 0.0f}, PrimitiveShape::Cylinder, {d, 0.02f, d},
         Engine::Color{1.0f, 1.0f, 1.0f, 0.5f}, false);
    return zone.AddComponent<PlayerTrigger>();
}

// The word and icon shape over a spot, seen from the game camera.
void Mark(Engine::GameObject& object, std::string title, std::string iconShape, Engine::Color color,
          float height) {
    auto& marker = object.AddComponent<SpotMarker>();
    marker.m_title = std::move(title);
    marker.m_iconShape = std::move(iconShape);
    marker.m_color = color;
    marker.m_height = height;
}

// Translates the layout's reward into the collectible's own type. Soft leaves the switch and
// shares the final return, so a value without a case of its own also ends up as Soft.
HiddenCollectible::Type RewardType(LayoutInteractSpot::Reward reward) {
    switch (reward) {
    case LayoutInteractSpot::Reward::Loot:
        return HiddenCollectible::Type::Loot;
    case LayoutInteractSpot::Reward::Achievement:
        return HiddenCollectible::Type::Achievement;
    case LayoutInteractSpot::Reward::Soft:
        break;
    }
    return HiddenCollectible::Type::Soft;
}

// Picks the icon for the popup's buttons, which is chosen apart from the marker over the spot. A
// Soft collectible gives "coin" here while its marker shows "star", and a choice giver gives
// "star" while its marker shows "check".
std::string SpotIcon(const LayoutInteractSpot& spot) {
    switch (spot.kind) {
    case LayoutInteractSpot::Kind::Collectible:
        return spot.reward == LayoutInteractSpot::Reward::Soft ? "coin" : "star";
    case LayoutInteractSpot::Kind::Collection:
        return "shirt";
    case LayoutInteractSpot::Kind::TaskSpeed:
        return "clock";
    case LayoutInteractSpot::Kind::Choice:
        break;
    }
    return "star";
}

AInteractBehaviour& BuildChoiceGiver(Engine::GameObject& object, const LayoutInteractSpot& spot) {
    // The figure sits under a body object of its own so that scaling the body leaves the spot's
    // root, with its zone and marker, at its normal size.
    Engine::GameObject& body = object.CreateChild("Body");
    DressedSkinTemplate("outfit_sunflower", {"hair_short", "acc_cap"})
        .Build(body.CreateChild("Figure"));
    auto& giver = object.AddComponent<ChoiceInteractBehaviour>();
    giver.m_transformToScaleUp = body;
    giver.m_cameraTargetObject = object;
    giver.m_interactUI = ChoicePanel(object.GetEngine());
    giver.m_choiceName = spot.choiceName;
    // Pointers to the three name fields let the loop fill them by index.
    std::string* names[] = {&giver.m_firstOptionName, &giver.m_secondOptionName,
                            &giver.m_thirdOptionName};
    // Stops at the shorter of the two lists. With two options the third name keeps its default,
    // and a fourth option in the layout is ignored.
    for (std::size_t i = 0; i < spot.options.size() && i < 3; ++i) {
        *names[i] = spot.options[i];
    }
    return giver;
}

// The way to the next world: stone pillars and a lintel round a glowing sheet that ignores
// the light, so it reads as lit from within at any time of the world's day.
void BuildGate(Engine::GameObject& arch, float radius) {
    // The pillars are centred at plus and minus the radius and are 0.3 wide, so the gap between
    // them is d - 0.3 and their outer edges are d + 0.3 apart. For radius 1 the gap is 1.7 and the
    // lintel is 2.5 long, overhanging each side by 0.1. Its underside, 2.35 - 0.15, meets the
    // pillar tops at 2.2.
    const float d = radius * 2.0f;
    Part(arch, "Left", {-radius, 1.1f, 0.0f}, PrimitiveShape::Box, {0.3f, 2.2f, 0.3f},
         LowPoly::Palette::Stone);
    Part(arch, "Right", {radius, 1.1f, 0.0f}, PrimitiveShape::Box, {0.3f, 2.2f, 0.3f},
         LowPoly::Palette::Stone);
    Part(arch, "Top", {0.0f, 2.35f, 0.0f}, PrimitiveShape::Box, {d + 0.5f, 0.3f, 0.4f},
         LowPoly::Palette::Stone);
    Engine::GameObject& glow = arch.CreateChild("Glow");
    glow.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.0f});
    // The plane lies flat by default. This turn stands it upright, which makes its local z the
    // height, hence the 2.2 in the third place of the stretch below.
    glow.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    // The mesh keeps unit size and the stretch carries the gate's dimensions, so gates of
    // different radius can use the same mesh.
    glow.AddComponent<Engine::MeshFilter>(
            SharedPrimitiveMesh(arch.GetEngine(), PrimitiveShape::Plane, Engine::Vector3::One()))
        .SetStretch({d - 0.3f, 1.0f, 2.2f});
    Engine::Material light;
    light.lit = false;
    light.transparent = true;
    glow.AddComponent<Engine::MeshRenderer>(light, false)
        .SetColor(Engine::Color{LowPoly::Palette::Glow.r, LowPoly::Palette::Glow.g,
                                LowPoly::Palette::Glow.b, 0.7f});
}

} // namespace

// Builds the look and the behaviour for the spot's kind, then does the wiring that all kinds
// share.
void BuildInteractSpot(Engine::GameObject& object, const LayoutInteractSpot& spot) {
    Place(object, spot.position, 0.0f);
    // Each case must set this, as it is dereferenced after the switch. A new kind needs a case
    // here and, unless a star suits it, one in SpotIcon.
    AInteractBehaviour* behaviour = nullptr;
    switch (spot.kind) {
    case LayoutInteractSpot::Kind::Collectible: {
        Part(object, "Chest", {0.0f, 0.3f, 0.0f}, PrimitiveShape::Box, {0.7f, 0.5f, 0.5f},
             kCollectibleColor);
        Part(object, "Lid", {0.0f, 0.6f, 0.0f}, PrimitiveShape::Cylinder, {0.5f, 0.12f, 0.5f},
             kCrateColor);
        auto& collectible = object.AddComponent<CollectibleInteractBehavior>();
        collectible.collectible = {RewardType(spot.reward), spot.amount};
        behaviour = &collectible;
        Mark(object, "GIFT", "star", kCollectibleColor, 1.3f);
        break;
    }
    case LayoutInteractSpot::Kind::Collection:
        Part(object, "Wardrobe", {0.0f, 0.8f, 0.0f}, PrimitiveShape::Box, {0.9f, 1.6f, 0.5f},
             kCollectionColor);
        behaviour = &object.AddComponent<CollectionInteractBehaviour>();
        Mark(object, "OUTFITS", "shirt", kCollectionColor, 2.0f);
        break;
    case LayoutInteractSpot::Kind::TaskSpeed:
        Part(object, "Bolt", {0.0f, 0.9f, 0.0f}, PrimitiveShape::Cone, {0.5f, 0.8f, 0.0f},
             kTaskSpeedColor);
        Part(object, "Post", {0.0f, 0.25f, 0.0f}, PrimitiveShape::Cylinder, {0.15f, 0.5f, 0.15f},
             kSignColor);
        behaviour = &object.AddComponent<TaskSpeedInteractBehaviour>();
        Mark(object, "FAST TASKS", "clock", kTaskSpeedColor, 1.7f);
        break;
    case LayoutInteractSpot::Kind::Choice:
        behaviour = &BuildChoiceGiver(object, spot);
        Mark(object, "CHOICE", "check", kGiverColor, 2.4f);
        break;
    }
    behaviour->m_interactPlayerTrigger = SpotZone(object, spot.radius);
    // Its popup's buttons show what the spot gives.
    const std::string icon = SpotIcon(spot);
    UI::IconLibrary& icons = UI::IconLibrary::Of(object.GetEngine());
    // Icons come in pairs by name: "coin" is fetched together with "coin_outline", so a new icon
    // needs both shapes.
    behaviour->sprite = icons.Get(icon);
    behaviour->m_outlineSprite = icons.Get(icon + "_outline");
}

// Builds both states of the area side by side, one child for unlocked and one for locked, and
// gives them to the InteractArea to switch between. Anything that belongs to a single state must
// hang under that state's child.
void BuildInteractArea(Engine::GameObject& object, const LayoutInteractArea& area) {
    Place(object, area.position, 0.0f);
    const bool upgrade = area.kind == LayoutInteractArea::Kind::Upgrade;
    const float d = area.radius * 2.0f;

    Engine::GameObject& open = object.CreateChild("Unlocked");
    Part(open, "Pad", {0.0f, 0.015f, 0.0f}, PrimitiveShape::Cylinder, {d, 0.03f, d},
         upgrade ? kUpgradePadColor : kNextWorldPadColor, false);
    // Flat discs are stacked by small height steps so that their tops don't coincide and flicker:
    // the pad ends at 0.03, this ring at 0.035 and the fill at 0.04.
    Part(open, "Ring", {0.0f, 0.02f, 0.0f}, PrimitiveShape::Cylinder, {d * 0.7f, 0.03f, d * 0.7f},
         kSignColor, false);
    LowPoly::AddPadRim(open, d, kSignColor);
    if (upgrade) {
        Engine::GameObject& arrow = open.CreateChild("Arrow");
        arrow.GetTransform().SetLocalPosition({0.0f, 0.15f, 0.0f});
        // Unshadowed, like the pad it stands on: one draw instead of two.
        LowPoly::AddModel(
            arrow,
            LowPoly::Shared(object.GetEngine(), "up arrow",
                            [] { return LowPoly::UpArrow(1.3f, LowPoly::Palette::Upgrade); }),
            false);
    } else {
        Engine::GameObject& arch = open.CreateChild("Arch");
        BuildGate(arch, area.radius);
        // Only while open: the marker goes with the arch.
        Mark(arch, "NEXT WORLD", "arrow_up", kNextWorldPadColor, 2.7f);
    }

    Engine::GameObject& locked = object.CreateChild("Locked");
    Part(locked, "Pad", {0.0f, 0.015f, 0.0f}, PrimitiveShape::Cylinder, {d, 0.03f, d}, kLockedColor,
         false);
    LowPoly::AddPadRim(locked, d, kWheelColor);
    Part(locked, "Padlock", {0.0f, 0.35f, 0.0f}, PrimitiveShape::Box, {0.5f, 0.4f, 0.25f},
         kWheelColor);
    Part(locked, "Shackle", {0.0f, 0.65f, 0.0f}, PrimitiveShape::Cylinder, {0.3f, 0.25f, 0.3f},
         kLockedColor);

    // The zone is a sibling of the two state objects, so hiding either of them leaves the collider
    // and the InteractArea active. Its layer differs from the one SpotZone uses, so the two zones
    // are not interchangeable.
    Engine::GameObject& zone = object.CreateChild("Zone");
    zone.SetLayer(TriggerLayer);
    zone.AddComponent<Engine::SphereCollider>(area.radius, Engine::Vector3{0.0f, 0.5f, 0.0f})
        .SetIsTrigger(true);
    InteractArea& interact = zone.AddComponent<InteractArea>();
    interact.m_interactType = upgrade ? InteractArea::Type::Upgrade : InteractArea::Type::WorldSwap;
    interact.m_unlockedStateGO.push_back(open);
    interact.m_lockedStateGO.push_back(locked);

    // Same size as the ring and just above it, in the pad's colour, so it covers the pale ring as
    // it shows. Being a child of the unlocked state, it disappears with it.
    Engine::GameObject& fill =
        Part(open, "Fill", {0.0f, 0.025f, 0.0f}, PrimitiveShape::Cylinder,
             {d * 0.7f, 0.03f, d * 0.7f}, upgrade ? kUpgradePadColor : kNextWorldPadColor, false);
    // Starts hidden; the InteractAreaFill on the root holds the reference to it.
    fill.SetActive(false);
    InteractAreaFill& filling = object.AddComponent<InteractAreaFill>();
    filling.m_area = interact;
    filling.m_fillDisc = fill;
}

void BuildTruck(Engine::GameObject& object, const LayoutTruck& layout) {
    Place(object, layout.position, layout.rotation);
    Part(object, "Bed", {0.0f, 0.7f, -0.5f}, PrimitiveShape::Box, {1.8f, 0.3f, 2.8f}, kTruckColor);
    Part(object, "Cab", {0.0f, 1.15f, 1.45f}, PrimitiveShape::Box, {1.8f, 1.2f, 1.1f}, kTruckColor);
    for (const float x : {-0.9f, 0.9f}) {
        for (const float z : {-1.3f, 1.3f}) {
            Engine::GameObject& wheel =
                Part(object, "Wheel", {x, 0.35f, z}, PrimitiveShape::Cylinder, {0.7f, 0.25f, 0.7f},
                     kWheelColor);
            // A cylinder stands on its end by default, as the pads show. A quarter turn about z
            // lays its axis along x, like an axle, and the 0.7 diameter at height 0.35 then
            // touches the ground.
            wheel.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
        }
    }
    Truck& truck = object.AddComponent<Truck>();
    for (int i = 0; i < kTruckCrates; ++i) {
        // Even crates go left and odd ones right, and the integer division moves each pair one row
        // towards the cab. Crate 0 is at (-0.4, -1.5) and crate 7 at (0.4, 0.45). At height 1.1 a
        // crate's underside rests on the bed's top, 0.85.
        const float x = (i % 2 == 0) ? -0.4f : 0.4f;
        const float z = -1.5f + static_cast<float>(i / 2) * 0.65f;
        Engine::GameObject& crate = Part(object, "Crate " + std::to_string(i), {x, 1.1f, z},
                                         PrimitiveShape::Box, {0.7f, 0.5f, 0.55f}, kCrateColor);
        // The truck starts out looking empty. The push order below is the order of the rows, from
        // the tail to the cab.
        crate.SetActive(false);
        truck.m_fruitStack.push_back(crate);
    }
    Engine::GameObject& exhaust = object.CreateChild("Exhaust");
    exhaust.GetTransform().SetLocalPosition({0.6f, 0.4f, -2.0f});
    auto& smoke = exhaust.AddComponent<Engine::ParticleSystemComponent>(false);
    Engine::ParticleSystem& system = smoke.GetParticleSystem();
    system.main.duration = 1.0f;
    system.main.loop = false;
    system.main.startSpeed = 1.5f;
    system.main.startLifetime = 1.2f;
    system.main.startSize = 0.35f;
    system.main.startColor = {0.85f, 0.85f, 0.85f, 0.8f};
    // With no steady rate and no loop, the smoke is a single puff: one burst of 24 particles at
    // time zero.
    system.emission.rateOverTime = 0.0f;
    system.emission.bursts.push_back({0.0f, 24});
    truck.m_backPS = smoke;
}

} // namespace Tovel::Prefabs
