/*
 * Runs the indicator over a task spot through the handles set on it. InitTaskDisplay makes the
 * display visible, ties it to the work point and adds the reward bubbles; SetProgression then
 * switches between bubbles and bar as the remaining part of the work changes. The bubble list is
 * emptied by DestroyCurrencyDisplays when the display is taken from or put back in its pool, so
 * one user's rewards don't carry over to the next.
 */
#include "game/world/task_display.h"

#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "game/economy/currency_bubble_display.h"
#include "game/ui/ui_tweens.h"

#include <cmath>
#include <string>

namespace Tovel {

void TaskDisplay::DestroyCurrencyDisplays() {
    for (const auto& bubble : m_currencyDisplayList) {
        if (Engine::GameObject* object = bubble.Get()) {
            Engine::Destroy(*object);
        }
    }
    m_currencyDisplayList.clear();
}

// Alpha goes back to 1 first because an earlier fade-out may have left the whole group at 0.
void TaskDisplay::Follow(Engine::GameObject* taskTransform) {
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(1.0f);
    }
    m_follow = taskTransform;
    if (UI::UIFollower* follower = m_uiFollower.Get()) {
        follower->transformToFollow = taskTransform;
        follower->UpdateFollow(true);
    }
}

void TaskDisplay::AddCurrencyDisplay(const Currency& currency) {
    if (!m_currencyDisplayTemplate) {
        return;
    }
    Engine::GameObject* layout = m_currencyDisplayLayout.Get();
    Engine::GameObject& bubble = GetEngine().Instantiate(
        m_currencyDisplayTemplate, layout != nullptr ? layout : &GetGameObject());
    m_currencyDisplayList.emplace_back(bubble);
    if (CurrencyBubbleDisplay* display = bubble.GetComponent<CurrencyBubbleDisplay>()) {
        display->Init(currency, true, "x");
        display->Show();
    }
}

void TaskDisplay::InitTaskDisplay(const Currency& currency, Engine::GameObject* taskTransform,
                                  bool showRewards) {
    Follow(taskTransform);
    if (showRewards) {
        AddCurrencyDisplay(currency);
    }
}

void TaskDisplay::InitTaskDisplay(const std::vector<CurrencyReward>& taskRewardList,
                                  Engine::GameObject* taskTransform, bool showRewards) {
    Follow(taskTransform);
    if (showRewards) {
        for (const CurrencyReward& reward : taskRewardList) {
            AddCurrencyDisplay(reward.ToMaxCurrency());
        }
    }
}

TaskDisplay& TaskDisplay::ShowProgressionDisplay(bool show) {
    if (show == m_shown) {
        return *this;
    }
    m_shown = show;
    // A fade-out still running would switch the container off when it completes, even after a new
    // request to show it.
    m_fadeTween.Kill();
    Engine::CanvasGroup* group = m_canvasGroup.Get();
    if (show) {
        if (Engine::GameObject* container = m_progressionContainer.Get()) {
            container->SetActive(true);
        }
        if (group != nullptr) {
            m_fadeTween = UI::TweenAlpha(*group, 1.0f, 0.3f);
        }
    } else if (group != nullptr) {
        // The container stays active until the fade ends, or the bar would vanish at once. Its
        // handle is resolved again then, since the object may be gone by that time.
        m_fadeTween = UI::TweenAlpha(*group, 0.0f, 0.3f).OnComplete([this] {
            if (Engine::GameObject* container = m_progressionContainer.Get()) {
                container->SetActive(false);
            }
        });
    } else if (Engine::GameObject* container = m_progressionContainer.Get()) {
        container->SetActive(false);
    }
    return *this;
}

TaskDisplay& TaskDisplay::SetProgression(float displayAmount) {
    // Only exactly 1 counts as untouched; 0.999 already brings up the bar, at 0%.
    const bool untouched = displayAmount == 1.0f;
    if (Engine::GameObject* rewards = m_notificationContainer.Get()) {
        rewards->SetActive(untouched);
    }
    if (Engine::GameObject* container = m_progressionContainer.Get()) {
        container->SetActive(!untouched);
    }
    if (Engine::UiImage* fill = m_progressionFillImage.Get()) {
        fill->SetFillAmount(1.0f - displayAmount);
    }
    if (Engine::Label* text = m_progressionText.Get()) {
        // Percentages are cut, not rounded: 0.335 left gives 66.5, shown as 66%. NaN is replaced
        // by 0 because converting it to int is undefined.
        const float percent =
            Engine::Maths::Clamp(std::trunc(100.0f - 100.0f * displayAmount), 0.0f, 100.0f);
        text->SetText(std::to_string(static_cast<int>(std::isnan(percent) ? 0.0f : percent)) + "%");
    }
    return *this;
}

} // namespace Tovel
