#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "game/characters/character.h"

#include <functional>

namespace Tovel {

class Level;
class PlayerCharacter;

// The movement base shared by every character: the walkability test, the speed measured over a
// physics step and the animator's "MovementSpeed", which rises at once and falls smoothly.
class CharacterMovement : public CharacterBehaviour {
public:
    // Raised on a physics step in which the character moved.
    Engine::Event<> onCharacterMove;

    // A ray straight down from one unit above the point, at most 10 long, against every layer
    // but the configuration's water layers and ignoring triggers, hits something.
    virtual bool CanWalk(Engine::Vector3 targetPos) const;
    // Distance moved over the last physics step as a fraction of the player's top speed.
    virtual float GetSpeed() const;
    void UpdateMovementSpeedAnimation();

    float lastAnimationSpeed() const { return m_lastAnimationSpeed; }

    void Start() override;
    void FixedUpdate() override { PhysicsStep(); }

protected:
    virtual void PhysicsStep() { UpdateMovementSpeedAnimation(); }

    Engine::Vector3 m_lastPosition;
    float m_lastAnimationSpeed = 0.0f;
};

// The player's steering: joystick with smoothing, a glide to a stop on release, sliding along
// what cannot be walked on, the leash that keeps the player within the hose's reach of the
// rope start, the camera lead, and teleports.
//
// Solid obstacles (the "Wall" layer) stop the body as a physics engine's collision response
// would: MoveTo's step is clipped by a collide-and-slide move of the body's capsule.
class PlayerCharacterMovement : public CharacterMovement {
public:
    static inline Engine::Event<Engine::Vector3> onPlayerMoveToPos;
    static inline Engine::Event<Engine::Vector3> onPlayerTeleport;
    // Raised by a teleport with how far the camera's follow target jumped (new - old position):
    // the camera following it cuts to the new place instead of gliding there.
    static inline Engine::Event<Engine::Vector3> onFollowTargetWarped;

    Engine::Handle<Engine::Rigidbody> m_rigidbody;
    float m_smoothSpeed = 0.125f;
    float m_cameraOffsetSpeed = 0.125f;
    float m_cameraOffsetDistance = 1.5f;
    Engine::Handle<Engine::GameObject> cameraFollowTransform;
    float maxRopeDistance = 100.0f;
    float sqrMaxRopeDistance = 10000.0f;

    float MoveSpeed() const { return m_moveSpeed; }
    void SetMoveSpeed(float speed);
    bool ready() const { return m_ready; }
    Engine::Vector2 lastDirection() const { return m_lastDirection; }
    Engine::Vector3 targetPos() const { return m_targetPos; }
    Engine::Vector3 lastValidPos() const { return m_lastValidPos; }
    Engine::Vector3 cameraPositionOffset() const { return m_cameraPositionOffset; }
    // The configuration's top speed.
    static float maxSpeed();
    PlayerCharacter* playerCharacter() const;

    void MoveTo(Engine::Vector3 position);
    void StopMove();
    void Move(Engine::Vector2 direction);
    void OnLevelLoaded();
    void Init();
    // Puts the player back on the last walkable point when it stands on an unwalkable one.
    void CorrectPosition();
    // Hose reach from the current level's pipe-size upgrade.
    void UpdateHoseReach();

    // Freezes the joystick, calls onBlackScreen, moves the player and lets the joystick go. With
    // `fade` this happens behind a fade to black and back, touches blocked all along.
    void Teleport(Engine::Vector3 position, bool fade, std::function<void()> onBlackScreen);
    void TeleportInstantly(Engine::Vector3 position, std::function<void()> onTeleportationDone);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

protected:
    void PhysicsStep() override;

private:
    Engine::Routine InitRoutine();
    Engine::Routine TeleportRoutine(Engine::Vector3 position,
                                    std::function<void()> onTeleportationDone);
    Engine::Vector3 Position() const { return GetTransform().GetPosition(); }
    void SetHorizontalVelocity(Engine::Vector3 velocity);

    Engine::Vector2 m_lastDirection;
    float m_maxSpeedMultiplier = 0.0f;
    float m_moveSpeed = 0.0f;
    Engine::Vector3 m_targetPos;
    Engine::RoutineHandle m_teleportRoutine;
    Engine::RoutineHandle m_initRoutine;
    bool m_ready = false;
    Engine::Vector3 m_cameraPositionOffset;
    Engine::Vector3 m_lastValidPos;
    Engine::ConnectionList m_connections;
};

} // namespace Tovel
