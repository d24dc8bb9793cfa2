/*
 * Builds the characters out of simple shapes, driven by one table of outfits and one of
 * accessories. SkinTemplate looks up an outfit and returns a template whose callback raises the
 * bones, hangs the shapes on them and adds the limb swing, animator and CharacterSkin. It ends by
 * creating each accessory of the table hidden on its socket, so wearing one later is only a matter
 * of activating it. DressedSkinTemplate runs that same build and then switches on the accessories
 * it was given. Both tables are compile-time constants, so references into them stay valid for the
 * whole run.
 */
#include "game/prefabs/skin_prefab.h"

#include "engine/anim/animator_component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/characters/character_skin.h"
#include "game/characters/limb_swing.h"
#include "game/prefabs/primitive_mesh.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Tovel::Prefabs {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

// Takes red from the highest of the three bytes, then green, then blue, and scales each to the
// range 0 to 1. For example 0xF5C7A0 gives 245, 199 and 160 over 255, about 0.96, 0.78 and 0.63.
// Alpha is fixed at 1.
constexpr Color Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1.0f};
}

constexpr Color kSkinTone = Hex(0xF5C7A0);

// What sets one outfit apart: its colours, how wide the body is and its signature piece.
enum class OutfitExtra { None, Straps, LongCoat, Veil, PetalCollar };

// The name is both the key for the lookup and the name of the finished template. The body width
// scales the torso sideways and in depth, and it also moves the shoulders and the back socket
// outwards. The extra colour matters only when there is an extra piece.
struct OutfitLook {
    std::string_view name;
    Color top;
    Color sleeves;
    Color trousers;
    Color shoes;
    Color hands;
    float bodyWidth;
    OutfitExtra extra;
    Color extraColor;
};

// The first row is the fallback for an unknown name, so changing which outfit comes first changes
// that too. The count is part of the type and must be raised along with a new row.
constexpr std::array<OutfitLook, 5> kOutfits{{
    {"outfit_gardener",
     Hex(0x5DA84E),
     Hex(0x5DA84E),
     Hex(0x7A5230),
     Hex(0x3A3238),
     kSkinTone,
     1.0f,
     OutfitExtra::None,
     {}},
    {"outfit_overalls", Hex(0x3D6FB8), Hex(0xD9463B), Hex(0x3D6FB8), Hex(0x6B4226), kSkinTone, 1.0f,
     OutfitExtra::Straps, Hex(0xF2D04B)},
    {"outfit_raincoat", Hex(0xF2D04B), Hex(0xF2D04B), Hex(0x2B3A67), Hex(0x3B7D3B), kSkinTone, 1.1f,
     OutfitExtra::LongCoat, Hex(0xF2D04B)},
    {"outfit_beekeeper", Hex(0xF4F1E6), Hex(0xF4F1E6), Hex(0xF4F1E6), Hex(0x5A5A5A), Hex(0xE0A030),
     1.25f, OutfitExtra::Veil, Hex(0x3A3A3A)},
    {"outfit_sunflower", Hex(0x4C9A2A), Hex(0x4C9A2A), Hex(0x2F6B1C), Hex(0x4A3020), kSkinTone,
     1.05f, OutfitExtra::PetalCollar, Hex(0xFFB300)},
}};

// The names are gathered at compile time into an array of their own, because OutfitNames returns a
// span and needs storage that outlives the call. They keep the order of the outfit table.
constexpr std::array<std::string_view, kOutfits.size()> kOutfitNames = [] {
    std::array<std::string_view, kOutfits.size()> names{};
    for (std::size_t i = 0; i < kOutfits.size(); ++i) {
        names[i] = kOutfits[i].name;
    }
    return names;
}();

// A child carrying one shape, placed in its parent's space.
GameObject& Part(GameObject& parent, std::string name, Vector3 position, PrimitiveShape shape,
                 Vector3 size, Color color, Vector3 scale = Vector3::One(),
                 Quaternion rotation = {}) {
    GameObject& part = parent.CreateChild(std::move(name));
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalRotation(rotation);
    // The scale works on top of the size given to the mesh. The cap's dome, a sphere of 0.48
    // scaled by 0.6 in height, becomes 0.288 high without needing another mesh.
    part.GetTransform().SetLocalScale(scale);
    AddMesh(part, shape, size, color);
    return part;
}

