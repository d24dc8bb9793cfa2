#include "game/ui/a_ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/app/a_scene_manager.h"

#include <algorithm>
#include <string>

namespace Tovel::UI {

namespace {

// "Tovel::UI::ShopPanel" -> "ShopPanel", as messages name classes.
std::string SimpleName(const std::type_info& type) {
    std::string name = Engine::TypeName(type);
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

} // namespace

void AUIManager::AddPanel(AUIPanel& panel) {
    if (std::find(m_panels.begin(), m_panels.end(), Engine::Handle<AUIPanel>(panel)) ==
        m_panels.end()) {
        m_panels.emplace_back(panel);
    }
}

void AUIManager::Awake() {
    for (const auto& entry : m_panels) {
        if (AUIPanel* panel = entry.Get()) {
            panel->SetUIManager(this);
            panel->GetGameObject().SetActive(false);
        }
    }
}

void AUIManager::SetSceneManager(ASceneManager* sceneManager) {
    m_sceneManager = sceneManager;
}

ASceneManager* AUIManager::sceneManager() const {
    return m_sceneManager.Get();
}

AUIPanel* AUIManager::FindPanel(const std::type_info& type) const {
    for (const auto& entry : m_panels) {
        if (AUIPanel* panel = entry.Get(); panel != nullptr && panel->GetType() == type) {
            return panel;
        }
    }
    return nullptr;
}

AUIPanel* AUIManager::OpenPanel(const std::type_info& type, float /*showDelay*/,
                                bool /*showInstant*/, bool /*pushHistory*/, bool /*additive*/,
                                bool /*closePreviousInstant*/, bool /*closeAndOpenSimultaneous*/) {
    AUIPanel* panel = FindPanel(type);
    if (panel == nullptr) {
        Engine::Log::Error(SimpleName(typeid(*this)) + " - Do not have panel [" + SimpleName(type) +
                           "].");
        return nullptr;
    }
    if (!m_currentPanel) {
        m_rootPanel = panel;
    }
    panel->GetGameObject().SetActive(true);
    m_currentPanel = panel;
    return panel;
}

void AUIManager::CloseActivePopup(bool /*forceClose*/) {}

void AUIManager::OpenProcessingPopup(std::string_view message) {
    if (ProcessingPopup* popup = m_processingPopup.Get()) {
        popup->GetGameObject().SetActive(true);
        popup->SetMessage(std::string(message));
    }
}

void AUIManager::CloseProcessingPopup() {
    if (ProcessingPopup* popup = m_processingPopup.Get()) {
        popup->GetGameObject().SetActive(false);
    }
}

} // namespace Tovel::UI
