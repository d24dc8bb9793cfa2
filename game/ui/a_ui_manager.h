#pragma once

#include "engine/canvas/canvas.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/ui/a_ui_panel.h"
#include "game/ui/a_ui_popup.h"
#include "game/ui/a_ui_top_canvas.h"
#include "game/ui/processing_popup.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Tovel {
class ASceneManager;
}

namespace Tovel::UI {

// The scene's UI manager: every panel, popup and top canvas of the scene, filed by its class.
// Screens never open one another; they ask the manager for a screen by its class.
//
// Panels: the first one opened is the root; opening with history pushes the current panel's key
// so the back action returns to it. Popups: one is active at a time; a popup asked for while
// another is active waits in a first-in, first-out queue and is shown when the active one has
// closed. The busy overlay (processing popup) stands outside both.
//
// Set-up: add the panels, popups and top canvases (authored inactive, below the canvas) before
// the manager's object becomes active; its creation step files them and hides the panels and
// popups. Asking for a screen the scene does not have logs an error and returns null.
class AUIManager : public Engine::Component {
public:
    using Key = std::type_index;

    // The panel history: position 0 is the bottom.
    template <typename T>
    class Stack {
    public:
        std::size_t Count() const { return list.size(); }
        const T& operator[](std::size_t index) const { return list[index]; }
        void Push(T item) { list.push_back(std::move(item)); }
        // Empty when the stack is.
        std::optional<T> Pop() {
            if (list.empty()) {
                return std::nullopt;
            }
            T top = std::move(list.back());
            list.pop_back();
            return top;
        }
        std::optional<T> Peek() const {
            return list.empty() ? std::nullopt : std::optional<T>(list.back());
        }
        // The first occurrence from the bottom, if any.
        void Remove(const T& item) {
            if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) {
                list.erase(it);
            }
        }
        void Clear() { list.clear(); }
        auto begin() const { return list.begin(); }
        auto end() const { return list.end(); }

        std::vector<T> list;
    };

    // ---- Authored lists (before the creation step; they do not touch the filed maps) ----
    void AddPanel(AUIPanel& panel);
    bool RemovePanel(AUIPanel& panel);
    void AddPopup(AUIPopup& popup);
    bool RemovePopup(AUIPopup& popup);
    void AddTopCanvas(AUITopCanvas& topCanvas);
    void SetProcessingPopup(ProcessingPopup* popup) { m_processingPopup = popup; }

    void SetSceneManager(ASceneManager* sceneManager);
    ASceneManager* sceneManager() const;
    Engine::Canvas* canvas() const { return m_canvas.Get(); }

    // ---- Panels ----
    // Shows the panel filed under `type` and makes it current. With history (and not additive)
    // the current panel closes; unless additive, instant or simultaneous, the new panel waits
    // for the old one's hide to end.
    AUIPanel* OpenPanel(const std::type_info& type, float showDelay, bool showInstant,
                        bool pushHistory, bool additive, bool closePreviousInstant,
                        bool closeAndOpenSimultaneous);
    // The panel's key, the previous one not closed instantly, simultaneously.
    AUIPanel* OpenPanel(const AUIPanel& panel, float showDelay, bool showInstant, bool pushHistory,
                        bool additive);
    template <typename T>
    T* OpenPanel(float showDelay, bool showInstant, bool pushHistory, bool additive,
                 bool closePreviousInstant, bool closeAndOpenSimultaneous) {
        return dynamic_cast<T*>(OpenPanel(typeid(T), showDelay, showInstant, pushHistory, additive,
                                          closePreviousInstant, closeAndOpenSimultaneous));
    }
    // Activates the panel without a show routine; the history and current panel stay.
    AUIPanel* OpenPanelAllTime(const std::type_info& type);
    template <typename T>
    T* OpenPanelAllTime() {
        return dynamic_cast<T*>(OpenPanelAllTime(typeid(T)));
    }
    // Fades the screen to black, then opens the panel in one go (the previous one closed
    // instantly), runs `onFadeInCompleteAction` and fades back; the panel is returned at once.
    template <typename T>
    T* OpenPanelWithFade(std::function<void()> onFadeInCompleteAction, float showDelay,
                         bool showInstantAfterFade, bool pushHistory) {
        OpenPanelWithFade(typeid(T), std::move(onFadeInCompleteAction), showDelay,
                          showInstantAfterFade, pushHistory);
        return GetPanel<T>();
    }
    void ClosePanel(const std::type_info& type);
    template <typename T>
    void ClosePanel() {
        ClosePanel(typeid(T));
    }
    template <typename T>
    T* GetPanel() const {
        return dynamic_cast<T*>(FindPanel(typeid(T)));
    }
    void ReOpenPreviousPanel();
    void SetCurrentPanelAsRoot();
    // More than one panel's scene object is active.
    bool HasMultiplePanelsOpen() const;
    AUIPanel* currentPanel() const { return m_currentPanel.Get(); }
    AUIPanel* rootPanel() const { return m_rootPanel.Get(); }
    const Stack<Key>& previousPanels() const { return m_previousPanels; }

