/*
 * Works out which state an interactive element is in and tints its target graphic to match.
 * Setters, pointer handlers and enable or disable change a field and then call RefreshState, which
 * derives the state afresh from the interactable check and the pressed and inside flags. Update
 * catches changes that come from outside, such as a canvas group above.
 */
#include "engine/canvas/selectable.h"

#include "engine/canvas/canvas.h"
#include "engine/core/game_object.h"

namespace Tovel::Engine {

void Selectable::SetInteractable(bool interactable) {
    m_interactable = interactable;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return m_interactable && IsActiveAndEnabled() &&
           CanvasGroup::Combined(GetGameObject()).interactable;
}

void Selectable::SetTransition(Transition transition) {
    m_transition = transition;
    RefreshState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    m_colors = colors;
    RefreshState();
}

Graphic* Selectable::GetTargetGraphic() const {
    // Once a target has been set, even to null, the graphic on the own object is no longer used.
    return m_targetSet ? m_targetGraphic.Get() : GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = GetTargetGraphic()) {
        // The old graphic would otherwise keep the tint of its last state.
        old->SetStateTint(Color::White());
    }
    m_targetGraphic = graphic;
    m_targetSet = true;
    RefreshState();
}

void Selectable::RefreshState() {
    State state = State::Normal;
    if (!IsInteractable()) {
        // Disabled wins over the pointer flags; a press dragged outside shows Normal and turns
        // Pressed again on return.
        state = State::Disabled;
    } else if (m_pressed && m_inside) {
        state = State::Pressed;
    } else if (m_inside) {
        state = State::Highlighted;
    }
    // Stored before the early returns, because Update compares against it even without a graphic.
    m_state = state;
    Graphic* graphic = GetTargetGraphic();
    if (graphic == nullptr) {
        return;
    }
    if (m_transition == Transition::None || !IsActiveAndEnabled()) {
        graphic->SetStateTint(Color::White());
        return;
    }
    Color tint = m_colors.normalColor;
    switch (state) {
    case State::Normal:
        break;
    case State::Highlighted:
        tint = m_colors.highlightedColor;
        break;
    case State::Pressed:
        tint = m_colors.pressedColor;
        break;
    case State::Disabled:
        tint = m_colors.disabledColor;
        break;
    }
    const float k = m_colors.colorMultiplier;
    graphic->SetStateTint({tint.r * k, tint.g * k, tint.b * k, tint.a * k});
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    if (!IsInteractable()) {
        return;
    }
    m_pressed = true;
    m_inside = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    m_pressed = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/) {
    m_inside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData& /*data*/) {
    m_inside = false;
    RefreshState();
}

void Selectable::OnEnable() {
    RefreshState();
}

void Selectable::OnDisable() {
    m_pressed = false;
    m_inside = false;
    RefreshState();
}

void Selectable::Update() {
    const bool disabled = m_state == State::Disabled;
    // Equal means out of step: shown disabled yet interactable, or the reverse.
    if (disabled == IsInteractable()) {
        RefreshState();
    }
}

} // namespace Tovel::Engine
