/*
 * Signs a graphic up with a colour changer and off again, using one handle for both, so
 * destruction leaves the list that Start joined.
 */
#include "game/ui/btn_graphic_color_changer.h"

#include "engine/core/game_object.h"
#include "game/ui/btn_color_changer.h"

namespace Tovel::UI {

void BtnGraphicColorChanger::Start() {
    if (!m_btnColorChanger) {
        m_btnColorChanger = FindInParents<BtnColorChanger>(true);
    }
    if (BtnColorChanger* changer = m_btnColorChanger.Get()) {
        changer->AddGraphicColorChanger(*this);
    }
}

void BtnGraphicColorChanger::OnDestroy() {
    // The changer may be gone first, and then there is no list to leave.
    if (BtnColorChanger* changer = m_btnColorChanger.Get()) {
        changer->RemoveGraphicColorChanger(*this);
    }
}

} // namespace Tovel::UI
