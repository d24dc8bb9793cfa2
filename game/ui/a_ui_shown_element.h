#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace Tovel {
class GameAssets;
class GameDatas;
struct ApplicationSettings;
struct GameSettings;
} // namespace Tovel

namespace Tovel::UI {

class AUIManager;

// What panels and popups share: a show and a hide routine of which only the latest runs, their
// durations, the touch blocker that is on while they cannot be clicked, and the UI manager that
// owns them.
class AUIShownElement : public Engine::Component {
public:
    // Authored set-up.
    void SetShowDuration(float seconds) { m_showDuration = seconds; }
    void SetHideDuration(float seconds) { m_hideDuration = seconds; }
    float GetShowDuration() const { return m_showDuration; }
    float GetHideDuration() const { return m_hideDuration; }
    void SetBlockClickObject(Engine::GameObject* blocker) { m_blockClickGO = blocker; }

    bool IsShowing() const { return IsRoutineRunning(m_showRoutine); }
    bool IsHiding() const { return IsRoutineRunning(m_hideRoutine); }

    // With a touch blocker: true exactly when it is off. Without one: always true.
    bool CanClick() const;
    void SetCanClick(bool canClick);

    void SetUIManager(AUIManager* manager);
    AUIManager* UIManager() const;

    // Reached through the application manager.
    static const GameSettings& gameConfig();
    static const ApplicationSettings& appConfig();
    static GameAssets& gameAssets();
    static GameDatas& gameData();

protected:
    void StopShowAndHide();
    // Stops the show or hide in progress, then, when the scene object is active (routines
    // cannot run on an inactive one), starts the routine that make() returns into slot.
    template <class Make>
    void Restart(Engine::RoutineHandle& slot, Make&& make) {
        StopShowAndHide();
        if (GetGameObject().IsActiveInHierarchy()) {
            slot = StartRoutine(make());
        }
    }

    float m_showDuration = 0.4f;
    float m_hideDuration = 0.4f;
    Engine::Handle<Engine::GameObject> m_blockClickGO;
    Engine::RoutineHandle m_showRoutine;
    Engine::RoutineHandle m_hideRoutine;

private:
    Engine::Handle<AUIManager> m_UIManager;
};

} // namespace Tovel::UI
