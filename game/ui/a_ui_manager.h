#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/processing_popup.h"

#include <string_view>
#include <typeinfo>
#include <vector>

namespace Tovel {
class ASceneManager;
}

namespace Tovel::UI {

// The scene's UI manager: knows the scene's panels by class, opens them, and shows the busy
// overlay while an ad loads. This is the base the scene's own manager extends; popups, the
// panel history and top canvases build on it.
class AUIManager : public Engine::Component {
public:
    // Authored set-up: the scene's panels and its busy overlay.
    void AddPanel(AUIPanel& panel);
    void SetProcessingPopup(ProcessingPopup* popup) { m_processingPopup = popup; }

    // Files every panel under its key, gives it this manager and hides it.
    void Awake() override;

    void SetSceneManager(ASceneManager* sceneManager);
    ASceneManager* sceneManager() const;

    // Shows the panel filed under `type` and makes it the current one (the first one opened is
    // the root). Null, with an error, when the scene has no such panel.
    AUIPanel* OpenPanel(const std::type_info& type, float showDelay, bool showInstant,
                        bool pushHistory, bool additive, bool closePreviousInstant,
                        bool closeAndOpenSimultaneous);
    AUIPanel* currentPanel() const { return m_currentPanel.Get(); }
    AUIPanel* rootPanel() const { return m_rootPanel.Get(); }

    // Closes the popup in front, if any; popups are added by the scene's own manager.
    virtual void CloseActivePopup(bool forceClose);

    void OpenProcessingPopup(std::string_view message);
    void CloseProcessingPopup();
    ProcessingPopup* processingPopup() const { return m_processingPopup.Get(); }

private:
    AUIPanel* FindPanel(const std::type_info& type) const;

    std::vector<Engine::Handle<AUIPanel>> m_panels;
    Engine::Handle<ProcessingPopup> m_processingPopup;
    Engine::Handle<AUIPanel> m_currentPanel;
    Engine::Handle<AUIPanel> m_rootPanel;
    Engine::Handle<ASceneManager> m_sceneManager;
};

} // namespace Tovel::UI
