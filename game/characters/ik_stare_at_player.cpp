/*
 * Turns a character's gaze towards a character inside its volume and lets it go when the volume
 * empties. SetupAnimator finds the animator and puts a delegate on its object, which forwards each
 * inverse kinematics pass to OnAnimatorIK. The enter and leave handlers keep the list of nearby
 * characters, and each pass reads that list to choose a goal, fade the look weight and move the
 * look point.
 */
#include "game/characters/ik_stare_at_player.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_system.h"
#include "game/characters/character.h"

#include <algorithm>

namespace Tovel {

namespace {

// A collider may sit on a child object, so the character is looked up on the object of the
// attached body when there is one.
Character* CharacterOf(const Engine::Collider& collider) {
    const Engine::Rigidbody* body = collider.GetAttachedRigidbody();
    const Engine::GameObject& object =
        body != nullptr ? body->GetGameObject() : collider.GetGameObject();
    return object.GetComponent<Character>();
}

} // namespace

void AnimatorIKDelegate::Awake() {
    Engine::AnimatorComponent* animator = GetGameObject().GetComponent<Engine::AnimatorComponent>();
    if (animator == nullptr) {
        return;
    }
    m_connections += animator->onAnimatorIK.Connect([this](int layer) {
        // The receiver is read at each event, not when connecting, so it may be set after Awake,
        // and a destroyed one is skipped.
        if (AnimatorIKReceiver* target = receiver.Get()) {
            target->OnAnimatorIK(layer);
        }
    });
}

void AnimatorIKDelegate::OnDestroy() {
    m_connections.Clear();
}

// Children are searched before parents. An existing delegate is reused and its receiver replaced,
// so the last component set up on an animator gets the passes.
void IKStareAtPlayer::SetupAnimator() {
    Engine::AnimatorComponent* animator =
        GetGameObject().FindInChildren<Engine::AnimatorComponent>(true);
    if (animator == nullptr) {
        animator = GetGameObject().FindInParents<Engine::AnimatorComponent>(true);
    }
    m_animator = animator;
    if (animator == nullptr) {
        return;
    }
    Engine::GameObject& object = animator->GetGameObject();
    AnimatorIKDelegate* delegate = object.GetComponent<AnimatorIKDelegate>();
    if (delegate == nullptr) {
        delegate = &object.AddComponent<AnimatorIKDelegate>();
    }
    delegate->receiver = this;
}

void IKStareAtPlayer::Awake() {
    m_IKPos = GetTransform().GetPosition() + Engine::Vector3::Up() * EyeHeight;
}

// Drops the entries of destroyed characters first, so the returned pointers are not null. They
// should be used at once and not kept.
std::vector<Character*> IKStareAtPlayer::CharactersNearby() {
    std::erase_if(m_charactersNearby, [](const auto& handle) { return handle.Get() == nullptr; });
    std::vector<Character*> nearby;
    for (const auto& handle : m_charactersNearby) {
        nearby.push_back(handle.Get());
    }
    return nearby;
}

void IKStareAtPlayer::OnVolumeEnter(Engine::Collider& other) {
    if (Character* character = CharacterOf(other)) {
        // One entry per collider, not per character: if two colliders of one character enter and
        // one leaves, an entry remains and the character still counts as near.
        m_charactersNearby.emplace_back(character);
    }
}

void IKStareAtPlayer::OnVolumeLeave(Engine::Collider* other) {
    // A partner destroyed in the volume leaves without a name: its entry is already dead and
    // goes with the next count.
    Character* character = other != nullptr ? CharacterOf(*other) : nullptr;
    const auto found = std::find_if(m_charactersNearby.begin(), m_charactersNearby.end(),
                                    [&](const auto& handle) { return handle.Get() == character; });
    // The null check matters because a dead entry also compares equal to a null character.
    if (character != nullptr && found != m_charactersNearby.end()) {
        m_charactersNearby.erase(found);
    }
}

void IKStareAtPlayer::OnAnimatorIK(int /*layerIndex*/) {
    const std::vector<Character*> nearby = CharactersNearby();
    const bool someoneNear = !nearby.empty();
    // The fade starts only when the state flips; restarting it on every pass would keep it from
    // finishing. The old tween is killed so that two do not write the weight at once, and the new
    // one takes over from the current value, for example from 0.4 back to 0.
    if (someoneNear != m_hadIK) {
        m_IKTween.Kill();
        m_IKTween = Engine::TweenSystem::Of(GetEngine())
                        .To([this] { return m_IKValue; }, [this](float v) { m_IKValue = v; },
                            someoneNear ? 1.0f : 0.0f, WeightFadeSeconds)
                        .BindTo(*this);
        m_hadIK = someoneNear;
    }
    // The first live entry is the one that has been near longest. With nobody near, the goal is
    // the owner's own eye height.
    const Engine::Vector3 goal = (someoneNear ? nearby.front()->GetTransform().GetPosition()
                                              : GetTransform().GetPosition()) +
                                 Engine::Vector3::Up() * EyeHeight;
    // Each pass covers the share FollowShare of the remaining distance, so the gaze glides when
    // the goal jumps to another character.
    m_IKPos = Engine::Vector3::Lerp(m_IKPos, goal, FollowShare);
    if (Engine::AnimatorComponent* animator = m_animator.Get()) {
        animator->SetLookAtPosition(m_IKPos);
        animator->SetLookAtWeight(m_IKValue);
    }
}

} // namespace Tovel