// A joint that gets only a position here. Turning it later carries whatever hangs below it, which
// is why limbs are shapes under a bone and not bare shapes.
GameObject& Bone(GameObject& parent, std::string name, Vector3 position) {
    GameObject& bone = parent.CreateChild(std::move(name));
    bone.GetTransform().SetLocalPosition(position);
    return bone;
}

// ---- Accessories, built on their socket ----

void StrawHat(GameObject& hat) {
    Part(hat, "Brim", {0.0f, 0.0f, 0.0f}, PrimitiveShape::Cylinder, {0.72f, 0.03f, 0.0f},
         Hex(0xE8C872));
    Part(hat, "Crown", {0.0f, 0.09f, 0.0f}, PrimitiveShape::Cylinder, {0.34f, 0.16f, 0.0f},
         Hex(0xE8C872));
    // Slightly wider than the crown, 0.35 against 0.34, so the band shows around it instead of
    // vanishing inside.
    Part(hat, "Band", {0.0f, 0.03f, 0.0f}, PrimitiveShape::Cylinder, {0.35f, 0.04f, 0.0f},
         Hex(0xC0392B));
}

void FlowerCrown(GameObject& hat) {
    constexpr int Flowers = 9;
    for (int i = 0; i < Flowers; ++i) {
        // Nine flowers stand 40 degrees apart. Each place is found by turning a forward vector, as
        // long as the ring's radius, about the vertical axis, so the first flower is at the front.
        const float angle = 360.0f * static_cast<float>(i) / Flowers;
        const Vector3 around = Quaternion::AngleAxis(angle, Vector3::Up()) * Vector3{0, 0, 0.21f};
        Part(hat, "Flower", around + Vector3{0.0f, -0.04f, 0.0f}, PrimitiveShape::Sphere,
             Vector3::One() * 0.12f, i % 2 == 0 ? Hex(0xF28DB2) : Hex(0xFFFFFF));
    }
}

void Cap(GameObject& hat) {
    Part(hat, "Dome", {0.0f, -0.06f, 0.0f}, PrimitiveShape::Sphere, Vector3::One() * 0.48f,
         Hex(0xD1342F), {1.0f, 0.6f, 1.0f});
    Part(hat, "Peak", {0.0f, -0.07f, 0.27f}, PrimitiveShape::Box, {0.32f, 0.03f, 0.26f},
         Hex(0xD1342F));
}

void PartyHat(GameObject& hat) {
    Part(hat, "Cone", {0.0f, -0.04f, 0.0f}, PrimitiveShape::Cone, {0.32f, 0.46f, 0.0f},
         Hex(0x8E44AD));
    Part(hat, "Bobble", {0.0f, 0.44f, 0.0f}, PrimitiveShape::Sphere, Vector3::One() * 0.11f,
         Hex(0xFFD23F));
}

void GoldenCrown(GameObject& hat) {
    Part(hat, "Band", {0.0f, -0.12f, 0.0f}, PrimitiveShape::Cylinder, {0.42f, 0.12f, 0.42f},
         Hex(0xF2C12E));
    // Five points stand 72 degrees apart, the first one at the front.
    constexpr int Points = 5;
    for (int i = 0; i < Points; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / Points;
        const Vector3 around = Quaternion::AngleAxis(angle, Vector3::Up()) * Vector3{0, 0, 0.17f};
        Part(hat, "Point", around, PrimitiveShape::Cone, {0.09f, 0.16f, 0.0f}, Hex(0xF2C12E));
    }
}

void Sunglasses(GameObject& face) {
    // The sign mirrors one lens into two. Each is 0.16 wide around 0.1, so its inner edge lies
    // 0.02 from the middle, and the bridge reaches 0.04 each way and closes the gap.
    for (const float side : {-1.0f, 1.0f}) {
        Part(face, "Lens", {0.1f * side, 0.0f, 0.04f}, PrimitiveShape::Box, {0.16f, 0.1f, 0.04f},
             Hex(0x16161A));
    }
    Part(face, "Bridge", {0.0f, 0.02f, 0.05f}, PrimitiveShape::Box, {0.08f, 0.025f, 0.02f},
         Hex(0x16161A));
}

