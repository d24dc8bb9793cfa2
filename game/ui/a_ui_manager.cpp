/*
 * Files the listed panels, popups and top canvases by type in Awake, then opens and closes them
 * through those maps. Panels have a current one and a history of type keys that the back action
 * walks. Popups have an active one and a queue for requests made while another is active. The
 * popup state follows the shared open and close events: activating a popup makes it the active
 * one, and its close event deactivates it and lets the next queued one show. Back requests go to
 * the processing popup first, then to the active popup, then to the current panel.
 */
#include "game/ui/a_ui_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input_system.h"
#include "game/app/a_scene_manager.h"
#include "game/app/fade_manager.h"

#include <utility>

namespace Tovel::UI {

namespace {

// "Tovel::UI::ShopPanel" -> "ShopPanel", as messages name classes.
std::string SimpleName(const std::type_info& type) {
    std::string name = Engine::TypeName(type);
    // Cuts after the last "::"; a name without one stays whole.
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

template <typename T>
void AddUnique(std::vector<Engine::Handle<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), Engine::Handle<T>(item)) == list.end()) {
        list.emplace_back(item);
    }
}

template <typename T>
bool RemoveFirst(std::vector<Engine::Handle<T>>& list, T& item) {
    const auto it = std::find(list.begin(), list.end(), Engine::Handle<T>(item));
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

template <typename T>
T* Lookup(const std::map<AUIManager::Key, Engine::Handle<T>>& map, const std::type_info& type) {
    // Null both for a type that was not filed and for one whose handle no longer gives an object.
    const auto it = map.find(AUIManager::Key(type));
    return it != map.end() ? it->second.Get() : nullptr;
}

} // namespace

// ---- Set-up ----

void AUIManager::AddPanel(AUIPanel& panel) {
    // Adds to the list alone. Lookups read the map, which FilePanels fills from the list, so
    // panels must be added before Awake to be found.
    AddUnique(m_panels, panel);
}

bool AUIManager::RemovePanel(AUIPanel& panel) {
    // Takes the panel off the list; a map entry already made in Awake stays.
    return RemoveFirst(m_panels, panel);
}

void AUIManager::AddPopup(AUIPopup& popup) {
    AddUnique(m_popups, popup);
}

bool AUIManager::RemovePopup(AUIPopup& popup) {
    return RemoveFirst(m_popups, popup);
}

void AUIManager::AddTopCanvas(AUITopCanvas& topCanvas) {
    AddUnique(m_topCanvases, topCanvas);
}

void AUIManager::SetSceneManager(ASceneManager* sceneManager) {
    m_sceneManager = sceneManager;
}

ASceneManager* AUIManager::sceneManager() const {
    return m_sceneManager.Get();
}

std::string AUIManager::ManagerName() const {
    // typeid on the object gives the derived class, so messages name the concrete manager.
    return SimpleName(typeid(*this));
}

void AUIManager::Awake() {
    // Must come first: the filing below deactivates the screens, and the report would then find
    // nothing.
    ReportActiveScreens();
    FilePanels();
    FilePopups();
    FileTopCanvases();
    m_canvas = GetComponent<Engine::Canvas>();
}

void AUIManager::ReportActiveScreens() const {
    const auto report = [](const Engine::Component* screen) {
        if (screen != nullptr && screen->GetGameObject().IsActiveSelf()) {
            Engine::Log::Error("ERROR " + screen->GetGameObject().GetName() +
                               " shouldn't be active in the hierarchy");
        }
    };
    for (const auto& panel : m_panels) {
        report(panel.Get());
    }
    for (const auto& popup : m_popups) {
        report(popup.Get());
    }
}

void AUIManager::FilePanels() {
    m_panelMap.clear();
    // The history holds keys into the panel map, so it is emptied together with it.
    m_previousPanels.Clear();
    for (const auto& entry : m_panels) {
        AUIPanel* panel = entry.Get();
        if (panel == nullptr) {
            Engine::Log::Warning(ManagerName() + " - An empty entry in the panel list is skipped");
            continue;
        }
        // emplace refuses a key that is already there, so the first panel listed for a type wins.
        // A second one is neither linked to this manager nor deactivated.
        if (!m_panelMap.emplace(Key(panel->GetType()), entry).second) {
            Engine::Log::Error(ManagerName() + " - Panel [" + SimpleName(panel->GetType()) +
                               "] is listed twice; " + panel->GetGameObject().GetName() +
                               " is left out.");
            continue;
        }
        panel->SetUIManager(this);
        panel->GetGameObject().SetActive(false);
    }
}

