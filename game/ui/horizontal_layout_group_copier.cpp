/*
 * Copies the settings of one horizontal layout group onto another. CopyValues needs both ends set
 * beforehand: SetLayoutToCopy takes the source through GetComponent, and SetLayoutGroupWithName
 * takes the target that FindBlackVeilTwin returns.
 */
#include "game/ui/horizontal_layout_group_copier.h"

#include "game/ui/black_veil_twin.h"

namespace Tovel::UI {

void HorizontalLayoutGroupCopier::SetLayoutToCopy() {
    m_layoutToCopy = GetComponent<Engine::HorizontalLayoutGroup>();
}

void HorizontalLayoutGroupCopier::SetLayoutGroupWithName() {
    // A search that finds nothing leaves the earlier target in place instead of clearing it.
    if (auto* twin = FindBlackVeilTwin<Engine::HorizontalLayoutGroup>(*this)) {
        m_layoutTarget = twin;
    }
}

void HorizontalLayoutGroupCopier::CopyValues() {
    Engine::HorizontalLayoutGroup* source = m_layoutToCopy.Get();
    Engine::HorizontalLayoutGroup* target = m_layoutTarget.Get();
    if (source == nullptr || target == nullptr) {
        return;
    }
    // The enabled state is copied too, so a source that is switched off switches its target off.
    target->SetEnabled(source->IsEnabled());
    target->SetPadding(source->GetPadding());
    target->SetSpacing(source->GetSpacing());
    target->SetChildAlignment(source->GetChildAlignment());
    target->SetChildControlWidth(source->GetChildControlWidth());
    target->SetChildControlHeight(source->GetChildControlHeight());
    target->SetChildScaleWidth(source->GetChildScaleWidth());
    target->SetChildScaleHeight(source->GetChildScaleHeight());
    target->SetChildForceExpandWidth(source->GetChildForceExpandWidth());
    target->SetChildForceExpandHeight(source->GetChildForceExpandHeight());
}

} // namespace Tovel::UI
