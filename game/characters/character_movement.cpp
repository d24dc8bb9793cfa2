/*
 * Moves characters over walkable ground and steers the player from the joystick. Each physics step
 * of the player first corrects the position, then eases the speed, picks a target that the hose
 * and the ground allow, and turns it into a body velocity that walls may shorten or redirect. The
 * last valid position is shared by these checks and is where a player who left the ground is put
 * back. Steering waits for the ready flag, which a level load drops and a routine raises once
 * application, data and level exist. Teleports rewrite all remembered positions together.
 */
#include "game/characters/character_movement.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_system.h"
#include "game/app/application_manager.h"
#include "game/app/fade_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/input_manager.h"
#include "game/data/upgrade_asset.h"
#include "game/world/level.h"
#include "game/world/water_source.h"

namespace Tovel {

namespace {

constexpr float WalkRayHeight = 1.0f;
// Measured from the raised start, so ground counts down to 9 units below the tested point and up
// to 1 above it.
constexpr float WalkRayLength = 10.0f;
constexpr float GlideFactor = 0.3f;
constexpr float FacingFactor = 0.3f;
// Compared with squared lengths, so it stands for a length of 0.00001.
constexpr float VectorTolerance = 1e-10f;

Engine::LayerMask WalkableMask() {
    // Before the configuration exists no layer is left out, and every layer counts as ground.
    const auto water = ApplicationManager::isInitialized()
                           ? ApplicationManager::config().game.waterLayer
                           : Engine::LayerMask::None().value;
    return ~Engine::LayerMask{water};
}

Engine::Vector3 Horizontal(Engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

// How far to one side a character looks for the end of an obstacle it walked into head-on, and
// in what steps: farther than this it is a wall, which stops the character.
constexpr float SidestepSearch = 0.8f;
constexpr float SidestepSearchStep = 0.05f;
// A move shortened below this share of its length, into a face within this cosine of square on,
// is head-on: collide-and-slide leaves nothing to slide along.
constexpr float HeadOnShare = 0.2f;
constexpr float HeadOnCosine = 0.95f;

// The side (+1 along `side`, -1 against it, 0 for none) where the obstacle ahead ends sooner:
// the first lateral offset at which the way forward is free, tested at the capsule's centre and
// at the height of its lower end, where low obstacles are.
int SideWhereTheObstacleEnds(const Engine::CharacterCapsule& capsule, Engine::Vector3 forward,
                             Engine::Vector3 side, Engine::LayerMask mask) {
    // Height of the lower cap's centre relative to the capsule's centre: radius 0.5 and height 2
    // give -0.5. The minimum with 0 below keeps a capsule shorter than its diameter from being
    // tested above its centre.
    const float lowHeight = capsule.radius - capsule.height * 0.5f;
    const float reach = capsule.radius * 2.0f;
    const auto freeAt = [&](float offset) {
        for (const float height : {0.0f, std::min(lowHeight, 0.0f)}) {
            const Engine::Vector3 origin =
                capsule.position + side * offset + Engine::Vector3{0, height, 0};
            if (Engine::Physics::Raycast(origin, forward, reach, mask)) {
                return false;
            }
        }
        return true;
    };
    // Offsets grow outwards and both sides are tried at each one, so the nearer end wins; at equal
    // distance the positive side does.
    for (float offset = SidestepSearchStep; offset <= SidestepSearch;
         offset += SidestepSearchStep) {
        if (freeAt(offset)) {
            return 1;
        }
        if (freeAt(-offset)) {
            return -1;
        }
    }
    return 0;
}

} // namespace

// ---- CharacterMovement ----

bool CharacterMovement::CanWalk(Engine::Vector3 targetPos) const {
    // Looks for ground straight below a point. The water layer is masked out and triggers are
    // ignored, so neither of them can hold a character up.
    const auto hit = Engine::Physics::Raycast(targetPos + Engine::Vector3::Up() * WalkRayHeight,
                                              Engine::Vector3::Down(), WalkRayLength,
                                              WalkableMask(), Engine::QueryTriggers::Ignore);
    return hit.has_value() && hit->distance < WalkRayLength;
}

// Speed as a share of the player's top speed, taken from the distance since the last remembered
// position. Moving 0.1 in a step of 0.02 s is 5 units per second, which is 1 at a top speed of 5.
// A zero top speed or step gives 0 instead of a division by zero.
float CharacterMovement::GetSpeed() const {
    const float top = PlayerCharacterMovement::maxSpeed();
    const float step = GetTime().GetFixedDeltaTime();
    if (!(top > 0.0f) || !(step > 0.0f)) {
        return 0.0f;
    }
    return Engine::Vector3::Distance(m_lastPosition, GetTransform().GetPosition()) / step / top;
}

void CharacterMovement::UpdateMovementSpeedAnimation() {
    const Character* owner = character.Get();
    if (owner == nullptr || !owner->isInitialized()) {
        return;
    }
    const float speed = GetSpeed();
    // A rise shows at once, while a fall closes a fifth of the gap per call: from 1 towards 0 it
    // gives 0.8, then 0.64. The move event below uses the raw speed, so it stops without this
    // delay.
    const float value = speed > m_lastAnimationSpeed
                            ? speed
                            : Engine::Maths::Lerp(m_lastAnimationSpeed, speed, 0.2f);
    m_lastAnimationSpeed = value;
    if (Engine::AnimatorComponent* animator = owner->animator()) {
        animator->SetFloat("MovementSpeed", value);
    }
    if (speed > 0.05f) {
        onCharacterMove.Raise();
    }
    // Updated last, because GetSpeed measures from it.
    m_lastPosition = GetTransform().GetPosition();
}

void CharacterMovement::Start() {
    // Makes the first speed measurement start from where the character stands.
    m_lastPosition = GetTransform().GetPosition();
}

// ---- PlayerCharacterMovement ----

float PlayerCharacterMovement::maxSpeed() {
    return ApplicationManager::isInitialized() ? ApplicationManager::config().game.maxPlayerSpeed
                                               : 0.0f;
}

PlayerCharacter* PlayerCharacterMovement::playerCharacter() const {
    return dynamic_cast<PlayerCharacter*>(character.Get());
}

void PlayerCharacterMovement::SetMoveSpeed(float speed) {
    // The inner maximum keeps the upper bound from falling below the lower one if the configured
    // speed is negative.
    m_moveSpeed = Engine::Maths::Clamp(speed, 0.0f, std::max(0.0f, maxSpeed()));
}

void PlayerCharacterMovement::Awake() {
    m_connections += GameManager::onLevelLoaded.Connect([this] { OnLevelLoaded(); });
    m_connections += UpgradeAsset::onUpgradeDone.Connect([this](const std::string& name) {
        // The event reports any upgrade by name; only the one that sets the hose length matters
        // here.
        if (const UpgradeAsset* pipe = Level::pipeSizeUpgradeAsset();
            pipe != nullptr && pipe->upgradeName() == name) {
            UpdateHoseReach();
        }
    });
}

void PlayerCharacterMovement::OnDestroy() {
    m_connections.Clear();
}

void PlayerCharacterMovement::OnLevelLoaded() {
    // Holds back steering and position correction until InitRoutine has run for the new level.
    m_ready = false;
    GameDatas::RegisterOnInitializedCallback(
        [self = Engine::Handle<PlayerCharacterMovement>(this)] {
            if (PlayerCharacterMovement* movement = self.Get()) {
                movement->Init();
            }
        });
    if (const Level* level = Level::current()) {
        GetTransform().SetPosition(level->startPosition());
    }
    UpdateHoseReach();
}

void PlayerCharacterMovement::Init() {
    // An earlier routine may still be waiting; stopping it leaves a single one to raise the ready
    // flag.
    StopRoutine(m_initRoutine);
    m_initRoutine = StartRoutine(InitRoutine());
}

Engine::Routine PlayerCharacterMovement::InitRoutine() {
    while (!ApplicationManager::isInitialized() || !GameDatas::IsInitialized()) {
        co_await Engine::NextFrame{};
    }
    while (Level::current() == nullptr) {
        co_await Engine::NextFrame{};
    }
    m_ready = true;
}

void PlayerCharacterMovement::UpdateHoseReach() {
    const UpgradeAsset* pipe = Level::pipeSizeUpgradeAsset();
    if (pipe == nullptr || !ApplicationManager::isInitialized()) {
        return;
    }
    const float reach =
        pipe->GetUpgradeTotalValueFromProgress(pipe->UpgradeLevel(ApplicationManager::datas()));
    maxRopeDistance = reach;
    // Kept squared as well, so Move can compare distances without a square root; the two must
    // change together.
    sqrMaxRopeDistance = reach * reach;
}

void PlayerCharacterMovement::SetHorizontalVelocity(Engine::Vector3 velocity) {
    if (Engine::Rigidbody* body = m_rigidbody.Get()) {
        // The vertical part is kept, so steering does not cancel a fall.
        body->SetVelocity({velocity.x, body->GetVelocity().y, velocity.z});
    }
}

// Turns a target position into the velocity that covers the way in one fixed step: 0.1 units in
// 0.02 s becomes 5 units per second. The step must be above zero. A character whose collider is
// not a capsule skips the wall handling.
void PlayerCharacterMovement::MoveTo(Engine::Vector3 position) {
    const float step = GetTime().GetFixedDeltaTime();
    const Engine::Vector3 current = Position();
    Engine::Vector3 delta = Horizontal(position - current);
    const Character* owner = character.Get();
    const auto* capsule =
        owner != nullptr ? dynamic_cast<const Engine::CapsuleCollider*>(owner->characterCollider())
                         : nullptr;
    if (capsule != nullptr) {
        const Engine::CharacterCapsule body{current + capsule->GetCenter(), capsule->GetRadius(),
                                            capsule->GetHeight()};
        const Engine::LayerMask walls = Engine::LayerMask::GetMask({"Wall"});
        Engine::CharacterMoveResult moved =
            Engine::Physics::MoveCharacter(body, delta, walls, capsule);
        const float wanted = delta.Magnitude();
        const Engine::Vector3 forward = wanted > 0.0f ? delta / wanted : Engine::Vector3{};
        // Two conditions make a hit head-on. With 0.1 wanted, less than 0.02 was covered, and the
        // wall's normal points back against the motion within about 18 degrees. A slanted wall
        // fails the second and keeps its slide.
        if (moved.collided &&
            Horizontal(moved.position - body.position).Magnitude() < wanted * HeadOnShare &&
            Engine::Vector3::Dot(Horizontal(moved.lastNormal).Normalized(), forward) <
                -HeadOnCosine) {
            // Walking square into a small obstacle: step round it by the nearer end, as the
            // player means to get past it.
            const Engine::Vector3 side{-forward.z, 0.0f, forward.x};
            // The sidestep replaces the blocked move with one of the same length to the side,
            // itself stopped by walls. When neither side opens up, the blocked result stands.
            if (const int turn = SideWhereTheObstacleEnds(body, forward, side, walls); turn != 0) {
                moved = Engine::Physics::MoveCharacter(
                    body, side * (wanted * static_cast<float>(turn)), walls, capsule);
            }
        }
        // Only the horizontal part is used, so sliding along a wall cannot lift or lower the
        // character.
        delta = Horizontal(moved.position - body.position);
    }
    SetHorizontalVelocity(delta / step);
}

void PlayerCharacterMovement::StopMove() {
    m_targetPos = Position();
    SetHorizontalVelocity({});
    // With the speed at zero, the next start eases up from rest again.
    SetMoveSpeed(0.0f);
}

void PlayerCharacterMovement::Move(Engine::Vector2 direction) {
    const Engine::Vector3 v{direction.x, 0.0f, direction.y};
    // The stick's length scales the pace: at 0.5, a move speed of 6 and a step of 0.02 s give a
    // step of 0.06.
    m_maxSpeedMultiplier = v.Magnitude();
    const Engine::Vector3 current = Position();
    const Engine::Vector3 step =
        v.Normalized() * GetTime().GetFixedDeltaTime() * m_moveSpeed * m_maxSpeedMultiplier;
    m_targetPos = current + Engine::Vector3{step.x, 0.0f, step.z};

    if (const WaterSource* source = WaterSource::Current()) {
        const Engine::Vector3 ropeStart = source->ropeStartPosition();
        const Engine::Vector3 d = m_targetPos - ropeStart;
        // Beyond the hose's reach the target is pulled back towards the source. For an offset of
        // (6, 0, 8) and a reach of 5, the direction (0.6, 0, 0.8) puts it at (3, 0, 4) from the
        // rope's start.
        if (d.SqrMagnitude() > sqrMaxRopeDistance) {
            const Engine::Vector3 n = d.Normalized();
            m_targetPos = ropeStart + Engine::Vector3{n.x, 0.0f, n.z} * maxRopeDistance;
        }
    }

    // The current position is recorded only while there is ground under it, so the fallback below
    // returns to a place that had some.
    if (CanWalk(current)) {
        m_lastValidPos = current;
    } else {
        if (Engine::Rigidbody* body = m_rigidbody.Get()) {
            body->SetVelocity({});
        }
        GetTransform().SetPosition(m_lastValidPos);
    }

    // Slide: the world's forward axis alone, then its right axis alone.
    bool walkable = CanWalk(m_targetPos);
    // A diagonal step of (0.06, 0, 0.08) that ends over water is retried as (0, 0, 0.08) and then
    // as (0.06, 0, 0), so the player follows the shore instead of sticking to it. If both fail,
    // the player stops.
    if (!walkable) {
        m_targetPos = current + Engine::Vector3{0.0f, 0.0f, step.z};
        walkable = CanWalk(m_targetPos);
    }
    if (!walkable) {
        m_targetPos = current + Engine::Vector3{step.x, 0.0f, 0.0f};
        walkable = CanWalk(m_targetPos);
    }
    if (walkable) {
        MoveTo(m_targetPos);
    } else {
        StopMove();
    }

    // Turns part of the way each step instead of snapping round; a weaker stick pulls less on the
    // facing. A blend of almost no length has no direction to look along and leaves the rotation
    // alone.
    const Engine::Vector3 forward =
        Engine::Vector3::Lerp(GetTransform().GetForward(), v, FacingFactor);
    if (forward.SqrMagnitude() > VectorTolerance) {
        GetTransform().SetRotation(Engine::Quaternion::LookRotation(forward));
    }
}

// Puts a player without ground below back to the last valid position and drops the whole velocity,
// which would otherwise carry the body off again. It runs in the physics step and in both frame
// updates, because the body can move between them.
void PlayerCharacterMovement::CorrectPosition() {
    const Engine::Vector3 current = Position();
    if (!CanWalk(current)) {
        if (Engine::Rigidbody* body = m_rigidbody.Get()) {
            body->SetVelocity({});
        }
        GetTransform().SetPosition(m_lastValidPos);
        return;
    }
    m_lastValidPos = current;
}

void PlayerCharacterMovement::PhysicsStep() {
    if (!m_ready) {
        return;
    }
    CorrectPosition();
    if (InputManager::joystickIsMoving()) {
        const Engine::Vector2 direction = InputManager::joystickDirection();
        // Closes a fixed share of the gap to top speed each step, so the start is quick and then
        // levels off.
        SetMoveSpeed(Engine::Maths::Lerp(m_moveSpeed, maxSpeed(), m_smoothSpeed));
        Move(direction);
        m_lastDirection = direction;
    } else {
        // Direction and speed each keep 0.7 per step, and Move multiplies them, so the gliding
        // pace falls to 0.49 of itself each time. From a full stick, the direction drops below the
        // tolerance after 33 steps and the player stops.
        m_lastDirection = Engine::Vector2::Lerp(m_lastDirection, {}, GlideFactor);
        SetMoveSpeed(Engine::Maths::Lerp(m_moveSpeed, 0.0f, GlideFactor));
        if (m_lastDirection.SqrMagnitude() < VectorTolerance) {
            StopMove();
        } else {
            // The player keeps facing where it went while it glides.
            const Engine::Quaternion facing = GetTransform().GetRotation();
            Move(m_lastDirection);
            GetTransform().SetRotation(facing);
        }
    }
    UpdateMovementSpeedAnimation();
    onPlayerMoveToPos.Raise(Position());
    if (Engine::Rigidbody* body = m_rigidbody.Get()) {
        const Engine::Vector3 velocity = body->GetVelocity();
        // Upward motion is halved each step, 2 to 1 to 0.5, which damps hops off edges; falling is
        // left untouched.
        if (velocity.y > 0.0f) {
            body->SetVelocity({velocity.x, velocity.y * 0.5f, velocity.z});
        }
    }
}

void PlayerCharacterMovement::Update() {
    if (m_ready) {
        CorrectPosition();
    }
}

void PlayerCharacterMovement::LateUpdate() {
    if (!m_ready) {
        return;
    }
    // Corrected once more before the camera target is placed, so the camera does not follow a
    // position that is about to be undone.
    CorrectPosition();
    const float top = maxSpeed();
    Engine::Vector3 lead;
    if (InputManager::joystickIsMoving() && top > 0.0f) {
        const Engine::Vector2 stick = InputManager::joystickDirection();
        // The camera looks ahead in proportion to the speed: half of top speed with a full stick
        // gives half the offset distance. Without input the lead is zero, and the offset eases
        // back to the player.
        lead =
            Engine::Vector3{stick.x, 0.0f, stick.y} * (m_moveSpeed / top * m_cameraOffsetDistance);
    }
    m_cameraPositionOffset =
        Engine::Vector3::Lerp(m_cameraPositionOffset, lead, m_cameraOffsetSpeed);
    if (Engine::GameObject* follow = cameraFollowTransform.Get()) {
        follow->GetTransform().SetPosition(Position() + m_cameraPositionOffset);
    }
}

// The joystick stays stopped until the player stands at the new place; both paths restart it from
// the callback that TeleportInstantly runs at the end. Without a fade, onBlackScreen runs just
// before the move.
void PlayerCharacterMovement::Teleport(Engine::Vector3 position, bool fade,
                                       std::function<void()> onBlackScreen) {
    InputManager::StopJoystickInput();
    if (!fade) {
        if (onBlackScreen) {
            onBlackScreen();
        }
        TeleportInstantly(position, [] { InputManager::RestartJoystickInput(); });
        return;
    }
    const float delay = ApplicationManager::isInitialized()
                            ? ApplicationManager::config().ui.fadeTransitionDuration
                            : UISettings{}.fadeTransitionDuration;
    // Once the player stands at the new place, the joystick is let go and the scene revealed.
    const auto reveal = [delay] {
        InputManager::RestartJoystickInput();
        FadeManager::FadeOut(delay, {}, true);
    };
    FadeManager::FadeIn(
        delay,
        [self = Engine::Handle<PlayerCharacterMovement>(this), position,
         onBlackScreen = std::move(onBlackScreen), reveal] {
            if (onBlackScreen) {
                onBlackScreen();
            }
            if (PlayerCharacterMovement* movement = self.Get()) {
                movement->TeleportInstantly(position, reveal);
            } else {
                reveal();
            }
        },
        true);
}

void PlayerCharacterMovement::TeleportInstantly(Engine::Vector3 position,
                                                std::function<void()> onTeleportationDone) {
    if (Character* owner = character.Get()) {
        owner->Ride(false);
    }
    // A newer teleport replaces one still waiting for the level, and the older one's callback does
    // not run.
    StopRoutine(m_teleportRoutine);
    m_teleportRoutine = StartRoutine(TeleportRoutine(position, std::move(onTeleportationDone)));
}

Engine::Routine
PlayerCharacterMovement::TeleportRoutine(Engine::Vector3 position,
                                         std::function<void()> onTeleportationDone) {
    while (!ApplicationManager::isInitialized()) {
        co_await Engine::NextFrame{};
    }
    while (Level::current() == nullptr) {
        co_await Engine::NextFrame{};
    }
    m_cameraPositionOffset = {};
    const Engine::Vector3 old = Position();
    GetTransform().SetPosition(position);
    // All remembered positions move along with the player. An old m_lastPosition would show the
    // jump as a burst of speed in the animation, and an old m_lastValidPos could pull the player
    // back to where it came from.
    m_targetPos = position;
    m_lastPosition = position;
    m_lastValidPos = position;
    if (Engine::GameObject* follow = cameraFollowTransform.Get()) {
        follow->GetTransform().SetPosition(position);
    }
    // Passes the jump as a difference, so that listeners can shift by it rather than glide across
    // the distance.
    onFollowTargetWarped.Raise(position - old);
    if (onTeleportationDone) {
        onTeleportationDone();
    }
    // Raised after the callback, so listeners run when the caller's own work is done.
    onPlayerTeleport.Raise(position);
}

} // namespace Tovel