void AUIManager::FilePopups() {
    m_popupMap.clear();
    for (const auto& entry : m_popups) {
        AUIPopup* popup = entry.Get();
        if (popup == nullptr) {
            Engine::Log::Warning(ManagerName() + " - An empty entry in the popup list is skipped");
            continue;
        }
        // Keyed by the dynamic type, the same key that Owns and the OpenPopup overload taking a
        // popup build.
        if (!m_popupMap.emplace(Key(typeid(*popup)), entry).second) {
            Engine::Log::Error(ManagerName() + " - Popup [" + SimpleName(typeid(*popup)) +
                               "] is listed twice; " + popup->GetGameObject().GetName() +
                               " is left out.");
            continue;
        }
        popup->SetUIManager(this);
        popup->GetGameObject().SetActive(false);
    }
    // Connected after the loop, so close events raised by deactivating the popups above do not
    // reach this manager. The events are shared by the popups of all managers, which is why both
    // handlers check Owns.
    m_popupOpened = AUIPopup::onPopupOpened.Connect([this](AUIPopup& p) { SetActivePopup(p); });
    m_popupClosed = AUIPopup::onPopupClosed.Connect([this](AUIPopup& p) { OnPopupClosed(p); });
}

void AUIManager::FileTopCanvases() {
    m_topCanvasMap.clear();
    for (const auto& entry : m_topCanvases) {
        AUITopCanvas* topCanvas = entry.Get();
        if (topCanvas == nullptr) {
            Engine::Log::Warning(ManagerName() +
                                 " - An empty entry in the top canvas list is skipped");
            continue;
        }
        if (!m_topCanvasMap.emplace(Key(topCanvas->GetType()), entry).second) {
            Engine::Log::Error(ManagerName() + " - TopCanvas [" + SimpleName(topCanvas->GetType()) +
                               "] is listed twice; " + topCanvas->GetGameObject().GetName() +
                               " is left out.");
            continue;
        }
        // Unlike panels and popups, a top canvas keeps the active state it has.
        topCanvas->SetUIManager(this);
    }
}

void AUIManager::OnDestroy() {
    // The events are static and the handlers capture this, so they must not stay connected past
    // the manager's life.
    m_popupOpened.Disconnect();
    m_popupClosed.Disconnect();
}

void AUIManager::Update() {
    const auto* input = GetEngine().GetSystem<Engine::InputSystem>();
    if (input != nullptr && input->GetInput().BackPressed()) {
        // Not forced: the current panel may refuse the back action.
        Back(false);
    }
}

// ---- Lookups ----

AUIPanel* AUIManager::FindPanel(const std::type_info& type) const {
    return Lookup(m_panelMap, type);
}

AUIPopup* AUIManager::FindPopup(const std::type_info& type) const {
    return Lookup(m_popupMap, type);
}

AUITopCanvas* AUIManager::FindTopCanvas(const std::type_info& type) const {
    return Lookup(m_topCanvasMap, type);
}

AUIPanel* AUIManager::RequirePanel(const std::type_info& type) const {
    AUIPanel* panel = FindPanel(type);
    // The Find variants stay silent about a missing type; the Require ones log it for the calls
    // that open or close something.
    if (panel == nullptr) {
        Engine::Log::Error(ManagerName() + " - Do not have panel [" + SimpleName(type) + "].");
    }
    return panel;
}

AUIPopup* AUIManager::RequirePopup(const std::type_info& type) const {
    AUIPopup* popup = FindPopup(type);
    if (popup == nullptr) {
        Engine::Log::Error(ManagerName() + " - Do not have popup [" + SimpleName(type) + "].");
    }
    return popup;
}

AUITopCanvas* AUIManager::RequireTopCanvas(const std::type_info& type) const {
    AUITopCanvas* topCanvas = FindTopCanvas(type);
    if (topCanvas == nullptr) {
        Engine::Log::Error(ManagerName() + " - Do not have topCanvas [" + SimpleName(type) + "].");
    }
    return topCanvas;
}

bool AUIManager::Owns(const AUIPopup& popup) const {
    const auto it = m_popupMap.find(Key(typeid(popup)));
    // The type alone is not enough. A duplicate left out by FilePopups, or another manager's popup
    // of the same class, has a filed type but is a different object.
    return it != m_popupMap.end() && it->second == &popup;
}

// ---- Panels ----

