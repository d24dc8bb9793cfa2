#pragma once

#include "engine/anim/animator_component.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/physics/trigger_listener.h"
#include "engine/tween/tween.h"

#include <vector>

namespace Tovel {

class Character;

// Hears the inverse kinematics pass of an animator on another object (through the delegate on
// the animator's object).
class AnimatorIKReceiver : public Engine::Component {
public:
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
};

// On the animator's object: hands the animator's inverse kinematics pass to `receiver`.
class AnimatorIKDelegate : public Engine::Component {
public:
    Engine::Handle<AnimatorIKReceiver> receiver;

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::ConnectionList m_connections;
};

// A figure that turns its head towards the first character in its volume, smoothly, and looks
// ahead again when nobody is near.
class IKStareAtPlayer : public AnimatorIKReceiver, public Engine::ITriggerListener {
public:
    static constexpr float EyeHeight = 1.8f;
    static constexpr float FollowShare = 0.0625f;
    static constexpr float WeightFadeSeconds = 1.0f;

    Engine::Handle<Engine::AnimatorComponent> m_animator;

    // Finds the animator among its descendants, else its ancestors, and puts a delegate that
    // reports to this component on the animator's object.
    void SetupAnimator();
    // The characters still in the volume; one that was destroyed there is no longer counted.
    std::vector<Character*> CharactersNearby();
    float IKValue() const { return m_IKValue; }
    Engine::Vector3 IKPos() const { return m_IKPos; }

    void OnAnimatorIK(int layerIndex) override;
    void OnVolumeEnter(Engine::Collider& other) override;
    void OnVolumeLeave(Engine::Collider* other) override;
    void Awake() override;

private:
    std::vector<Engine::Handle<Character>> m_charactersNearby;
    float m_IKValue = 0.0f;
    bool m_hadIK = false;
    Engine::Tween m_IKTween;
    Engine::Vector3 m_IKPos;
};

} // namespace Tovel
