#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "game/characters/joystick.h"
#include "game/data/singleton.h"

#include <utility>

namespace Tovel {

class SlideArea;

// The single access point to touch input: raw first-touch and two-touch queries, the slide
// area's per-frame delta, and the active joystick (the fixed or the dynamic layout, as the saved
// `joystickIsDynamic` says; the other one's object is hidden). Every query is class-wide; the
// joystick and slide queries read zero while there is no instance.
class InputManager final : public Singleton<InputManager> {
public:
    static InputManager* singleton() { return Instance(); }

    // Touch 0 (the earliest finger on the screen, or the mouse).
    static bool touchDown();
    static bool isTouching();
    static bool touchUp();
    static Engine::Vector2 touchPosition();
    static int touchId();
    static bool twoTouchDown();
    static bool istwoTouching();
    static bool twoTouchUp();
    static std::pair<Engine::Vector2, Engine::Vector2> twoTouchPosition();

    static float sensitivity();
    static Engine::Vector2 moveDelta();

    static float joystickHorizontal();
    static float joystickVertical();
    static Engine::Vector2 joystickDirection();
    static bool joystickIsMoving();
    // Freezes the active joystick and releases it.
    static void StopJoystickInput();
    // Lets it take input again and releases it: steering resumes with the finger's next move.
    static void RestartJoystickInput();

    void SetJoysticks(Joystick* fixedJoystick, Joystick* dynamicJoystick);
    void SetSlideArea(SlideArea* slideArea);
    void SetSensitivity(float value) { m_sensitivity = value; }
    Joystick* GetActiveJoystick() const { return m_joystick.Get(); }
    // Hides both layouts and shows the one the saved setting names.
    void OnJoystickTypeChanged();

    void Start() override;
    void OnDestroy() override;

private:
    static Joystick* ActiveJoystick();

    Engine::Handle<SlideArea> m_slideArea;
    float m_sensitivity = 1.0f;
    Engine::Handle<Joystick> m_fixedJoystick;
    Engine::Handle<Joystick> m_dynamicJoystick;
    Engine::Handle<Joystick> m_joystick;
    Engine::Connection m_joystickTypeConnection;
};

} // namespace Tovel