AUIPanel* AUIManager::OpenPanel(const std::type_info& type, float showDelay, bool showInstant,
                                bool pushHistory, bool additive, bool closePreviousInstant,
                                bool closeAndOpenSimultaneous) {
    AUIPanel* panel = RequirePanel(type);
    if (panel == nullptr) {
        return nullptr;
    }
    AUIPanel* current = m_currentPanel.Get();
    // The first panel opened becomes the root and leaves no history entry.
    if (current == nullptr) {
        m_rootPanel = panel;
        return OpenPanelNow(*panel, showDelay, showInstant);
    }
    // The current panel closes only when it can be returned to. Without history it stays open
    // beneath the new one, and an additive opening with history records it but leaves it open too.
    if (!additive && pushHistory) {
        current->Close(0.0f, closePreviousInstant);
    }
    if (pushHistory) {
        m_previousPanels.Push(Key(current->GetType()));
    }
    // Waits for the current panel's hide only when there is one running: a panel that is not
    // closing (no history, or already inactive) would never call back, and the opening would
    // be lost.
    if (!additive && !closePreviousInstant && !closeAndOpenSimultaneous && current->IsHiding()) {
        // Handles rather than pointers, because the manager or the target may be destroyed before
        // the hide ends.
        current->AddCloseAnimationFinishedAction([self = Engine::Handle<AUIManager>(this),
                                                  target = Engine::Handle<AUIPanel>(panel),
                                                  showDelay, showInstant] {
            if (self && target) {
                self->OpenPanelNow(*target, showDelay, showInstant);
            }
        });
        // Returned before it is shown: until the hide ends, m_currentPanel is still the old panel.
        return panel;
    }
    return OpenPanelNow(*panel, showDelay, showInstant);
}

AUIPanel* AUIManager::OpenPanel(const AUIPanel& panel, float showDelay, bool showInstant,
                                bool pushHistory, bool additive) {
    // Passes closeAndOpenSimultaneous as true, so this overload does not wait for the current
    // panel's hide.
    return OpenPanel(panel.GetType(), showDelay, showInstant, pushHistory, additive, false, true);
}

AUIPanel* AUIManager::OpenPanelNow(AUIPanel& panel, float showDelay, bool showInstant) {
    panel.GetGameObject().SetActive(true);
    panel.ShowPanel(showDelay, showInstant);
    m_currentPanel = panel;
    return &panel;
}

void AUIManager::OpenPanelWithFade(const std::type_info& type,
                                   std::function<void()> onFadeInCompleteAction, float showDelay,
                                   bool showInstantAfterFade, bool pushHistory) {
    // Added to what already waits for the black screen, after it.
    FadeManager::Callback earlier = std::move(FadeManager::onFadeInFinishedAction);
    // Type identities live for the whole run.
    FadeManager::onFadeInFinishedAction = [earlier = std::move(earlier),
                                           self = Engine::Handle<AUIManager>(this), &type,
                                           onDone = std::move(onFadeInCompleteAction),
                                           showInstantAfterFade, pushHistory] {
        // Order at full black: the callbacks already waiting, the panel switch, the caller's
        // action, then the fade out.
        if (earlier) {
            earlier();
        }
        if (AUIManager* manager = self.Get()) {
            // The previous panel closes instantly, since the black screen hides the switch. The
            // show delay is 0 here because showDelay was already spent on the fade in.
            manager->OpenPanel(type, 0.0f, showInstantAfterFade, pushHistory, false, true, true);
        }
        if (onDone) {
            onDone();
        }
        // Outside the manager check, so the screen does not stay black when the manager is gone.
        FadeManager::FadeOut(0.0f, nullptr, true);
    };
    FadeManager::FadeIn(showDelay, nullptr, true);
}

AUIPanel* AUIManager::OpenPanelAllTime(const std::type_info& type) {
    AUIPanel* panel = RequirePanel(type);
    if (panel != nullptr) {
        // Activation alone: no show animation, no history entry, and the current panel stays what
        // it was.
        panel->GetGameObject().SetActive(true);
    }
    return panel;
}

void AUIManager::ClosePanel(const std::type_info& type) {
    AUIPanel* panel = RequirePanel(type);
    if (panel == nullptr) {
        return;
    }
    // With an empty history the current panel is the last one to stand on; closing it would leave
    // nothing to go back to.
    if (m_previousPanels.Count() == 0 && m_currentPanel == panel) {
        Engine::Log::Warning(ManagerName() + " - You attempting to close manually the root panel");
        return;
    }
    if (panel->GetGameObject().IsActiveSelf()) {
        panel->Close(0.0f, false);
    }
    // Taken out of the history as well, so that going back does not lead to a panel closed by
    // hand.
    m_previousPanels.Remove(Key(panel->GetType()));
}

