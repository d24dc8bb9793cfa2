#pragma once

#include "engine/canvas/layout_group.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Tovel::UI {

// Authoring aid: keeps the horizontal layout of a black-veil twin equal to its source.
class HorizontalLayoutGroupCopier : public Engine::Component {
public:
    Engine::Handle<Engine::HorizontalLayoutGroup> m_layoutToCopy;
    Engine::Handle<Engine::HorizontalLayoutGroup> m_layoutTarget;

    // Nothing without both ends.
    void CopyValues();
    void SetLayoutToCopy();
    void SetLayoutGroupWithName();
};

} // namespace Tovel::UI
