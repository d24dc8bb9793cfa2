#pragma once

#include "engine/canvas/event_system.h"
#include "engine/canvas/graphic.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"

namespace Tovel::Engine {

// The colours a selectable's target graphic takes in each state (times the multiplier),
// applied as the graphic's state tint.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

// The base of the interactive elements: interactable (and allowed by every canvas group above),
// state from the pointer (normal, highlighted while over, pressed while held), and a colour
// transition of its target graphic (the graphic on its own object when none is set). Pointer
// handlers are virtual: a derived control calls the base and adds its own.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool GetInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Interactable, enabled and allowed by the canvas groups above.
    bool IsInteractable() const;
    Transition GetTransition() const { return m_transition; }
    void SetTransition(Transition transition);
    const ColorBlock& GetColors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);
    Graphic* GetTargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    State GetCurrentState() const { return m_state; }
    bool IsPressed() const { return m_pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    // Follows changes of the canvas groups above.
    void Update() override;

protected:
    void RefreshState();

private:
    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    Handle<Graphic> m_targetGraphic;
    bool m_targetSet = false;
    bool m_pressed = false;
    bool m_inside = false;
    State m_state = State::Normal;
};

} // namespace Tovel::Engine
