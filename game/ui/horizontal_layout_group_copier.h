#pragma once

#include "engine/canvas/layout_group.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ui/push_button_skin_parts.h"

namespace Tovel::UI {

// Authoring aid: keeps the horizontal layout of a black-veil twin equal to its source.
class HorizontalLayoutGroupCopier : public Engine::Component, public IBlackVeilCopier {
public:
    Engine::Handle<Engine::HorizontalLayoutGroup> m_layoutToCopy;
    Engine::Handle<Engine::HorizontalLayoutGroup> m_layoutTarget;

    Pass CopierPass() const override { return Pass::HorizontalLayoutGroup; }
    // Nothing without both ends.
    void CopyValues() override;
    void SetLayoutToCopy();
    void SetLayoutGroupWithName();
};

} // namespace Tovel::UI
