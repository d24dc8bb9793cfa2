/*
 * Assembles the player as a template: physics on the root, child objects for the hand, camera
 * target and carried stack, then the character components. PlayerCharacter is the hub, and the
 * other parts are created here and stored in its fields. Two links run beside it: the stack's
 * mount is paired with a body part in CharacterConstraints, and the footstep event reaches the
 * dust emitter through AnimationEventCallback.
 */
#include "game/prefabs/player_prefab.h"

#include "engine/anim/parent_constraint.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_system_component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/contact_shadow_component.h"
#include "game/characters/animation_event_callback.h"
#include "game/characters/character.h"
#include "game/characters/character_constraints.h"
#include "game/characters/character_movement.h"
#include "game/economy/player_inventory.h"
#include "game/prefabs/skin_prefab.h"
#include "game/world/player_afk.h"
#include "game/world/stack_manager.h"

namespace Tovel::Prefabs {

namespace {

constexpr float PlayerHeight = 1.8f;
constexpr float PlayerRadius = 0.35f;

// Dust kicked up at each footstep.
void AddFootstepDust(Engine::GameObject& root, AnimationEventCallback& relay) {
    Engine::GameObject& dust = root.CreateChild("FootstepDust");
    dust.GetTransform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    // The emitter sends along its forward: upwards, in a wide cone.
    dust.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    auto& particles = dust.AddComponent<Engine::ParticleSystemComponent>(false);
    Engine::ParticleSystem& system = particles.GetParticleSystem();
    // Not looping, so one play is one short puff.
    system.main = {.duration = 0.1f,
                   .loop = false,
                   .startSpeed = 0.6f,
                   .startLifetime = 0.45f,
                   .startSize = 0.16f,
                   .startColor = {0.78f, 0.68f, 0.52f, 0.8f},
                   .maxParticles = 40};
    system.shape = {.angle = 80.0f, .radius = 0.15f};
    // Nothing is emitted over time, just 4 particles at time 0. With the cap of 40, ten such
    // bursts fit at once.
    system.emission = {.rateOverTime = 0.0f, .bursts = {{0.0f, 4}}};
    // Ends at zero alpha, so the dust fades out instead of vanishing abruptly.
    system.colorOverLifetime = {.enabled = true, .end = {1.0f, 1.0f, 1.0f, 0.0f}};
    relay.m_footstepPS = particles;
}

} // namespace

Engine::Template PlayerTemplate() {
    return Engine::Template("Player", [](Engine::GameObject& root) {
        root.SetTag("Player");
        root.SetLayer(PlayerLayer);
        root.AddComponent<Engine::ContactShadow>();
        Engine::Rigidbody& body = root.AddComponent<Engine::Rigidbody>();
        // The centre is at 1.8 * 0.5 + 0.1 = 1.0, which lifts the capsule 0.1 above where it would
        // rest on the root's origin.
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
        // The first outfit is the default, so OutfitNames() must not be empty: front() needs an
        // element.
        player.m_defaultSkin = SkinTemplate(OutfitNames().front());
        player.m_characterCollider = capsule;
        player.hoseHandTransform = hand;

        PlayerCharacterMovement& movement = root.AddComponent<PlayerCharacterMovement>();
        movement.m_rigidbody = body;
        movement.cameraFollowTransform = cameraTarget;
        player.m_characterMovement = movement;
        player.m_characterInventory = root.AddComponent<PlayerInventory>();
        player.m_characterAnimation = root.AddComponent<CharacterAnimation>();
        player.m_stackManager = stack.AddComponent<StackManager>();
        // The stack rides on the skin's back: its spine is the mount.
        auto& mount = stack.AddComponent<Engine::ParentConstraint>();
        // The source object is left empty because the spine belongs to the skin, which this
        // template does not create. Only the weight and the offset, up and behind, are set here.
        mount.AddSource({{}, 1.0f, Engine::Vector3{0.0f, 0.45f, -0.5f}, {}});
        auto& constraints = root.AddComponent<CharacterConstraints>();
        constraints.m_character = player;
        // Names the body part the mount belongs to, so the pairing does not depend on a particular
        // skin's objects.
        constraints.m_characterConstraintList.push_back(
            {mount, CharacterSkin::CharacterBodyPart::Spine});
        player.m_characterConstraints = constraints;

        auto& relay = root.AddComponent<AnimationEventCallback>();
        relay.callbackKeys = {"Footstep"};
        // The callback is stored in the relay it refers to, so the captured reference is good as
        // long as that component stays at the same address. Keys and callbacks are filled in step,
        // one of each.
        relay.callbacks = {[&relay] {
            relay.PlayFootStepEffects();
        }};
        AddFootstepDust(root, relay);
        player.m_animationEventCallback = relay;
        player.m_characterAFK = root.AddComponent<PlayerAFK>();
    });
}

} // namespace Tovel::Prefabs
