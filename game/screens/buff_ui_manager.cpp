/*
 * Shows a badge for each running buff and keeps it in step with the buff manager's static events.
 * BuffUIManager finds the badge for an event's buff type and passes on the start, end, extension
 * or tick; BuffDisplay scales its container and writes the time left. Show, hide and bounce share
 * one tween slot, and each kills the running tween before it starts its own. When the panel is
 * enabled, the badges are also brought in line with the buffs held at that moment.
 */
#include "game/screens/buff_ui_manager.h"

#include "engine/core/log.h"
#include "engine/math/maths.h"
#include "engine/tween/transform_tweens.h"
#include "game/world/buff_manager.h"

#include <cmath>

namespace Tovel {

namespace {

constexpr float ShowHideDuration = 0.2f;

} // namespace

// Starting from zero scale lets the first ShowBuff grow the badge from nothing.
void BuffDisplay::Awake() {
    if (Engine::GameObject* container = m_container.Get()) {
        container->GetTransform().SetLocalScale(Engine::Vector3::Zero());
    }
}

void BuffDisplay::OnDestroy() {
    m_showHideSeq.Kill();
}

void BuffDisplay::ShowBuff(const Buff& buff) {
    GetGameObject().SetActive(true);
    m_canClick = true;
    // A hide still running would go on shrinking the container and then switch the badge off.
    m_showHideSeq.Kill();
    if (Engine::GameObject* container = m_container.Get()) {
        m_showHideSeq = Engine::TweenScale(container->GetTransform(), 1.0f, ShowHideDuration)
                            .Easing(Engine::Ease::OutQuad)
                            .BindTo(*this);
    }
    UpdateTimerAndFill(buff.remaingDuration, buff.totalDuration);
}

void BuffDisplay::HideBuff() {
    m_canClick = false;
    m_showHideSeq.Kill();
    Engine::GameObject* container = m_container.Get();
    // With nothing to shrink there is no tween to wait for, so the badge goes off at once.
    if (container == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    m_showHideSeq = Engine::TweenScale(container->GetTransform(), 0.0f, ShowHideDuration)
                        .Easing(Engine::Ease::OutQuad)
                        .BindTo(*this)
                        .OnComplete([self = Engine::Handle<BuffDisplay>(this)] {
                            // The object is switched off only after the shrink, and the handle
                            // covers a badge destroyed in the meantime.
                            if (BuffDisplay* display = self.Get()) {
                                display->GetGameObject().SetActive(false);
                            }
                        });
}

void BuffDisplay::BounceBuff() {
    m_showHideSeq.Kill();
    GetGameObject().SetActive(true);
    if (Engine::GameObject* container = m_container.Get()) {
        // A killed show or hide may leave the container half scaled, so full size is restored
        // before the punch.
        container->GetTransform().SetLocalScale(Engine::Vector3::One());
        m_showHideSeq =
            Engine::PunchScale(container->GetTransform(), {0.2f, 0.2f, 0.2f}, 0.6f, 5, 0.5f)
                .BindTo(*this);
    }
}

void BuffDisplay::ChangeAvailability(bool value) {
    if (UI::PushButton* b = button.Get()) {
        b->SetInteractable(value);
    }
}

void BuffDisplay::UpdateTimerAndFill(float current, float total) {
    // A total of zero or less gives an empty fill instead of a division by zero; 30 of 120 seconds
    // gives 0.25.
    const float fill = total > 0.0f ? Engine::Maths::Clamp01(current / total) : 0.0f;
    for (const auto& image : m_fillImgArray) {
        if (Engine::UiImage* img = image.Get()) {
            img->SetFillAmount(fill);
        }
    }
    if (Engine::Label* text = m_timerText.Get()) {
        text->SetText(TimerText(current));
    }
}

std::string BuffDisplay::TimerText(float seconds) {
    // Rounding up keeps 0:00 for when the time is really over: 117.2 becomes 118 and reads "1:58",
    // 0.3 reads "0:01", and a negative time reads "0:00".
    const auto whole = static_cast<long>(std::ceil(std::max(seconds, 0.0f)));
    const long rest = whole % 60;
    return std::to_string(whole / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void BuffUIManager::Awake() {
    // These connections last from Awake to OnDestroy, so events still reach the manager while it
    // is disabled.
    m_connections += BuffManager::onBuffStart.Connect(
        [this](BuffType type, bool autoUse) { OnShowBuff(type, autoUse); });
    m_connections += BuffManager::onBuffEnd.Connect([this](BuffType type) { OnHideBuff(type); });
    m_connections += BuffManager::onBuffUpdate.Connect(
        [this](BuffType type, bool autoUse) { OnUpdateBuff(type, autoUse); });
    m_connections +=
        BuffManager::onBuffTick.Connect([this](const Buff& buff) { OnBuffTick(buff); });
}

void BuffUIManager::OnEnable() {
    if (BuffManager::Instance() != nullptr) {
        RefreshAllBuffAvailability();
    }
}

void BuffUIManager::OnDestroy() {
    m_connections.Clear();
}

BuffDisplay* BuffUIManager::GetBuffDisplay(BuffType buffType) const {
    switch (buffType) {
    case BuffType::Money:
        return m_moneyBuffDisplay.Get();
    case BuffType::Task:
        return m_taskBuffDisplay.Get();
    }
    // A type without a badge gives null, as an unset handle does; the callers check for it.
    return nullptr;
}

void BuffUIManager::OnShowBuff(BuffType buffType, bool) {
    Engine::Log::Info("GamePanel / OnShowBuff");
    const Buff* buff = BuffManager::GetBuffOfType(buffType);
    // The badge needs the buff's times, so nothing is shown if the manager no longer holds the
    // buff.
    if (BuffDisplay* display = GetBuffDisplay(buffType); display && buff) {
        display->ShowBuff(*buff);
    }
}

void BuffUIManager::OnHideBuff(BuffType buffType) {
    Engine::Log::Info("GamePanel / OnHideBuff");
    if (BuffDisplay* display = GetBuffDisplay(buffType)) {
        display->HideBuff();
    }
}

// Only the bounce happens here; the longer time appears with the next tick.
void BuffUIManager::OnUpdateBuff(BuffType buffType, bool) {
    if (BuffDisplay* display = GetBuffDisplay(buffType)) {
        display->BounceBuff();
    }
}

void BuffUIManager::OnBuffTick(const Buff& buff) {
    if (BuffDisplay* display = GetBuffDisplay(buff.buffType)) {
        display->UpdateTimerAndFill(buff.remaingDuration, buff.totalDuration);
    }
}

void BuffUIManager::OnBuffAvailabilityChange(BuffType buffType, bool value) {
    if (BuffDisplay* display = GetBuffDisplay(buffType)) {
        display->ChangeAvailability(value);
    }
}

void BuffUIManager::RefreshAllBuffAvailability() {
    for (const BuffType type : {BuffType::Money, BuffType::Task}) {
        BuffDisplay* display = GetBuffDisplay(type);
        if (display == nullptr) {
            continue;
        }
        // A held buff is shown again with its present times. Without one, only an active badge is
        // hidden, so an inactive one starts no pointless tween.
        if (const Buff* buff = BuffManager::GetBuffOfType(type)) {
            display->ShowBuff(*buff);
        } else if (display->GetGameObject().IsActiveSelf()) {
            display->HideBuff();
        }
    }
}

} // namespace Tovel
