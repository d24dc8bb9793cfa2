/*
 * Sets and reads back the canvas's manager link, held as a handle and handed out as a plain
 * pointer.
 */
#include "game/ui/a_ui_top_canvas.h"

#include "game/ui/a_ui_manager.h"

namespace Tovel::UI {

void AUITopCanvas::SetUIManager(AUIManager* manager) {
    m_UIManager = manager;
}

AUIManager* AUITopCanvas::UIManager() const {
    return m_UIManager.Get();
}

} // namespace Tovel::UI
