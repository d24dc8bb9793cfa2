/*
 * Copies layout values from a source rectangle to a target, on a direct call or when this object's
 * own rectangle changes dimensions. SetRectToCopy and SetRectTargetWithName can fill the two
 * handles that CopyValues reads. The listener is connected in OnEnable and dropped in OnDisable.
 */
#include "game/ui/rect_transform_copier.h"

#include "game/ui/black_veil_twin.h"

namespace Tovel::UI {

void RectTransformCopier::OnEnable() {
    if (Engine::RectTransform* own = GetComponent<Engine::RectTransform>()) {
        m_dimensionsChanged = own->onDimensionsChanged.Connect([this] {
            // The flag is read on each event, so switching it takes effect without enabling the
            // component again.
            if (m_applyWhenDimensionChanged) {
                CopyValues();
            }
        });
    }
}

void RectTransformCopier::SetRectToCopy() {
    m_rectToCopy = GetComponent<Engine::RectTransform>();
}

void RectTransformCopier::SetRectTargetWithName() {
    // A failed lookup leaves the earlier target in place.
    if (Engine::RectTransform* twin = FindBlackVeilTwin<Engine::RectTransform>(*this)) {
        m_rectTarget = twin;
    }
}

void RectTransformCopier::CopyValues() {
    Engine::RectTransform* source = m_rectToCopy.Get();
    Engine::RectTransform* target = m_rectTarget.Get();
    if (!CopierEndsPresent(*this, target != nullptr, source != nullptr, "Missing m_rectTarget in",
                           "Missing m_rectToCopy in")) {
        return;
    }
    target->SetAnchoredPosition(source->GetAnchoredPosition());
    target->SetAnchorMax(source->GetAnchorMax());
    target->SetAnchorMin(source->GetAnchorMin());
    target->SetPivot(source->GetPivot());
    target->SetSizeDelta(source->GetSizeDelta());
    target->GetTransform().SetLocalScale(source->GetTransform().GetLocalScale());
}

} // namespace Tovel::UI
