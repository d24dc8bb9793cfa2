#pragma once

#include "engine/canvas/selectable.h"
#include "engine/core/event.h"

namespace Tovel::Engine {

// A selectable that raises onClick when a press is released over it while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

} // namespace Tovel::Engine
