#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/ads/a_ads_agent.h"
#include "game/ui/a_closable_popup.h"
#include "game/ui/push_button.h"

#include <array>

namespace Tovel {

class IInteractEvent;
class ChoiceInteractEvent;
class InteractPopup;

// Custom content an interaction event shows in the popup instead of, or beside, its button.
class InteractUI : public Engine::Component {
public:
    virtual void Init(IInteractEvent& interactEvent, InteractPopup& popup);

protected:
    IInteractEvent* m_interactEvent = nullptr;
    Engine::Handle<InteractPopup> m_popup;
};

// The three options of a choice giver: the first needs a rewarded video, the other two are free;
// taking one closes the popup.
class InteractChoiceUI final : public InteractUI {
public:
    std::array<Engine::Handle<UI::PushButton>, 3> m_optionButtonList;
    bool CanClick = false;

    void Init(IInteractEvent& interactEvent, InteractPopup& popup) override;
    void OnOptionClicked(int btnIndex);
    void OnClickRVBtn(int btnIndex);
    void WatchAdRV(RewardedVideoEvent adEvent);

    void Awake() override;
    void OnDestroy() override;

private:
    ChoiceInteractEvent* m_choiceInteractEvent = nullptr;
    Engine::ConnectionList m_clicks;
};

// Turns the event of the interaction spot the player stands in into one big button: plain, with
// a rewarded video, or with a free video the first time; or the event's own content.
class InteractPopup final : public UI::AClosablePopup {
public:
    static inline Engine::Event<> onInteractPopupOpened;
    static inline Engine::Event<> onInteractPopupClosed;

    // ---- Authored ----
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Handle<Engine::GameObject> m_interactUIContainer;
    Engine::Handle<UI::PushButton> m_normalBtn;
    Engine::Handle<UI::PushButton> m_rewardedBtn;
    Engine::Handle<UI::PushButton> m_fakeRvBtn;

    void Init(IInteractEvent& interactEvent);
    // Init, only when the event differs from the current one.
    void Refresh(IInteractEvent& interactEvent);
    IInteractEvent* InteractEvent() const { return m_interactEvent; }
    void SetInteractEvent(IInteractEvent& interactEvent);
    bool IsRewardedVideoInteractPopup() const { return m_isRewardedVideoInteractPopup; }
    void SetIsRewardedVideoInteractPopup(bool rewarded);
    bool isFreeRVInteractPopup() const { return m_isFreeRVInteractPopup; }
    InteractUI* interactUI() const { return m_interactUI.Get(); }

    // The event's spot is going away: the popup lets it go and closes at once.
    void Forget(const IInteractEvent& interactEvent);

    void Interact();
    void OnClickNormalBtn();
    void OnClickRVBtn();
    void OnClickFreeRVBtn();
    void WatchAdRV(RewardedVideoEvent adEvent);

    bool IsClosable() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Engine::Routine ShowPopupCR(float delay, bool instant) override;
    Engine::Routine HidePopupCR(float delay, bool instant) override;

private:
    void DestroyCustomUI();

    IInteractEvent* m_interactEvent = nullptr;
    Engine::Handle<InteractUI> m_interactUI;
    Engine::Tween m_fadeTween;
    bool m_isFreeRVInteractPopup = false;
    bool m_isRewardedVideoInteractPopup = false;
    Engine::ConnectionList m_clicks;
};

} // namespace Tovel
