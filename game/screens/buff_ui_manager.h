#pragma once

#include "engine/canvas/label.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "game/data/buff.h"
#include "game/ui/push_button.h"

#include <string>
#include <vector>

namespace Tovel {

// One badge of a running buff: it pops in when the buff starts, bounces when it is extended,
// fills with the time left and pops out when the buff ends.
class BuffDisplay final : public Engine::Component {
public:
    Engine::Handle<UI::PushButton> button;
    std::vector<Engine::Handle<Engine::UiImage>> m_fillImgArray;
    Engine::Handle<Engine::GameObject> m_container;
    // The time left as minutes and seconds; may be empty.
    Engine::Handle<Engine::Label> m_timerText;

    void ShowBuff(const Buff& buff);
    void HideBuff();
    void BounceBuff();
    void ChangeAvailability(bool value);
    // Fill = current / total, kept within 0..1.
    void UpdateTimerAndFill(float current, float total);
    bool canClick() const { return m_canClick; }
    // The "1:58" the timer shows for that many seconds left.
    static std::string TimerText(float seconds);

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Tween m_showHideSeq;
    bool m_canClick = false;
};

// The badges of the money and task buffs in the game panel, driven by the buff manager's
// events.
class BuffUIManager final : public Engine::Component {
public:
    Engine::Handle<BuffDisplay> m_moneyBuffDisplay;
    Engine::Handle<BuffDisplay> m_taskBuffDisplay;

    void OnShowBuff(BuffType buffType, bool autoUse);
    void OnHideBuff(BuffType buffType);
    void OnUpdateBuff(BuffType buffType, bool autoUse);
    void OnBuffTick(const Buff& buff);
    void OnBuffAvailabilityChange(BuffType buffType, bool value);
    BuffDisplay* GetBuffDisplay(BuffType buffType) const;
    // Every badge shown, filled or hidden after the buffs the buff manager holds now.
    void RefreshAllBuffAvailability();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::ConnectionList m_connections;
};

} // namespace Tovel
