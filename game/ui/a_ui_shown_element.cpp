/*
 * Holds what panels and popups build on: the click state, the stopping of routines and the way to
 * shared settings and data. The blocker object's active flag is itself the click state, so no
 * separate flag has to be kept in step.
 */
#include "game/ui/a_ui_shown_element.h"

#include "game/app/application_manager.h"
#include "game/ui/a_ui_manager.h"

namespace Tovel::UI {

bool AUIShownElement::CanClick() const {
    const Engine::GameObject* blocker = m_blockClickGO.Get();
    return blocker == nullptr || !blocker->IsActiveSelf();
}

void AUIShownElement::SetCanClick(bool canClick) {
    if (Engine::GameObject* blocker = m_blockClickGO.Get()) {
        blocker->SetActive(!canClick);
    }
}

// Clears both slots as well as stopping them, because Restart fills one again only when the object
// is active.
void AUIShownElement::StopShowAndHide() {
    StopRoutine(m_showRoutine);
    StopRoutine(m_hideRoutine);
    m_showRoutine = {};
    m_hideRoutine = {};
}

void AUIShownElement::SetUIManager(AUIManager* manager) {
    m_UIManager = manager;
}

AUIManager* AUIShownElement::UIManager() const {
    return m_UIManager.Get();
}

const GameSettings& AUIShownElement::gameConfig() {
    return ApplicationManager::config().game;
}

const ApplicationSettings& AUIShownElement::appConfig() {
    return ApplicationManager::config().application;
}

GameAssets& AUIShownElement::gameAssets() {
    return ApplicationManager::assets();
}

GameDatas& AUIShownElement::gameData() {
    return ApplicationManager::datas();
}

} // namespace Tovel::UI
