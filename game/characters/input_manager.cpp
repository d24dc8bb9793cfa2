/*
 * Answers touch queries straight from the current input system, and joystick and slide queries
 * from the handles the singleton holds. Start subscribes to the joystick type event and picks the
 * active layout, which the joystick queries then reach through ActiveJoystick. SetJoysticks stores
 * the layouts without picking one, so it has to run before Start, or be followed by
 * OnJoystickTypeChanged.
 */
#include "game/characters/input_manager.h"

#include "engine/input/input_system.h"
#include "game/characters/joystick_settings.h"
#include "game/characters/slide_area.h"

namespace Tovel {

using Engine::TouchPhase;
using Engine::Vector2;

namespace {

const Engine::Input& CurrentInput() {
    return Engine::InputSystem::Current().GetInput();
}

// Callers test this first and rely on && or ?: to stop there, so GetTouch is not asked for an
// index beyond the count.
bool HasTouches(std::size_t count) {
    return CurrentInput().TouchCount() >= count;
}

TouchPhase PhaseOf(std::size_t index) {
    return CurrentInput().GetTouch(index).phase;
}

} // namespace

bool InputManager::touchDown() {
    return HasTouches(1) && PhaseOf(0) == TouchPhase::Began;
}

// False in the frames where touch 0 begins or ends, so touchDown, isTouching and touchUp exclude
// one another.
bool InputManager::isTouching() {
    return HasTouches(1) &&
           (PhaseOf(0) == TouchPhase::Moved || PhaseOf(0) == TouchPhase::Stationary);
}

bool InputManager::touchUp() {
    return HasTouches(1) && PhaseOf(0) == TouchPhase::Ended;
}

Vector2 InputManager::touchPosition() {
    return HasTouches(1) ? CurrentInput().GetTouch(0).position : Vector2{};
}

int InputManager::touchId() {
    return HasTouches(1) ? CurrentInput().GetTouch(0).fingerId : -1;
}

// The first finger must already be moving or resting. Two fingers that land in the same frame both
// read Began, which gives false.
bool InputManager::twoTouchDown() {
    return HasTouches(2) && isTouching() && PhaseOf(1) == TouchPhase::Began;
}

bool InputManager::istwoTouching() {
    return HasTouches(2) && ((isTouching() && PhaseOf(1) == TouchPhase::Moved) ||
                             PhaseOf(1) == TouchPhase::Stationary);
}

// Either finger lifting counts, as long as both are still listed in that frame.
bool InputManager::twoTouchUp() {
    return HasTouches(2) && ((isTouching() && PhaseOf(1) == TouchPhase::Ended) || touchUp());
}

std::pair<Vector2, Vector2> InputManager::twoTouchPosition() {
    return {touchPosition(), HasTouches(2) ? CurrentInput().GetTouch(1).position : Vector2{}};
}

// Without an instance the factor is 1, which leaves a product unchanged.
float InputManager::sensitivity() {
    const InputManager* instance = singleton();
    return instance != nullptr ? instance->m_sensitivity : 1.0f;
}

Vector2 InputManager::moveDelta() {
    const InputManager* instance = singleton();
    const SlideArea* area = instance != nullptr ? instance->m_slideArea.Get() : nullptr;
    return area != nullptr ? area->delta * instance->m_sensitivity : Vector2{};
}

Joystick* InputManager::ActiveJoystick() {
    const InputManager* instance = singleton();
    return instance != nullptr ? instance->m_joystick.Get() : nullptr;
}

float InputManager::joystickHorizontal() {
    const Joystick* joystick = ActiveJoystick();
    return joystick != nullptr ? joystick->Horizontal() : 0.0f;
}

float InputManager::joystickVertical() {
    const Joystick* joystick = ActiveJoystick();
    return joystick != nullptr ? joystick->Vertical() : 0.0f;
}

Vector2 InputManager::joystickDirection() {
    const Joystick* joystick = ActiveJoystick();
    return joystick != nullptr ? joystick->Direction() : Vector2{};
}

// A frozen joystick counts as still, even if its input is not zero.
bool InputManager::joystickIsMoving() {
    const Joystick* joystick = ActiveJoystick();
    return joystick != nullptr && joystick->isMoving() && joystick->canInput;
}

void InputManager::StopJoystickInput() {
    if (Joystick* joystick = ActiveJoystick()) {
        // Freezing alone would keep the last input, since OnDrag then returns before changing it;
        // the release below clears it.
        joystick->canInput = false;
        joystick->OnPointerUp();
    }
}

void InputManager::RestartJoystickInput() {
    if (Joystick* joystick = ActiveJoystick()) {
        joystick->canInput = true;
        joystick->OnPointerUp();
    }
}

void InputManager::SetJoysticks(Joystick* fixedJoystick, Joystick* dynamicJoystick) {
    m_fixedJoystick = fixedJoystick;
    m_dynamicJoystick = dynamicJoystick;
}

void InputManager::SetSlideArea(SlideArea* slideArea) {
    m_slideArea = slideArea;
}

void InputManager::OnJoystickTypeChanged() {
    for (const Engine::Handle<Joystick>& layout : {m_fixedJoystick, m_dynamicJoystick}) {
        if (Joystick* joystick = layout.Get()) {
            joystick->GetGameObject().SetActive(false);
        }
    }
    // If the chosen handle is empty, both layouts stay hidden and the joystick queries read zero.
    m_joystick = JoystickSettings::joystickIsDynamic() ? m_dynamicJoystick : m_fixedJoystick;
    if (Joystick* joystick = m_joystick.Get()) {
        joystick->GetGameObject().SetActive(true);
    }
}

void InputManager::Start() {
    if (!IsInstance()) {
        return;
    }
    m_joystickTypeConnection =
        JoystickSettings::onJoystickTypeUpdated.Connect([this] { OnJoystickTypeChanged(); });
    // The event reports later changes, so the setting in force now is applied by hand.
    OnJoystickTypeChanged();
}

void InputManager::OnDestroy() {
    // The callback holds `this` and the event is static, so it would otherwise outlive this
    // component and call into it.
    m_joystickTypeConnection.Disconnect();
}

} // namespace Tovel
