#include "game/prefabs/player_prefab.h"

#include "engine/anim/animator_component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/characters/character.h"
#include "game/characters/character_movement.h"
#include "game/economy/player_inventory.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/world/player_afk.h"
#include "game/world/stack_manager.h"

#include <utility>

namespace Tovel::Prefabs {

namespace {

constexpr float PlayerHeight = 1.8f;
constexpr float PlayerRadius = 0.35f;

// Idle, walking and idle-for-long states driven by "MovementSpeed" and "AFK".
Engine::AnimatorController SkinController() {
    using Engine::AnimatorConditionMode;
    Engine::AnimatorController controller;
    controller.parameters = {{"MovementSpeed", Engine::AnimatorParameterType::Float},
                             {"AFK", Engine::AnimatorParameterType::Bool}};
    for (const auto& [name, length] : {std::pair{"Idle", 1.0f}, {"Walk", 0.6f}, {"AFK", 2.0f}}) {
        Engine::AnimatorState state;
        state.name = name;
        state.length = length;
        controller.states.push_back(state);
    }
    controller.transitions = {
        {"Idle", "Walk", {{"MovementSpeed", AnimatorConditionMode::Greater, 0.05f}}, false, 1.0f},
        {"Walk", "Idle", {{"MovementSpeed", AnimatorConditionMode::Less, 0.05f}}, false, 1.0f},
        {"Idle", "AFK", {{"AFK", AnimatorConditionMode::If, 0.0f}}, false, 1.0f},
        {"AFK", "Idle", {{"AFK", AnimatorConditionMode::IfNot, 0.0f}}, false, 1.0f},
    };
    return controller;
}

Engine::Template SkinTemplate() {
    return Engine::Template("Skin", [](Engine::GameObject& root) {
        // The model carries its own colours (overalls, skin, hat).
        AddMesh(root, PrimitiveShape::Character, {0.0f, PlayerHeight, 0.0f},
                Engine::Color::White());
        root.AddComponent<Engine::AnimatorComponent>(SkinController());
    });
}

} // namespace

Engine::Template PlayerTemplate() {
    return Engine::Template("Player", [](Engine::GameObject& root) {
        root.SetTag("Player");
        root.SetLayer(PlayerLayer);
        Engine::Rigidbody& body = root.AddComponent<Engine::Rigidbody>();
        auto& capsule = root.AddComponent<Engine::CapsuleCollider>(
            PlayerRadius, PlayerHeight, Engine::CapsuleAxis::Y,
            Engine::Vector3{0.0f, PlayerHeight * 0.5f + 0.1f, 0.0f});

        Engine::GameObject& hand = root.CreateChild("HoseHand");
        hand.GetTransform().SetLocalPosition({0.3f, 1.0f, 0.45f});
        Engine::GameObject& cameraTarget = root.CreateChild("CameraTarget");
        // The goods are piled on the back, from the shoulders up.
        Engine::GameObject& stack = root.CreateChild("StackManager");
        stack.GetTransform().SetLocalPosition({0.0f, 1.1f, -0.5f});

        PlayerCharacter& player = root.AddComponent<PlayerCharacter>();
        player.m_defaultSkin = SkinTemplate();
        player.m_characterCollider = capsule;
        player.hoseHandTransform = hand;

        PlayerCharacterMovement& movement = root.AddComponent<PlayerCharacterMovement>();
        movement.m_rigidbody = body;
        movement.cameraFollowTransform = cameraTarget;
        player.m_characterMovement = movement;
        player.m_characterInventory = root.AddComponent<PlayerInventory>();
        player.m_characterAnimation = root.AddComponent<CharacterAnimation>();
        player.m_stackManager = stack.AddComponent<StackManager>();
        player.m_characterAFK = root.AddComponent<PlayerAFK>();
    });
}

} // namespace Tovel::Prefabs