void RoundGlasses(GameObject& face) {
    // A cylinder stands upright by default. A quarter turn about the sideways axis points its
    // round face forward.
    const Quaternion facing = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    for (const float side : {-1.0f, 1.0f}) {
        Part(face, "Rim", {0.1f * side, 0.0f, 0.05f}, PrimitiveShape::Cylinder,
             {0.15f, 0.03f, 0.0f}, Hex(0xFF8C1A), Vector3::One(), facing);
    }
    Part(face, "Bridge", {0.0f, 0.01f, 0.06f}, PrimitiveShape::Box, {0.06f, 0.02f, 0.02f},
         Hex(0xFF8C1A));
}

void WaterBackpack(GameObject& back) {
    Part(back, "Tank", {0.0f, 0.0f, -0.08f}, PrimitiveShape::Cylinder, {0.3f, 0.5f, 0.0f},
         Hex(0x37C6E8));
    Part(back, "Lid", {0.0f, 0.27f, -0.08f}, PrimitiveShape::Sphere, Vector3::One() * 0.16f,
         Hex(0x1F7A99));
}

void Satchel(GameObject& back) {
    Part(back, "Bag", {0.0f, -0.02f, -0.08f}, PrimitiveShape::Box, {0.42f, 0.36f, 0.18f},
         Hex(0x8B5A2B));
    // The flap's middle, at 0.18 behind the socket, lies just past the bag's rear face at 0.08 +
    // 0.09 = 0.17, so it shows on the outside.
    Part(back, "Flap", {0.0f, 0.1f, -0.18f}, PrimitiveShape::Box, {0.44f, 0.14f, 0.03f},
         Hex(0xC98B3C));
}

void ShortHair(GameObject& head) {
    // The hair is a little larger than the head, 0.47 against 0.44, but moved up and back. Its
    // front reaches 0.205 while the head's reaches 0.22, which leaves the face bare.
    Part(head, "Hair", {0.0f, 0.06f, -0.03f}, PrimitiveShape::Sphere, Vector3::One() * 0.47f,
         Hex(0x6B4226), {1.0f, 0.8f, 1.0f});
}

void Ponytail(GameObject& head) {
    Part(head, "Hair", {0.0f, 0.06f, -0.03f}, PrimitiveShape::Sphere, Vector3::One() * 0.47f,
         Hex(0xC98B3C), {1.0f, 0.8f, 1.0f});
    Part(head, "Tail", {0.0f, -0.08f, -0.27f}, PrimitiveShape::Capsule, {0.14f, 0.34f, 0.0f},
         Hex(0xC98B3C), Vector3::One(), Quaternion::Euler(-25.0f, 0.0f, 0.0f));
}

void CurlyHair(GameObject& head) {
    constexpr int Curls = 8;
    for (int i = 0; i < Curls; ++i) {
        // Eight curls stand 45 degrees apart on a radius of 0.17. Neighbours are about 0.13 apart
        // and 0.2 wide, so they merge into a closed ring, and the larger top curl covers the
        // opening.
        const float angle = 360.0f * static_cast<float>(i) / Curls;
        const Vector3 around = Quaternion::AngleAxis(angle, Vector3::Up()) * Vector3{0, 0, 0.17f};
        Part(head, "Curl", around + Vector3{0.0f, 0.12f, -0.02f}, PrimitiveShape::Sphere,
             Vector3::One() * 0.2f, Hex(0x2E1A0E));
    }
    Part(head, "Top", {0.0f, 0.2f, -0.02f}, PrimitiveShape::Sphere, Vector3::One() * 0.24f,
         Hex(0x2E1A0E));
}

