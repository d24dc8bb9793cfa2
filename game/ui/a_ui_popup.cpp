#include "game/ui/a_ui_popup.h"

#include "engine/core/game_object.h"
#include "game/app/application_manager.h"
#include "game/ui/a_ui_manager.h"

#include <utility>

namespace Tovel::UI {

void AUIPopup::Awake() {
    ResetToHiddenValue();
}

void AUIPopup::OnEnable() {
    onPopupOpened.Raise(*this);
}

void AUIPopup::OnDisable() {
    onPopupClosed.Raise(*this);
    if (std::function<void()> closed = std::exchange(onClosed, {})) {
        closed();
    }
}

bool AUIPopup::CanClick() const {
    const Engine::GameObject* blocker = m_blockClickGO.Get();
    return blocker == nullptr || !blocker->IsActiveSelf();
}

void AUIPopup::SetCanClick(bool canClick) {
    if (Engine::GameObject* blocker = m_blockClickGO.Get()) {
        blocker->SetActive(!canClick);
    }
}

void AUIPopup::StopShowAndHide() {
    StopCoroutine(m_showRoutine);
    StopCoroutine(m_hideRoutine);
    m_showRoutine = {};
    m_hideRoutine = {};
}

void AUIPopup::ShowPopup(float delay, bool instant) {
    StopShowAndHide();
    if (GetGameObject().IsActiveInHierarchy()) {
        m_showRoutine = StartCoroutine(ShowPopupCR(delay, instant));
    }
}

void AUIPopup::Close(float delay, bool instant) {
    StopShowAndHide();
    if (GetGameObject().IsActiveInHierarchy()) {
        m_hideRoutine = StartCoroutine(HidePopupCR(delay, instant));
    }
}

Engine::Routine AUIPopup::ShowPopupCR(float delay, bool instant) {
    SetCanClick(false);
    if (delay != 0.0f) {
        co_await Engine::WaitForSecondsRealtime{delay};
    }
    if (!instant) {
        co_await Engine::WaitForSecondsRealtime{m_showDuration};
    }
    OnShowFinished();
}

void AUIPopup::OnShowFinished() {
    SetCanClick(true);
}

Engine::Routine AUIPopup::HidePopupCR(float delay, bool /*instant*/) {
    SetCanClick(false);
    if (delay != 0.0f) {
        co_await Engine::WaitForSecondsRealtime{delay};
    }
    co_await Engine::WaitForSecondsRealtime{m_hideDuration};
    OnHideFinished();
}

void AUIPopup::OnHideFinished() {
    GetGameObject().SetActive(false);
}

const GameSettings& AUIPopup::gameConfig() {
    return ApplicationManager::config().game;
}

GameAssets& AUIPopup::gameAssets() {
    return ApplicationManager::assets();
}

GameDatas& AUIPopup::gameData() {
    return ApplicationManager::datas();
}

void AUIPopup::SetUIManager(AUIManager* manager) {
    m_UIManager = manager;
}

AUIManager* AUIPopup::UIManager() const {
    return m_UIManager.Get();
}

} // namespace Tovel::UI
