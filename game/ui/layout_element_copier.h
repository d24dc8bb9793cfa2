#pragma once

#include "engine/canvas/layout_element.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ui/push_button_skin_parts.h"

namespace Tovel::UI {

// Authoring aid: keeps the layout element of a black-veil twin equal to its source.
class LayoutElementCopier : public Engine::Component, public IBlackVeilCopier {
public:
    Engine::Handle<Engine::LayoutElement> m_layoutToCopy;
    Engine::Handle<Engine::LayoutElement> m_layoutTarget;

    Pass CopierPass() const override { return Pass::LayoutElement; }
    void CopyValues() override;
    void SetLayoutToCopy();
    void SetLayoutWithName();
};

} // namespace Tovel::UI