void Mohawk(GameObject& head) {
    for (int i = 0; i < 4; ++i) {
        // Runs from 0 at the front spike to 1 at the last; the divisor is the number of spikes
        // less one. The spikes go from 0.14 in front to 0.16 behind and drop from 0.24 to 0.2,
        // following the skull.
        const float t = static_cast<float>(i) / 3.0f;
        Part(head, "Spike", {0.0f, 0.2f + 0.04f * (1.0f - t), 0.14f - 0.3f * t},
             PrimitiveShape::Cone, {0.1f, 0.2f, 0.0f}, Hex(0xD1345B));
    }
}

// The slot groups accessories that belong together, while the socket names the place they hang
// from; hair hangs on the head itself. A socket must be one of the four that SkinTemplate passes
// on, because BuildAccessories uses the match directly. The function adds its shapes to the object
// it receives.
struct AccessoryLook {
    std::string_view slot;
    std::string_view socket;
    std::string_view identifier;
    bool unlockedByDefault;
    void (*build)(GameObject&);
};

// The identifiers are the contents' names to load, so the shop's contents name what they show.
constexpr std::array<AccessoryLook, 13> kAccessories{{
    {"Hair", "Head", "hair_short", true, ShortHair},
    {"Hair", "Head", "hair_ponytail", false, Ponytail},
    {"Hair", "Head", "hair_curly", false, CurlyHair},
    {"Hair", "Head", "hair_mohawk", false, Mohawk},
    {"Hat", "HatSocket", "acc_straw_hat", false, StrawHat},
    {"Hat", "HatSocket", "acc_flower_crown", false, FlowerCrown},
    {"Hat", "HatSocket", "acc_cap", false, Cap},
    {"Hat", "HatSocket", "acc_party_hat", false, PartyHat},
    {"Hat", "HatSocket", "acc_golden_crown", false, GoldenCrown},
    {"Glasses", "FaceSocket", "acc_sunglasses", false, Sunglasses},
    {"Glasses", "FaceSocket", "acc_round_glasses", false, RoundGlasses},
    {"Back", "BackSocket", "acc_backpack", false, WaterBackpack},
    {"Back", "BackSocket", "acc_satchel", false, Satchel},
}};

// Idle and walk (with a footstep at each foot fall) driven by "MovementSpeed", the long idle
// by "AFK", and the spin that ends an equip.
Engine::AnimatorController SkinController() {
    using Engine::AnimatorConditionMode;
    Engine::AnimatorController controller;
    controller.parameters = {{"MovementSpeed", Engine::AnimatorParameterType::Float},
                             {"AFK", Engine::AnimatorParameterType::Bool},
                             {"SpinEnd", Engine::AnimatorParameterType::Trigger}};
    // The walk loops every 0.6 seconds with footsteps at 0.15 and 0.45. They are therefore 0.3
    // apart both within a loop and across its end, which keeps the steps even. If the length
    // changes, move both marks with it.
    controller.states = {
        {"Idle", 1.0f, true, 1.0f, {}},
        {"Walk", 0.6f, true, 1.0f, {{0.15f, "Footstep"}, {0.45f, "Footstep"}}},
        {"AFK", 2.0f, true, 1.0f, {}},
        {"Spin", 0.5f, false, 1.0f, {}},
    };
    // An empty source name lets the spin start from any state. Spin has no condition and leaves
    // once it has played to its end. The two speed tests are strict, so a speed of exactly 0.05
    // changes nothing. The long idle is entered from and left to Idle alone, so its flag has to be
    // cleared before a walk can show.
    controller.transitions = {
        {"", "Spin", {{"SpinEnd", AnimatorConditionMode::If, 0.0f}}, false, 1.0f},
        {"Spin", "Idle", {}, true, 1.0f},
        {"Idle", "Walk", {{"MovementSpeed", AnimatorConditionMode::Greater, 0.05f}}, false, 1.0f},
        {"Walk", "Idle", {{"MovementSpeed", AnimatorConditionMode::Less, 0.05f}}, false, 1.0f},
        {"Idle", "AFK", {{"AFK", AnimatorConditionMode::If, 0.0f}}, false, 1.0f},
        {"AFK", "Idle", {{"AFK", AnimatorConditionMode::IfNot, 0.0f}}, false, 1.0f},
    };
    return controller;
}

