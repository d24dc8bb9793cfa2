#pragma once

#include "engine/canvas/layout_element.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/data/buff.h"
#include "game/ui/push_button.h"

#include <vector>

namespace Tovel {

// One running buff's badge: it grows in when the buff starts, bounces when it is extended,
// drains its fill with the remaining time and shrinks away when it ends.
class BuffDisplay final : public Engine::Component {
public:
    Engine::Handle<UI::PushButton> button;
    std::vector<Engine::Handle<Engine::UiImage>> m_fillImgArray;
    // May be empty.
    Engine::Handle<Engine::LayoutElement> m_layoutElement;
    Engine::Handle<Engine::RectTransform> m_container;
    float m_height = 180.0f;

    void ShowBuff(const Buff& buff);
    void HideBuff();
    void BounceBuff();
    void ChangeAvailability(bool value);
    void UpdateTimerAndFill(float current, float total);
    bool canClick() const { return m_canClick; }

    void Awake() override;
    void OnDestroy() override { m_showHideSeq.Kill(); }

private:
    // Grows or shrinks the badge to the height and scale; returns the running sequence.
    Engine::Sequence PlayShowHide(float height, float scale);

    Engine::Sequence m_showHideSeq;
    Engine::Vector2 m_currentPrefSize;
    bool m_canClick = false;
};

// The heads-up badges of the money and task buffs, following the buff manager.
class BuffUIManager final : public Engine::Component {
public:
    Engine::Handle<BuffDisplay> m_moneyBuffDisplay;
    Engine::Handle<BuffDisplay> m_taskBuffDisplay;

    void OnShowBuff(BuffType buffType, bool autoUse);
    void OnHideBuff(BuffType buffType);
    void OnUpdateBuff(BuffType buffType, bool autoUse);
    void OnBuffTick(const Buff& buff);
    void OnBuffAvailabilityChange(BuffType buffType, bool value);
    // The display's transform; null for another type.
    Engine::Transform* GetBuffTransform(BuffType buffType) const;

    void Awake() override;
    void OnDestroy() override { m_connections.Clear(); }

private:
    BuffDisplay* DisplayOf(BuffType buffType) const;

    Engine::ConnectionList m_connections;
};

} // namespace Tovel
