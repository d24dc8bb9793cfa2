/*
 * Lends each enabled marker a display from a shared pool, fills it with the marker's title,
 * colour, icon and height, and hands it back on disable.
 */
#include "game/world/spot_marker.h"

#include "game/ui/icon_library.h"

namespace Tovel {

void SpotMarkerDisplay::Show(const SpotMarker& marker) {
    if (UI::UIFollower* follower = m_uiFollower.Get()) {
        follower->transformToFollow = &marker.GetGameObject();
        follower->SetWorldOffset({0.0f, marker.m_height, 0.0f});
        follower->UpdateFollow(true);
    }
    if (Engine::Label* title = m_title.Get()) {
        title->SetText(marker.m_title);
        title->SetColor(marker.m_color);
    }
    if (Engine::UiImage* icon = m_icon.Get()) {
        const bool known = UI::IconLibrary::IsKnown(marker.m_iconShape);
        if (known) {
            UI::ShowIcon(*icon, marker.m_iconShape);
        }
        // Switched both ways, since a reused display may have had its icon hidden for an earlier
        // marker.
        icon->GetGameObject().SetActive(known);
    }
}

void SpotMarkerDisplay::OnElementWasPutInPool() {
    if (UI::UIFollower* follower = m_uiFollower.Get()) {
        follower->transformToFollow = {};
    }
}

void SpotMarker::OnEnable() {
    SpotMarkerDisplayPool* pool = SpotMarkerDisplayPool::Instance();
    // A marker that still has a live display does not borrow a second one.
    if (pool == nullptr || m_display.Get() != nullptr) {
        return;
    }
    m_display = pool->GetElement(nullptr);
    if (SpotMarkerDisplay* live = m_display.Get()) {
        live->Show(*this);
    }
}

void SpotMarker::OnDisable() {
    if (SpotMarkerDisplayPool* pool = SpotMarkerDisplayPool::Instance()) {
        pool->HideElement(m_display.Get());
    }
    // Cleared even without a pool, so the next OnEnable borrows afresh.
    m_display = {};
}

} // namespace Tovel
