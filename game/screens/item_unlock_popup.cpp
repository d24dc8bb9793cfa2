/*
 * Fills a reward card for one of three kinds and animates it in and out. An Init overload picks
 * the title, icons, texts and button caption; ShowPopupCR later scales the parts in and, for an
 * unlocked content, goes on to PlayUnlockEffect, which takes the callback that Init stored.
 * Showing and hiding share m_tweenSequence, and either one kills what is still running there
 * before it builds its own.
 */
#include "game/screens/item_unlock_popup.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/audio/sound_player.h"
#include "game/data/unlockable_content.h"
#include "game/ui/push_button.h"
#include "game/ui/push_button_skin.h"
#include "game/ui/ui_tweens.h"
#include "game/util/math_helper.h"

namespace Tovel {

namespace {

void SetScale(const Engine::Handle<Engine::GameObject>& object, float scale) {
    if (Engine::GameObject* o = object.Get()) {
        o->GetTransform().SetLocalScale(Engine::Vector3::One() * scale);
    }
}

} // namespace

// Turns on the title and icon group whose index equals the kind's value and turns the others off,
// so a reused card keeps nothing of its last kind. ITEM is 2, so entry 2 shows while 0 and 1 hide.
// The loop runs to the size of the title array and uses the same index for the icons, so the two
// arrays must stay equally long.
void ItemUnlockPopup::SetKind(UnlockedItemType type) {
    m_unlockedItemType = type;
    const auto index = static_cast<std::size_t>(type);
    for (std::size_t i = 0; i < m_titleGOArray.size(); ++i) {
        if (Engine::GameObject* title = m_titleGOArray[i].Get()) {
            title->SetActive(i == index);
        }
        if (Engine::GameObject* icons = m_iconContainerGOArray[i].Get()) {
            icons->SetActive(i == index);
        }
    }
}

void ItemUnlockPopup::SetDescription(std::string description) {
    // The label reads the text back from the member, since the parameter can't be relied on after
    // the move.
    m_descriptionTextString = std::move(description);
    if (Engine::Label* text = m_descriptionText.Get()) {
        text->SetText(m_descriptionTextString);
    }
}

void ItemUnlockPopup::Init(std::uint64_t _softEarn) {
    m_unlockCallback = nullptr;
    SetKind(UnlockedItemType::SOFT);
    SetDescription("The beginning of great wealth!");
    if (Engine::Label* money = m_moneyText.Get()) {
        money->SetText("+" + MathHelper::ConvertToEngineeringNotation(_softEarn, 3, 3));
    }
    if (UI::PushButton* close = closeButton()) {
        close->SetTitleText("CLAIM");
    }
}

void ItemUnlockPopup::Init(const std::string& description, const Engine::Sprite& sprite,
                           const Engine::Sprite& spriteOutline) {
    m_unlockCallback = nullptr;
    SetKind(UnlockedItemType::ITEM);
    SetDescription(description);
    if (Engine::UiImage* icon = m_toolIcon.Get()) {
        icon->SetSprite(sprite);
    }
    if (Engine::UiImage* outline = m_toolOutlineIcon.Get()) {
        outline->SetSprite(spriteOutline);
    }
    if (UI::PushButton* close = closeButton()) {
        close->SetTitleText("GOT IT!");
    }
}

void ItemUnlockPopup::Init(const UnlockableContent& _unlockableContent,
                           std::function<void()> _callback) {
    SetKind(UnlockedItemType::UNLOCKABLECONTENT);
    SetDescription("Gangster with attitude.");
    if (Engine::Label* money = m_moneyText.Get()) {
        // The money label carries the content's name here, where the soft card shows an amount.
        money->SetText(_unlockableContent.displayName);
    }
    if (UI::PushButton* close = closeButton()) {
        close->SetTitleText("CLAIM");
    }
    m_unlockCallback = std::move(_callback);
}

void ItemUnlockPopup::PlayUnlockEffect() {
    // The callback leaves the member before it can run, so it serves one show at most and may
    // itself call Init with a new one. A moved-from function has no defined state, hence the
    // explicit null.
    std::function<void()> callback = std::move(m_unlockCallback);
    m_unlockCallback = nullptr;
    UI::PushButton* close = closeButton();
    UI::PushButtonSkin* skin = close != nullptr ? close->Skin() : nullptr;
    // Without an effect there is nothing to wait for: the owner hears at once.
    if (skin == nullptr || !skin->HasUnlockAnimation()) {
        if (callback) {
            callback();
        }
        return;
    }
    skin->onUnlockAnimationFinishedAction = [skin, callback = std::move(callback)] {
        skin->onUnlockAnimationFinishedAction = nullptr;
        if (callback) {
            callback();
        }
    };
    close->LaunchUnlockAnimation();
}

Engine::Routine ItemUnlockPopup::ShowPopupCR(float _delay, bool _instant) {
    SetCanClick(false);
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        // Touches are caught from here on, through the delay too, although the card can't be
        // clicked yet.
        group->SetBlocksRaycasts(true);
    }
    Sounds::Player().PlayUISound("SwooshOpen", 1.0f, 1.0f);
    if (_delay != 0.0f) {
        co_await Engine::WaitRealtime{_delay};
    }
    // Comes before the scales are zeroed, or a tween still running from an earlier show could
    // write over them.
    m_tweenSequence.Kill();
    SetScale(m_toolRectTransform, 0.0f);
    SetScale(m_titleRectTransform, 0.0f);
    SetScale(m_closeBtnRectTransform, 0.0f);
    Engine::Sequence sequence = Engine::Tweens::CreateSequence();
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        sequence = sequence.Append(
            UI::TweenAlpha(*group, 1.0f, 0.2f).Easing(Engine::Ease::OutQuart).UseRealTime());
    }
    // The tool and title join the fade, and the close button is appended after them. With a show
    // duration of 0.5 the fade runs 0 to 0.2, the tool 0 to 0.5, the title 0 to 0.4 and the button
    // 0.5 to 0.8. The wait below lasts 0.5, so the button is still growing when OnShowFinished
    // runs.
    if (Engine::GameObject* tool = m_toolRectTransform.Get()) {
        sequence = sequence.Join(Engine::TweenScale(tool->GetTransform(), 1.0f, GetShowDuration())
                                     .Easing(Engine::Ease::OutBack)
                                     .UseRealTime());
    }
    if (Engine::GameObject* title = m_titleRectTransform.Get()) {
        sequence =
            sequence.Join(Engine::TweenScale(title->GetTransform(), 1.0f, GetShowDuration() - 0.1f)
                              .UseRealTime());
    }
    if (Engine::GameObject* close = m_closeBtnRectTransform.Get()) {
        sequence = sequence.Append(Engine::TweenScale(close->GetTransform(), 1.0f, 0.3f)
                                       .Easing(Engine::Ease::OutBack)
                                       .UseRealTime());
    }
    m_tweenSequence = sequence;
    // An instant show skips this wait but not the delay above, and the sequence still plays.
    if (!_instant) {
        co_await Engine::WaitRealtime{GetShowDuration()};
    }
    OnShowFinished();
    if (m_unlockedItemType == UnlockedItemType::UNLOCKABLECONTENT) {
        PlayUnlockEffect();
    }
}

Engine::Routine ItemUnlockPopup::HidePopupCR(float _delay, bool _instant) {
    SetCanClick(false);
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
    }
    Sounds::Player().PlayUISound("SwooshClose", 1.0f, 1.0f);
    if (_delay != 0.0f) {
        co_await Engine::WaitRealtime{_delay};
    }
    m_tweenSequence.Kill();
    // Looked up again because the handle may have emptied during the wait.
    if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
        m_tweenSequence =
            Engine::Tweens::CreateSequence().Append(UI::TweenAlpha(*group, 0.0f, GetHideDuration())
                                                        .Easing(Engine::Ease::OutQuart)
                                                        .UseRealTime());
    }
    if (!_instant) {
        co_await Engine::WaitRealtime{GetHideDuration()};
    }
    OnHideFinished();
}

void ItemUnlockPopup::OnEnable() {
    UI::AClosablePopup::OnEnable();
    onItemUnlockPopupOpened.Raise();
}

void ItemUnlockPopup::OnDisable() {
    UI::AClosablePopup::OnDisable();
    onItemUnlockPopupClosed.Raise();
}

void ItemUnlockPopup::OnDestroy() {
    m_tweenSequence.Kill();
}

} // namespace Tovel
