#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/tween/tween.h"
#include "game/economy/currency.h"
#include "game/economy/currency_reward.h"
#include "game/economy/pool.h"
#include "game/ui/ui_follower.h"

#include <vector>

namespace Tovel {

// The pooled indicator over a task spot: the reward bubbles while the task is ready, a progress
// bar with a percentage while it is worked.
class TaskDisplay : public Engine::Component, public IPooledElement {
public:
    Engine::Handle<Engine::GameObject> m_progressionContainer;
    Engine::Handle<Engine::UiImage> m_progressionFillImage;
    Engine::Handle<Engine::Label> m_progressionText;
    Engine::Handle<Engine::GameObject> m_notificationContainer;
    // One reward bubble; its root carries the bubble display.
    Engine::Template m_currencyDisplayTemplate;
    Engine::Handle<Engine::GameObject> m_currencyDisplayLayout;
    Engine::Handle<Engine::GameObject> m_follow;
    Engine::Handle<UI::UIFollower> m_uiFollower;
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;

    bool shown() const { return m_shown; }
    // The bubbles made by the last InitTaskDisplay.
    std::size_t currencyDisplayCount() const { return m_currencyDisplayList.size(); }

    // Follows the work point and, with showRewards, shows one bubble "x" + amount.
    void InitTaskDisplay(const Currency& currency, Engine::GameObject* taskTransform,
                         bool showRewards);
    // The same with one bubble per reward, each showing its largest amount.
    void InitTaskDisplay(const std::vector<CurrencyReward>& taskRewardList,
                         Engine::GameObject* taskTransform, bool showRewards);
    // Fades the progress bar in or out (nothing when already so).
    TaskDisplay& ShowProgressionDisplay(bool show);
    // displayAmount is the part of the work left: 1 shows the reward bubbles, anything else the
    // bar filled to 1 - displayAmount and its percentage.
    TaskDisplay& SetProgression(float displayAmount);

    void OnElementWasTakenFromPool() override { DestroyCurrencyDisplays(); }
    void OnElementWasPutInPool() override { DestroyCurrencyDisplays(); }
    void OnDestroy() override { m_fadeTween.Kill(); }

private:
    void AddCurrencyDisplay(const Currency& currency);
    void DestroyCurrencyDisplays();
    void Follow(Engine::GameObject* taskTransform);

    Engine::Tween m_fadeTween;
    std::vector<Engine::Handle<Engine::GameObject>> m_currencyDisplayList;
    bool m_shown = true;
};

class TaskDisplayPool : public Pool<TaskDisplay, TaskDisplayPool> {};

} // namespace Tovel
