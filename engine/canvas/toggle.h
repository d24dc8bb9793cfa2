#pragma once

#include "engine/canvas/selectable.h"
#include "engine/core/event.h"

namespace Tovel::Engine {

// An on/off switch: a click flips it; its graphic (the check mark) is enabled while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    // Without the event.
    void SetIsOnWithoutNotify(bool on);
    Graphic* GetGraphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;

private:
    void ShowGraphic();

    bool m_isOn = false;
    Handle<Graphic> m_graphic;
};

} // namespace Tovel::Engine
