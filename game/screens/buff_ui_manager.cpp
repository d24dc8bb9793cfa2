#include "game/screens/buff_ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/world/buff_manager.h"

namespace Tovel {

namespace {

constexpr float ShowHideDuration = 0.2f;

} // namespace

// ---- BuffDisplay ----

void BuffDisplay::Awake() {
    m_currentPrefSize = {m_height, 0.0f};
    if (Engine::LayoutElement* element = m_layoutElement.Get()) {
        element->SetPreferredHeight(0.0f);
    }
    if (Engine::RectTransform* container = m_container.Get()) {
        container->GetGameObject().GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    }
}

void BuffDisplay::ShowBuff(const Buff& buff) {
    GetGameObject().SetActive(true);
    m_canClick = true;
    PlayShowHide(m_height, 1.0f);
    UpdateTimerAndFill(buff.remaingDuration, buff.totalDuration);
}

void BuffDisplay::HideBuff() {
    m_canClick = false;
    PlayShowHide(0.0f, 0.0f).AppendCallback([self = Engine::Handle<BuffDisplay>(this)] {
        if (BuffDisplay* display = self.Get()) {
            display->GetGameObject().SetActive(false);
        }
    });
}

Engine::Sequence BuffDisplay::PlayShowHide(float height, float scale) {
    m_showHideSeq.Kill();
    m_currentPrefSize.y = height;
    m_showHideSeq = Engine::Tweens::CreateSequence();
    m_showHideSeq.BindTo(*this);
    if (Engine::LayoutElement* element = m_layoutElement.Get()) {
        m_showHideSeq.Append(
            Engine::Tweens::To([element] { return element->GetPreferredHeight(); },
                               [element](float h) { element->SetPreferredHeight(h); }, height,
                               ShowHideDuration)
                .Easing(Engine::Ease::OutQuad));
    }
    if (Engine::RectTransform* container = m_container.Get()) {
        m_showHideSeq.Join(
            Engine::TweenScale(container->GetGameObject().GetTransform(), scale, ShowHideDuration)
                .Easing(Engine::Ease::OutQuad));
    }
    return m_showHideSeq;
}

void BuffDisplay::BounceBuff() {
    m_showHideSeq.Kill();
    m_currentPrefSize.y = m_height;
    if (Engine::LayoutElement* element = m_layoutElement.Get()) {
        element->SetPreferredHeight(m_height);
    }
    if (Engine::RectTransform* container = m_container.Get()) {
        Engine::Transform& transform = container->GetGameObject().GetTransform();
        transform.SetLocalScale({1.0f, 1.0f, 1.0f});
        m_showHideSeq = Engine::Tweens::CreateSequence().Append(
            Engine::PunchScale(transform, {0.2f, 0.2f, 0.2f}, 0.6f, 5, 0.5f));
        m_showHideSeq.BindTo(*this);
    }
}

void BuffDisplay::ChangeAvailability(bool value) {
    if (UI::PushButton* live = button.Get()) {
        live->SetInteractable(value);
    }
}

void BuffDisplay::UpdateTimerAndFill(float current, float total) {
    for (const auto& entry : m_fillImgArray) {
        if (Engine::UiImage* image = entry.Get()) {
            image->SetFillAmount(current / total);
        }
    }
}

// ---- BuffUIManager ----

void BuffUIManager::Awake() {
    m_connections += BuffManager::onBuffStart.Connect(
        [this](BuffType type, bool autoUse) { OnShowBuff(type, autoUse); });
    m_connections += BuffManager::onBuffEnd.Connect([this](BuffType type) { OnHideBuff(type); });
    m_connections += BuffManager::onBuffUpdate.Connect(
        [this](BuffType type, bool autoUse) { OnUpdateBuff(type, autoUse); });
    m_connections +=
        BuffManager::onBuffTick.Connect([this](const Buff& buff) { OnBuffTick(buff); });
}

BuffDisplay* BuffUIManager::DisplayOf(BuffType buffType) const {
    switch (buffType) {
    case BuffType::Money:
        return m_moneyBuffDisplay.Get();
    case BuffType::Task:
        return m_taskBuffDisplay.Get();
    }
    return nullptr;
}

void BuffUIManager::OnShowBuff(BuffType buffType, bool) {
    Engine::Log::Info("GamePanel / OnShowBuff");
    const Buff* buff = BuffManager::GetBuffOfType(buffType);
    if (BuffDisplay* display = DisplayOf(buffType); display != nullptr && buff != nullptr) {
        display->ShowBuff(*buff);
    }
}

void BuffUIManager::OnHideBuff(BuffType buffType) {
    Engine::Log::Info("GamePanel / OnHideBuff");
    if (BuffDisplay* display = DisplayOf(buffType)) {
        display->HideBuff();
    }
}

void BuffUIManager::OnUpdateBuff(BuffType buffType, bool) {
    if (BuffDisplay* display = DisplayOf(buffType)) {
        display->BounceBuff();
    }
}

void BuffUIManager::OnBuffTick(const Buff& buff) {
    if (BuffDisplay* display = DisplayOf(buff.buffType)) {
        display->UpdateTimerAndFill(buff.remaingDuration, buff.totalDuration);
    }
}

void BuffUIManager::OnBuffAvailabilityChange(BuffType buffType, bool value) {
    if (BuffDisplay* display = DisplayOf(buffType)) {
        display->ChangeAvailability(value);
    }
}

Engine::Transform* BuffUIManager::GetBuffTransform(BuffType buffType) const {
    BuffDisplay* display = DisplayOf(buffType);
    return display != nullptr ? &display->GetGameObject().GetTransform() : nullptr;
}

} // namespace Tovel
