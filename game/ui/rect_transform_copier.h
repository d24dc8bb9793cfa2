#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/ui/push_button_skin_parts.h"

namespace Tovel::UI {

// Authoring aid: keeps the rectangle of a button graphic's black-veil twin equal to it.
class RectTransformCopier : public Engine::Component, public IBlackVeilCopier {
public:
    Engine::Handle<Engine::RectTransform> m_rectToCopy;
    Engine::Handle<Engine::RectTransform> m_rectTarget;
    bool m_applyWhenDimensionChanged = false;

    Pass CopierPass() const override { return Pass::RectTransform; }
    void CopyValues() override;
    // The source is the rectangle of the copier's own object.
    void SetRectToCopy();
    void SetRectTargetWithName();

    void OnEnable() override;
    void OnDisable() override { m_dimensionsChanged.Disconnect(); }

private:
    Engine::Connection m_dimensionsChanged;
};

} // namespace Tovel::UI
