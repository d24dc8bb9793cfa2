/*
 * Copies a layout element's enabled flag, sizes, ignore flag and priority to its twin.
 * SetLayoutToCopy and SetLayoutWithName fill in the two ends, and CopyValues needs both of them.
 */
#include "game/ui/layout_element_copier.h"

#include "game/ui/black_veil_twin.h"

namespace Tovel::UI {

void LayoutElementCopier::SetLayoutToCopy() {
    m_layoutToCopy = GetComponent<Engine::LayoutElement>();
}

void LayoutElementCopier::SetLayoutWithName() {
    // When no twin is found, the target already set stays in place.
    if (Engine::LayoutElement* twin = FindBlackVeilTwin<Engine::LayoutElement>(*this)) {
        m_layoutTarget = twin;
    }
}

void LayoutElementCopier::CopyValues() {
    Engine::LayoutElement* source = m_layoutToCopy.Get();
    Engine::LayoutElement* target = m_layoutTarget.Get();
    if (!CopierEndsPresent(*this, target != nullptr, source != nullptr, "Missing m_layoutTarget in",
                           "Missing m_layoutToCopy in")) {
        return;
    }
    // A one-time copy: a later change of the source reaches the target with the next CopyValues.
    target->SetEnabled(source->IsEnabled());
    target->SetMinHeight(source->GetMinHeight());
    target->SetMinWidth(source->GetMinWidth());
    target->SetFlexibleHeight(source->GetFlexibleHeight());
    target->SetFlexibleWidth(source->GetFlexibleWidth());
    target->SetPreferredHeight(source->GetPreferredHeight());
    target->SetPreferredWidth(source->GetPreferredWidth());
    target->SetIgnoreLayout(source->IgnoreLayout());
    target->SetLayoutPriority(source->GetLayoutPriority());
}

} // namespace Tovel::UI