// Returns a reference into the constant table, so the caller may keep it. An unknown name is
// logged and shown as the first outfit rather than failing.
const OutfitLook& LookOf(std::string_view name) {
    for (const OutfitLook& look : kOutfits) {
        if (look.name == name) {
            return look;
        }
    }
    Engine::Log::Warning("Unknown outfit " + std::string(name) + ": showing " +
                         std::string(kOutfits[0].name));
    return kOutfits[0];
}

void BuildOutfitExtra(const OutfitLook& look, GameObject& spine, GameObject& head) {
    switch (look.extra) {
    case OutfitExtra::None:
        return;
    case OutfitExtra::Straps:
        for (const float side : {-1.0f, 1.0f}) {
            // One box per side makes the strap on both chest and back, since its depth of 0.54
            // exceeds the torso's 0.52.
            Part(spine, "Strap", {0.12f * side, 0.42f, 0.0f}, PrimitiveShape::Box,
                 {0.07f, 0.34f, 0.54f}, look.top);
            Part(spine, "Button", {0.12f * side, 0.32f, 0.26f}, PrimitiveShape::Sphere,
                 Vector3::One() * 0.07f, look.extraColor);
        }
        return;
    case OutfitExtra::LongCoat:
        Part(spine, "CoatTail", {0.0f, -0.2f, 0.0f}, PrimitiveShape::Cone,
             {0.62f * look.bodyWidth, 0.55f, 0.0f}, look.extraColor);
        // Set back and flattened in depth, the hood's front ends at 0.2 - 0.08 = 0.12, well behind
        // the face at 0.22, so the face stays open.
        Part(head, "Hood", {0.0f, 0.0f, -0.08f}, PrimitiveShape::Sphere, Vector3::One() * 0.5f,
             look.extraColor, {1.0f, 0.9f, 0.8f});
        return;
    case OutfitExtra::Veil:
        // The veil's radius of 0.27 clears the head's 0.22 and reaches as far as the tip of the
        // nose.
        Part(head, "Veil", {0.0f, -0.02f, 0.0f}, PrimitiveShape::Cylinder, {0.54f, 0.34f, 0.0f},
             look.extraColor);
        Part(head, "VeilBrim", {0.0f, 0.16f, 0.0f}, PrimitiveShape::Cylinder, {0.7f, 0.03f, 0.0f},
             look.top);
        return;
    case OutfitExtra::PetalCollar: {
        constexpr int Petals = 12;
        for (int i = 0; i < Petals; ++i) {
            // Twelve petals stand 30 degrees apart at the height of the neck. The same turn places
            // each petal and rotates it, so its long side, 0.22 * 1.6 = 0.352, points outwards all
            // the way round.
            const float angle = 360.0f * static_cast<float>(i) / Petals;
            const Quaternion turn = Quaternion::AngleAxis(angle, Vector3::Up());
            Part(spine, "Petal", turn * Vector3{0, 0, 0.34f} + Vector3{0.0f, 0.6f, 0.0f},
                 PrimitiveShape::Sphere, Vector3::One() * 0.22f, look.extraColor,
                 {1.0f, 0.35f, 1.6f}, turn);
        }
        return;
    }
    }
}

// Pairs a socket's name with its object for the length of one build. The object is borrowed, not
// owned.
struct Socket {
    std::string_view name;
    GameObject* object;
};

// Adds the slots in the order of kAccessories, each accessory hidden on its socket.
void BuildAccessories(CharacterSkin& skin, std::span<const Socket> sockets) {
    for (const AccessoryLook& look : kAccessories) {
        // Slots are created the first time a row names them, so their order is that of first
        // appearance: Hair, Hat, Glasses, Back. Later rows with the same slot join the one already
        // there.
        auto slot = std::find_if(
            skin.accessorySlots.begin(), skin.accessorySlots.end(),
            [&](const SkinAccessorySlot& s) { return s.accessorySlotIdentifier == look.slot; });
        if (slot == skin.accessorySlots.end()) {
            skin.accessorySlots.push_back({std::string(look.slot), std::string(look.slot), {}});
            // Adding a slot may move the vector's storage and invalidate the iterator, so it is
            // taken again from the end.
            slot = std::prev(skin.accessorySlots.end());
        }
        const auto socket = std::find_if(sockets.begin(), sockets.end(),
                                         [&](const Socket& s) { return s.name == look.socket; });
        GameObject& object = socket->object->CreateChild(std::string(look.identifier));
        look.build(object);
        // Hiding the parent object hides the shapes just built beneath it, so one switch shows or
        // hides the whole accessory.
        object.SetActive(false);
        slot->skinAccessories.push_back({std::string(look.identifier), look.unlockedByDefault,
                                         object, std::string(look.identifier)});
    }
}

} // namespace

