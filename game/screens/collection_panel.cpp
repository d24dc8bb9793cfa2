#include "game/screens/collection_panel.h"

namespace Tovel {

void CollectionPanel::OnEnable() {
    UI::AUIPanel::OnEnable();
    onCollectionPanelOpened.Raise();
}

void CollectionPanel::OnDisable() {
    UI::AUIPanel::OnDisable();
    onCollectionPanelClosed.Raise();
}

} // namespace Tovel
