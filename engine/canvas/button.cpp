/*
 * Passes a pointer click on to onClick while the button is interactable.
 */
#include "engine/canvas/button.h"

namespace Tovel::Engine {

void Button::OnPointerClick(PointerEventData& /*data*/) {
    if (IsInteractable()) {
        onClick.Raise();
    }
}

} // namespace Tovel::Engine
