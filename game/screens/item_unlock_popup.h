#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/ui/a_closable_popup.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Tovel {

struct UnlockableContent;

// The reward card: Soft earned, an item, or an unlocked content. For a content the close button
// plays its unlock effect once the card has shown, and the owner hears when it ends.
class ItemUnlockPopup final : public UI::AClosablePopup {
public:
    enum class UnlockedItemType { SOFT = 0, UNLOCKABLECONTENT = 1, ITEM = 2 };

    static inline Engine::Event<> onItemUnlockPopupOpened;
    static inline Engine::Event<> onItemUnlockPopupClosed;

    // ---- Authored ----
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Handle<Engine::GameObject> m_titleRectTransform;
    Engine::Handle<Engine::GameObject> m_toolRectTransform;
    // One per kind, by the kind's value.
    std::array<Engine::Handle<Engine::GameObject>, 3> m_titleGOArray;
    std::array<Engine::Handle<Engine::GameObject>, 3> m_iconContainerGOArray;
    Engine::Handle<Engine::Label> m_descriptionText;
    Engine::Handle<Engine::Label> m_moneyText;
    Engine::Handle<Engine::UiImage> m_unlockableContentIcon;
    Engine::Handle<Engine::UiImage> m_toolIcon;
    Engine::Handle<Engine::UiImage> m_toolOutlineIcon;
    Engine::Handle<Engine::GameObject> m_closeBtnRectTransform;

    void Init(std::uint64_t _softEarn);
    void Init(const std::string& description, const Engine::Sprite& sprite,
              const Engine::Sprite& spriteOutline);
    // `_callback` runs when the close button's unlock effect has ended (at once without one).
    void Init(const UnlockableContent& _unlockableContent, std::function<void()> _callback);
    UnlockedItemType unlockedItemType() const { return m_unlockedItemType; }
    const std::string& descriptionTextString() const { return m_descriptionTextString; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Engine::Routine ShowPopupCR(float _delay, bool _instant) override;
    Engine::Routine HidePopupCR(float _delay, bool _instant) override;

private:
    void SetKind(UnlockedItemType type);
    void SetDescription(std::string description);
    void PlayUnlockEffect();

    UnlockedItemType m_unlockedItemType = UnlockedItemType::SOFT;
    std::string m_descriptionTextString;
    Engine::Sequence m_tweenSequence;
    std::function<void()> m_unlockCallback;
};

} // namespace Tovel