Engine::Template DressedSkinTemplate(std::string_view outfitName,
                                     std::initializer_list<std::string_view> accessories) {
    // The names are copied into strings because the list and the text it views may be gone by the
    // time the template is built.
    std::vector<std::string> worn(accessories.begin(), accessories.end());
    return Engine::Template(
        std::string(outfitName), [skin = SkinTemplate(outfitName), worn](GameObject& root) {
            // The plain skin must be built first, since that step adds the CharacterSkin and fills
            // the slots searched below.
            skin.Build(root);
            CharacterSkin* look = root.GetComponent<CharacterSkin>();
            for (const SkinAccessorySlot& slot : look->accessorySlots) {
                for (const SkinAccessory& accessory : slot.skinAccessories) {
                    // A name that matches no accessory is passed over silently. Slots are not
                    // exclusive here, so two hats in the list would both be shown.
                    if (std::find(worn.begin(), worn.end(), accessory.accessoryIdentifier) !=
                            worn.end() &&
                        accessory.accessoryObject.Get() != nullptr) {
                        accessory.accessoryObject->SetActive(true);
                    }
                }
            }
        });
}

std::span<const std::string_view> OutfitNames() {
    return kOutfitNames;
}

bool IsAccessory(std::string_view identifier) {
    // Searches the table that the skins are built from, so a match means a finished skin has an
    // object of that name. Outfit names give false.
    return std::any_of(kAccessories.begin(), kAccessories.end(),
                       [identifier](const AccessoryLook& a) { return a.identifier == identifier; });
}