    // The back action, the first that applies: close the busy overlay; close the active popup
    // (when closable); leave the current panel when it agrees or `force` (to the previous
    // panel, or OnLeaveRootPanel at the root).
    void Back(bool force);

    // ---- Popups ----
    AUIPopup* OpenPopup(const std::type_info& type, float delay, bool instant);
    AUIPopup* OpenPopup(const AUIPopup& popup, float delay, bool instant);
    template <typename T>
    T* OpenPopup(float showDelay, bool showInstant) {
        return dynamic_cast<T*>(OpenPopup(typeid(T), showDelay, showInstant));
    }
    // Closes the popup, or takes it out of the queue when it is still waiting there.
    void ClosePopup(const std::type_info& type, float delay, bool instant);
    template <typename T>
    void ClosePopup(float delay, bool instant) {
        ClosePopup(typeid(T), delay, instant);
    }
    template <typename T>
    T* GetPopup() const {
        return dynamic_cast<T*>(FindPopup(typeid(T)));
    }
    // Closes the active popup when it is closable or `forceClose`.
    virtual void CloseActivePopup(bool forceClose);
    AUIPopup* activePopup() const { return m_activePopup.Get(); }
    // The popups waiting for the active one to close, first in front.
    std::vector<AUIPopup*> QueuedPopups() const;

    void OpenProcessingPopup(std::string_view message);
    void CloseProcessingPopup();
    ProcessingPopup* processingPopup() const { return m_processingPopup.Get(); }

    // ---- Top canvases ----
    AUITopCanvas* ShowTopCanvas(const std::type_info& type);
    AUITopCanvas* ShowTopCanvas(const AUITopCanvas& topCanvas);
    template <typename T>
    T* ShowTopCanvas() {
        return dynamic_cast<T*>(ShowTopCanvas(typeid(T)));
    }
    void HideTopCanvas(const std::type_info& type);
    template <typename T>
    void HideTopCanvas() {
        HideTopCanvas(typeid(T));
    }
    template <typename T>
    T* GetTopCanvas() const {
        return dynamic_cast<T*>(FindTopCanvas(typeid(T)));
    }

    // Creation step: files the screens, hides the panels and popups, hears the popup events.
    void Awake() override;
    // The device's back key.
    void Update() override;
    void OnDestroy() override;

protected:
    // Back at the root panel (the main scene asks whether to leave the game).
    virtual void OnLeaveRootPanel() {}
    virtual void OnBackPreviousPanel() { ReOpenPreviousPanel(); }

    // "MainSceneUIManager", as messages name the manager.
    std::string ManagerName() const;

private:
    AUIPanel* FindPanel(const std::type_info& type) const;
    AUIPopup* FindPopup(const std::type_info& type) const;
    AUITopCanvas* FindTopCanvas(const std::type_info& type) const;
    AUIPanel* RequirePanel(const std::type_info& type) const;
    AUIPopup* RequirePopup(const std::type_info& type) const;
    AUITopCanvas* RequireTopCanvas(const std::type_info& type) const;
    bool Owns(const AUIPopup& popup) const;
    void ReportActiveScreens() const;
    void FilePanels();
    void FilePopups();
    void FileTopCanvases();

    AUIPanel* OpenPanelNow(AUIPanel& panel, float showDelay, bool showInstant);
    void OpenPanelWithFade(const std::type_info& type, std::function<void()> onFadeInCompleteAction,
                           float showDelay, bool showInstantAfterFade, bool pushHistory);
    void SetActivePopup(AUIPopup& popup);
    void OnPopupClosed(AUIPopup& popup);
    void ShowNextQueuedPopup();

    std::vector<Engine::Handle<AUIPanel>> m_panels;
    std::vector<Engine::Handle<AUIPopup>> m_popups;
    std::vector<Engine::Handle<AUITopCanvas>> m_topCanvases;
    Engine::Handle<ProcessingPopup> m_processingPopup;
    std::deque<Engine::Handle<AUIPopup>> m_succesivePopups;
    Engine::Handle<ASceneManager> m_sceneManager;
    std::map<Key, Engine::Handle<AUIPanel>> m_panelMap;
    Stack<Key> m_previousPanels;
    Engine::Handle<AUIPanel> m_currentPanel;
    Engine::Handle<AUIPanel> m_rootPanel;
    std::map<Key, Engine::Handle<AUIPopup>> m_popupMap;
    Engine::Handle<AUIPopup> m_activePopup;
    Engine::Handle<Engine::Canvas> m_canvas;
    std::map<Key, Engine::Handle<AUITopCanvas>> m_topCanvasMap;
    Engine::Connection m_popupOpened;
    Engine::Connection m_popupClosed;
};

} // namespace Tovel::UI
