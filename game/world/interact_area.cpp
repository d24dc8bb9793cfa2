#include "game/world/interact_area.h"

namespace Tovel {

void InteractArea::SetPopupTimer(float value) {
    m_popupTimer = value;
}
void InteractArea::SetIsUnlocked(bool unlocked) {
    m_isUnlocked = unlocked;
}
float InteractArea::WaitTime() const {
    return nextWorldWaitTime;
}
void InteractArea::TryShowPopup() {}
void InteractArea::UnlockNextWorld() {
    SetIsUnlocked(true);
}
void InteractArea::Awake() {}
void InteractArea::OnDestroy() {}
void InteractArea::OnVolumeEnter(Engine::Collider& /*other*/) {}
void InteractArea::OnVolumeStay(Engine::Collider& /*other*/) {}
void InteractArea::OnVolumeLeave(Engine::Collider* /*other*/) {}
void InteractArea::ResetClassState() {
    onUpgradePopupShouldShow.Clear();
    onUpgradePopupShouldHide.Clear();
}

} // namespace Tovel
