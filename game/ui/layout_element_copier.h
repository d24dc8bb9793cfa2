#pragma once

#include "engine/canvas/layout_element.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Tovel::UI {

// Authoring aid: keeps the layout element of a black-veil twin equal to its source.
class LayoutElementCopier : public Engine::Component {
public:
    Engine::Handle<Engine::LayoutElement> m_layoutToCopy;
    Engine::Handle<Engine::LayoutElement> m_layoutTarget;

    void CopyValues();
    void SetLayoutToCopy();
    void SetLayoutWithName();
};

} // namespace Tovel::UI
