#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <functional>
#include <typeinfo>
#include <vector>

namespace Tovel {
class GameAssets;
class GameDatas;
struct ApplicationSettings;
struct GameSettings;
} // namespace Tovel

namespace Tovel::UI {

class AUIManager;
class MoveAndFadeRectTransform;

// A full-screen page of the scene's interface (the game panel, the shop, the settings...),
// opened through the UI manager by its class. Its scene object is active while it is shown or
// animating. Show and hide wait on unscaled time so a page still opens while the game is frozen;
// a new show or hide stops the one in progress, so the last request wins.
//
// While it animates in, a panel takes touches; from the start of its hide it ignores them (the
// touch blocker is on).
class AUIPanel : public Engine::Component {
public:
    // Authored set-up.
    void SetShowDuration(float seconds) { m_showDuration = seconds; }
    void SetHideDuration(float seconds) { m_hideDuration = seconds; }
    float GetShowDuration() const { return m_showDuration; }
    float GetHideDuration() const { return m_hideDuration; }
    void AddContainer(MoveAndFadeRectTransform& container);
    void SetBlockClickObject(Engine::GameObject* blocker) { m_blockClickGO = blocker; }

    // One-shot callbacks run when the hide routine ends, then dropped.
    void AddCloseAnimationFinishedAction(std::function<void()> action);
    bool HasCloseAnimationFinishedAction() const { return !m_closeAnimationFinished.empty(); }

    // The key the UI manager files the panel under: its runtime class.
    virtual const std::type_info& GetType() const { return typeid(*this); }
    // The back action on this panel; false keeps it (the back key then does nothing).
    virtual bool OnBackAction() { return true; }
    virtual void ResetToHiddenValue();
    virtual void SetContainerVisible(bool visible, bool instant);
    virtual void Close(float delay, bool instant) { HidePanel(delay, instant); }

    // A panel whose scene object is inactive is not shown (the manager activates it first).
    void ShowPanel(float delay, bool instant);
    void HidePanel(float delay, bool instant);
    bool IsShowing() const { return IsCoroutineRunning(m_showRoutine); }
    bool IsHiding() const { return IsCoroutineRunning(m_hideRoutine); }

    // True exactly when the touch blocker is off (always true without one).
    bool CanClick() const;
    void SetCanClick(bool canClick);

    void SetUIManager(AUIManager* manager);
    AUIManager* UIManager() const;

    // Reached through the application manager.
    static const GameSettings& gameConfig();
    static const ApplicationSettings& appConfig();
    static GameAssets& gameAssets();
    static GameDatas& gameData();

    // Creation step: the panel starts hidden.
    void Awake() override;

protected:
    virtual Engine::Routine ShowPanelCR(float delay, bool instant);
    virtual void OnShowFinished();
    virtual Engine::Routine HidePanelCR(float delay, bool instant);
    virtual void OnHideFinished();

    void StopShowAndHide();

    float m_showDuration = 0.4f;
    float m_hideDuration = 0.4f;
    std::vector<Engine::Handle<MoveAndFadeRectTransform>> m_containerMoveArray;
    Engine::Handle<Engine::GameObject> m_blockClickGO;
    Engine::RoutineHandle m_showRoutine;
    Engine::RoutineHandle m_hideRoutine;

private:
    std::vector<std::function<void()>> m_closeAnimationFinished;
    Engine::Handle<AUIManager> m_UIManager;
};

} // namespace Tovel::UI