Engine::Template SkinTemplate(std::string_view outfitName) {
    // The lookup happens when the template is requested, so an unknown name is logged once here
    // and not for each instance. The callback then refers straight to the table row.
    const OutfitLook& look = LookOf(outfitName);
    return Engine::Template(std::string(look.name), [&look](GameObject& root) {
        // The hip height follows from the leg: the foot bone hangs 0.5 below, at 0.05, and half
        // the shoe's height is 0.055, so the sole meets the ground. A longer leg needs higher
        // hips.
        GameObject& hips = Bone(root, "Hips", {0.0f, 0.55f, 0.0f});
        // Left leg, right leg, left arm, right arm, for the walk.
        std::array<GameObject*, 4> limbs{};
        for (const auto& [side, leg, foot] : {std::tuple{-1.0f, "LeftUpLeg", "LeftFoot"},
                                              std::tuple{1.0f, "RightUpLeg", "RightFoot"}}) {
            GameObject& upLeg = Bone(hips, leg, {0.12f * side, 0.0f, 0.0f});
            limbs[side < 0.0f ? 0 : 1] = &upLeg;
            // The shape hangs below its joint, from about 0.04 above it to 0.52 beneath, so
            // turning the bone swings the leg from the hip. The sleeves work the same way from the
            // shoulder.
            Part(upLeg, "Leg", {0.0f, -0.24f, 0.0f}, PrimitiveShape::Capsule, {0.17f, 0.56f, 0.0f},
                 look.trousers);
            GameObject& footBone = Bone(upLeg, foot, {0.0f, -0.5f, 0.04f});
            Part(footBone, "Shoe", {0.0f, 0.0f, 0.0f}, PrimitiveShape::Box, {0.17f, 0.11f, 0.3f},
                 look.shoes);
        }

        GameObject& spine = Bone(hips, "Spine", {0.0f, 0.1f, 0.0f});
        // Widened by its scale, so every outfit's torso shares one mesh and one batch.
        Part(spine, "Torso", {0.0f, 0.27f, 0.0f}, PrimitiveShape::Capsule, {0.52f, 0.78f, 0.0f},
             look.top, {look.bodyWidth, 1.0f, look.bodyWidth});
        GameObject& neck = Bone(spine, "Neck", {0.0f, 0.6f, 0.0f});
        // The offsets add up to a head centre at 0.55 + 0.1 + 0.6 + 0.17 = 1.42. A camera that
        // frames the face depends on this sum.
        GameObject& head = Bone(neck, "Head", {0.0f, 0.17f, 0.0f});
        AddMesh(head, PrimitiveShape::Sphere, Vector3::One() * 0.44f, kSkinTone);
        Part(head, "Nose", {0.0f, -0.02f, 0.22f}, PrimitiveShape::Sphere, Vector3::One() * 0.1f,
             kSkinTone);
        // The sockets for hats and glasses are children of the head, so what they hold follows its
        // movement. The hat socket lies at 0.19, just under the crown at 0.22, so hats sit down
        // onto the head.
        GameObject& hatSocket = Bone(head, "HatSocket", {0.0f, 0.19f, 0.0f});
        GameObject& faceSocket = Bone(head, "FaceSocket", {0.0f, 0.04f, 0.18f});
        for (const auto& [side, shoulderName, armName, handName] :
             {std::tuple{-1.0f, "LeftShoulder", "LeftArm", "LeftHand"},
              std::tuple{1.0f, "RightShoulder", "RightArm", "RightHand"}}) {
            // The shoulder stays 0.05 outside the torso's radius at any body width: 0.31 from the
            // middle at width 1 and 0.375 at 1.25.
            GameObject& shoulder =
                Bone(spine, shoulderName, {(0.26f * look.bodyWidth + 0.05f) * side, 0.5f, 0.0f});
            GameObject& arm = Bone(shoulder, armName, {0.0f, 0.0f, 0.0f});
            limbs[side < 0.0f ? 2 : 3] = &arm;
            // Tilts each arm 10 degrees away from the body; the sign mirrors the tilt for the
            // other side.
            arm.GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 10.0f * side));
            Part(arm, "Sleeve", {0.0f, -0.24f, 0.0f}, PrimitiveShape::Capsule, {0.14f, 0.52f, 0.0f},
                 look.sleeves);
            GameObject& hand = Bone(arm, handName, {0.0f, -0.52f, 0.0f});
            AddMesh(hand, PrimitiveShape::Sphere, Vector3::One() * 0.14f, look.hands);
        }
        // Moves back with the torso's surface, from 0.26 at width 1 to 0.325 at 1.25, so a pack is
        // not swallowed by a wide body.
        GameObject& backSocket = Bone(spine, "BackSocket", {0.0f, 0.3f, -0.26f * look.bodyWidth});
        BuildOutfitExtra(look, spine, head);

        LimbSwing& swing = root.AddComponent<LimbSwing>();
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            swing.m_limbs[i] = Engine::Handle<GameObject>(limbs[i]);
        }
        auto& animator = root.AddComponent<Engine::AnimatorComponent>(SkinController());
        CharacterSkin& skin = root.AddComponent<CharacterSkin>();
        // Has to run after the bones exist and before the hands are bound, because the bindings
        // below ask the skin for its body parts.
        skin.SetupBodyparts();
        animator.BindHandBone(Engine::IKGoal::RightHand,
                              skin.GetTransform(CharacterSkin::CharacterBodyPart::RightHand));
        animator.BindHandBone(Engine::IKGoal::LeftHand,
                              skin.GetTransform(CharacterSkin::CharacterBodyPart::LeftHand));
        animator.BindHeadBone(&head);
        const std::array<Socket, 4> sockets{{{"Head", &head},
                                             {"HatSocket", &hatSocket},
                                             {"FaceSocket", &faceSocket},
                                             {"BackSocket", &backSocket}}};
        // Comes last because it needs both the finished sockets and the skin component whose slots
        // it fills.
        BuildAccessories(skin, sockets);
    });
}

} // namespace Tovel::Prefabs
