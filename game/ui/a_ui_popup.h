#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <functional>

namespace Tovel {
class GameAssets;
class GameDatas;
struct GameSettings;
} // namespace Tovel

namespace Tovel::UI {

class AUIManager;

// A dialog in front of the panels, opened through the UI manager by its runtime class. At most
// one popup is the manager's active popup; a popup is active from the moment its scene object
// is enabled (onPopupOpened) until it is disabled (onPopupClosed). Show and hide wait on
// unscaled time; a new show or hide stops the one in progress.
class AUIPopup : public Engine::Component {
public:
    // Shared by every UI manager; each one ignores the popups it does not own.
    static inline Engine::Event<AUIPopup&> onPopupOpened;
    static inline Engine::Event<AUIPopup&> onPopupClosed;

    // One-shot: run when the popup is disabled, then dropped.
    std::function<void()> onClosed;

    // Authored set-up.
    void SetShowDuration(float seconds) { m_showDuration = seconds; }
    void SetHideDuration(float seconds) { m_hideDuration = seconds; }
    float GetShowDuration() const { return m_showDuration; }
    float GetHideDuration() const { return m_hideDuration; }
    void SetBlockClickObject(Engine::GameObject* blocker) { m_blockClickGO = blocker; }

    // Whether the back key and CloseActivePopup(false) may close it.
    virtual bool IsClosable() const { return false; }
    virtual void ResetToHiddenValue() {}

    // Starts the show routine; nothing on a popup whose scene object is inactive (routines
    // cannot run there; the manager activates first).
    void ShowPopup(float delay, bool instant);
    // Starts the hide routine when the scene object is active.
    void Close(float delay, bool instant);
    bool IsShowing() const { return IsCoroutineRunning(m_showRoutine); }
    bool IsHiding() const { return IsCoroutineRunning(m_hideRoutine); }

    // With a touch blocker: true exactly when it is off. Without one: always true.
    bool CanClick() const;
    void SetCanClick(bool canClick);

    void SetUIManager(AUIManager* manager);
    AUIManager* UIManager() const;

    static const GameSettings& gameConfig();
    static GameAssets& gameAssets();
    static GameDatas& gameData();

    // Creation step: the popup starts hidden.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual Engine::Routine ShowPopupCR(float delay, bool instant);
    virtual void OnShowFinished();
    virtual Engine::Routine HidePopupCR(float delay, bool instant);
    virtual void OnHideFinished();

    void StopShowAndHide();

    float m_showDuration = 0.4f;
    float m_hideDuration = 0.4f;
    Engine::Handle<Engine::GameObject> m_blockClickGO;
    Engine::RoutineHandle m_showRoutine;
    Engine::RoutineHandle m_hideRoutine;

private:
    Engine::Handle<AUIManager> m_UIManager;
};

} // namespace Tovel::UI