void AUIManager::ReOpenPreviousPanel() {
    AUIPanel* current = m_currentPanel.Get();
    if (current == nullptr) {
        Engine::Log::Warning(ManagerName() + " - No current panel to go back from");
        return;
    }
    if (m_previousPanels.Count() == 0) {
        Engine::Log::Warning(ManagerName() + " - No previous panel to go back to");
        return;
    }
    // Must run before the pop. With a history of one entry, popping first would leave it empty,
    // and ClosePanel would take the current panel for the root and refuse to close it.
    ClosePanel(current->GetType());
    const std::optional<Key> previous = m_previousPanels.Pop();
    // The pop can come back empty even after the count check, because ClosePanel removes the
    // current panel's own key from the history.
    const auto it = previous ? m_panelMap.find(*previous) : m_panelMap.end();
    AUIPanel* panel = it != m_panelMap.end() ? it->second.Get() : nullptr;
    if (panel == nullptr) {
        Engine::Log::Warning(ManagerName() + " - The previous panel is gone; staying here");
        return;
    }
    // A panel left open under an additive one is still active; it becomes current again without
    // replaying its show.
    if (!panel->GetGameObject().IsActiveSelf()) {
        panel->GetGameObject().SetActive(true);
        panel->ShowPanel(0.0f, false);
    }
    m_currentPanel = panel;
}

void AUIManager::SetCurrentPanelAsRoot() {
    // With no history left, the next accepted back action leaves the root panel instead of
    // returning to an earlier one.
    m_previousPanels.Clear();
    m_rootPanel = m_currentPanel;
}

bool AUIManager::HasMultiplePanelsOpen() const {
    int open = 0;
    for (const auto& [key, entry] : m_panelMap) {
        // Counts active objects, so a panel still playing its hide is included, as is one opened
        // with OpenPanelAllTime.
        if (const AUIPanel* panel = entry.Get();
            panel != nullptr && panel->GetGameObject().IsActiveSelf()) {
            ++open;
        }
    }
    return open > 1;
}

void AUIManager::Back(bool force) {
    // Each call handles one layer and returns. With a processing popup over a popup over a panel,
    // the first call closes the processing popup and the second turns to the popup.
    if (ProcessingPopup* busy = m_processingPopup.Get();
        busy != nullptr && busy->GetGameObject().IsActiveSelf()) {
        CloseProcessingPopup();
        return;
    }
    // A popup that is not closable stays open but still uses up the back action, so the panel
    // beneath does not react.
    if (m_activePopup) {
        CloseActivePopup(false);
        return;
    }
    AUIPanel* current = m_currentPanel.Get();
    if (current == nullptr) {
        Engine::Log::Warning(ManagerName() + " - No current panel for the back action");
        return;
    }
    // OnBackAction runs even when forced, as it is evaluated first; force merely overrides its
    // refusal.
    if (current->OnBackAction() || force) {
        if (m_previousPanels.Count() == 0) {
            OnLeaveRootPanel();
        } else {
            OnBackPreviousPanel();
        }
    }
}

// ---- Popups ----

AUIPopup* AUIManager::OpenPopup(const std::type_info& type, float delay, bool instant) {
    AUIPopup* popup = RequirePopup(type);
    if (popup == nullptr) {
        return nullptr;
    }
    const bool queued = std::find(m_succesivePopups.begin(), m_succesivePopups.end(),
                                  Engine::Handle<AUIPopup>(popup)) != m_succesivePopups.end();
    // A popup asked for while another is active waits its turn. Asked for again while queued, it
    // goes ahead: with A active and B queued, a second request for B activates B, and
    // SetActivePopup takes it off the queue and closes A.
    if (m_activePopup && m_activePopup != popup && !queued) {
        m_succesivePopups.emplace_back(popup);
        return popup;
    }
    // Activation raises onPopupOpened, which makes it the active popup.
    Engine::GameObject& object = popup->GetGameObject();
    // Read before the activation below, after which it would be true in either case.
    const bool stillShowing = object.IsActiveSelf();
    object.SetActive(true);
    if (stillShowing) {
        // Asked for again while its hide runs: it was never disabled, so no open event comes.
        SetActivePopup(*popup);
        object.SetAsLastSibling();
    }
    popup->ShowPopup(delay, instant);
    return popup;
}

AUIPopup* AUIManager::OpenPopup(const AUIPopup& popup, float delay, bool instant) {
    return OpenPopup(typeid(popup), delay, instant);
}

void AUIManager::ClosePopup(const std::type_info& type, float delay, bool instant) {
    AUIPopup* popup = RequirePopup(type);
    if (popup == nullptr) {
        return;
    }
    // A popup closed while it waits in the queue is no longer wanted: it must not show later.
    std::erase(m_succesivePopups, Engine::Handle<AUIPopup>(popup));
    popup->Close(delay, instant);
    if (m_activePopup == popup) {
        // Cleared at once, not when the hide ends, so a popup requested during the hide opens
        // directly instead of being queued.
        m_activePopup.Reset();
    }
}

void AUIManager::CloseActivePopup(bool forceClose) {
    AUIPopup* popup = m_activePopup.Get();
    if (popup != nullptr && (forceClose || popup->IsClosable())) {
        // A forced close is also an instant one.
        popup->Close(0.0f, forceClose);
        // Reset only when the close went through; a popup that may not be closed stays the active
        // one.
        m_activePopup.Reset();
    }
}

std::vector<AUIPopup*> AUIManager::QueuedPopups() const {
    std::vector<AUIPopup*> queued;
    for (const auto& entry : m_succesivePopups) {
        // Entries whose popup is gone are left out, so the result can be shorter than the queue.
        if (AUIPopup* popup = entry.Get()) {
            queued.push_back(popup);
        }
    }
    return queued;
}

void AUIManager::SetActivePopup(AUIPopup& popup) {
    // Ignores popups of other managers and a repeated event for the popup that is already active,
    // which would otherwise close itself below.
    if (IsDestroying() || !Owns(popup) || m_activePopup == &popup) {
        return;
    }
    // Shown now, so it must not be shown a second time from the queue.
    std::erase(m_succesivePopups, Engine::Handle<AUIPopup>(popup));
    if (AUIPopup* previous = m_activePopup.Get()) {
        previous->Close(0.0f, false);
    }
    m_activePopup = popup;
}

void AUIManager::OnPopupClosed(AUIPopup& popup) {
    // Scene teardown disables every popup; there is nothing left to show then.
    if (IsDestroying() || !Owns(popup)) {
        return;
    }
    // A popup closed because another replaced it is no longer the active one, and its late close
    // event must not clear its successor.
    if (m_activePopup == &popup) {
        m_activePopup.Reset();
    }
    // An object already being destroyed is left alone.
    if (!popup.IsDestroying()) {
        popup.GetGameObject().SetActive(false);
    }
    if (AUIPanel* current = m_currentPanel.Get()) {
        // Makes sure a panel stands behind once the popup has gone.
        if (!current->GetGameObject().IsActiveSelf()) {
            current->GetGameObject().SetActive(true);
        }
    } else {
        Engine::Log::Warning(ManagerName() + " - A popup closed with no current panel");
    }
    // The queue moves on only when nothing is active; a popup that took over during the hide keeps
    // the queue waiting until it closes.
    if (!m_activePopup) {
        ShowNextQueuedPopup();
    }
}

void AUIManager::ShowNextQueuedPopup() {
    while (!m_succesivePopups.empty()) {
        AUIPopup* next = m_succesivePopups.front().Get();
        // Popped before the popup is shown, so entries that are gone or being destroyed are
        // dropped and the loop tries the next. It returns after one popup; the rest wait for that
        // one to close.
        m_succesivePopups.pop_front();
        if (next == nullptr || next->IsDestroying()) {
            continue;
        }
        // Activation makes it the active popup; its show routine must run too, or it would
        // stay active and invisible (hidden values, touches blocked).
        next->GetGameObject().SetActive(true);
        next->ShowPopup(0.0f, false);
        return;
    }
}

void AUIManager::OpenProcessingPopup(std::string_view message) {
    if (ProcessingPopup* busy = m_processingPopup.Get()) {
        // Switched by activation alone: it takes no part in the popup map, the queue or the active
        // popup.
        busy->GetGameObject().SetActive(true);
        busy->SetMessage(std::string(message));
    } else {
        Engine::Log::Warning(ManagerName() + " - Do not have a processing popup");
    }
}

void AUIManager::CloseProcessingPopup() {
    if (ProcessingPopup* busy = m_processingPopup.Get()) {
        busy->GetGameObject().SetActive(false);
    }
}

// ---- Top canvases ----

AUITopCanvas* AUIManager::ShowTopCanvas(const std::type_info& type) {
    AUITopCanvas* topCanvas = RequireTopCanvas(type);
    if (topCanvas != nullptr) {
        // Shown and hidden through its visibility; the object's active state is not touched here.
        topCanvas->SetVisible(true);
    }
    return topCanvas;
}

AUITopCanvas* AUIManager::ShowTopCanvas(const AUITopCanvas& topCanvas) {
    return ShowTopCanvas(topCanvas.GetType());
}

void AUIManager::HideTopCanvas(const std::type_info& type) {
    if (AUITopCanvas* topCanvas = RequireTopCanvas(type)) {
        topCanvas->SetVisible(false);
    }
}

} // namespace Tovel::UI
