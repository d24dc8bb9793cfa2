/*
 * Chooses which virtual camera is live by priority (10 for the shown one, 0 for the one before)
 * and steers its follow point and lens. Static calls reach the manager through Instance(). While
 * targets are listed, the contextual cameras follow a pivot object that eases towards the weighted
 * centre of targets and player; when the list empties, the pivot glides back and the cameras
 * follow the player directly again. A camera shown by reference counts as Custom, and Update then
 * leaves pivot and lens alone.
 */
#include "game/camera/camera_manager.h"

#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/maths.h"
#include "game/camera/camera_resizers.h"
#include "game/camera/follow_distance_fit.h"
#include "game/characters/character_movement.h"

#include <algorithm>
#include <cmath>

namespace Tovel {

// Keeps both the object and its position at this moment; the position serves as the fallback once
// the object is gone.
CameraTarget::CameraTarget(Engine::GameObject& target, float coef, float playerCoef, float zoom)
    : targetTransform(target), targetPosition(target.GetTransform().GetPosition()), coef(coef),
      playerCoef(playerCoef), zoom(zoom) {}

CameraTarget::CameraTarget(Engine::Vector3 point, float coef, float playerCoef, float zoom)
    : targetPosition(point), coef(coef), playerCoef(playerCoef), zoom(zoom) {}

// Follows a moving object while it exists; afterwards the target stays at the place recorded when
// it was made.
Engine::Vector3 CameraTarget::Position() const {
    const Engine::GameObject* target = targetTransform.Get();
    return target != nullptr ? target->GetTransform().GetPosition() : targetPosition;
}

// Compares the recorded position, not the current one, so a copy still matches after the object
// has moved. RemoveTarget depends on this; a target built anew from a moved object is a different
// one.
bool CameraTarget::operator==(const CameraTarget& other) const {
    return targetTransform.Get() == other.targetTransform.Get() &&
           targetPosition == other.targetPosition && coef == other.coef &&
           playerCoef == other.playerCoef && zoom == other.zoom;
}

// These members are static and outlive a manager, so they are put back to their defaults
// separately from any instance.
void CameraManager::ResetClassState() {
    onCameraShowTargetStart.Clear();
    onCameraShowTargetEnd.Clear();
    s_currentFOV = FOVType::Default;
    s_currentCamera = CameraType::Game;
}

void CameraManager::Start() {
    m_vCamDictionary.clear();
    for (VCam& entry : m_vCamList) {
        // The first camera of a type wins; a later one is logged and left out.
        if (!m_vCamDictionary.emplace(entry.cameraType, entry).second) {
            Engine::Log::Error("CameraManager: two cameras of one type (" + entry.cameraName + ")");
            continue;
        }
        VCam& kept = m_vCamDictionary.at(entry.cameraType);
        if (Engine::VirtualCamera* camera = kept.virtualCamera.Get()) {
            if (kept.useContextualFollow) {
                camera->SetFollow(m_defaultTarget.Get());
            }
            // The camera's own offset and lens become the baseline in the dictionary's copy of the
            // entry, which the rest of the class reads.
            kept.offset = camera->followOffset;
            kept.fov = camera->fieldOfView;
        }
    }
    if (const VCam* game = Entry(CameraType::Game)) {
        m_targetFOV = game->fov;
        m_activeOffset = game->offset;
        // A camera already shown before Start stays the shown one.
        if (!m_showedCamera) {
            m_showedCamera = game->virtualCamera;
        }
    }
    m_started = true;
    // After a warp the view jumps along with the player instead of sweeping across the world.
    m_teleportConnection = PlayerCharacterMovement::onFollowTargetWarped.Connect(
        [](Engine::Vector3) { CutToTarget(); });
}

const VCam* CameraManager::Entry(CameraType type) const {
    const auto found = m_vCamDictionary.find(type);
    return found != m_vCamDictionary.end() ? &found->second : nullptr;
}

void CameraManager::SetDefaultTarget(Engine::GameObject& target) {
    // Read before it is overwritten, as the loop needs the old target to tell which cameras were
    // following it.
    Engine::GameObject* old = m_defaultTarget.Get();
    m_defaultTarget = target;
    for (auto& [type, entry] : m_vCamDictionary) {
        Engine::VirtualCamera* camera = entry.virtualCamera.Get();
        // Cameras that follow something else, such as the pivot, are left as they are.
        if (camera != nullptr && entry.useContextualFollow &&
            (camera->GetFollow() == old || camera->GetFollow() == nullptr)) {
            camera->SetFollow(&target);
        }
    }
}

Engine::Vector3 CameraManager::PlayerPoint() const {
    const Engine::GameObject* player = m_defaultTarget.Get();
    return player != nullptr ? player->GetTransform().GetPosition() : Engine::Vector3::Zero();
}

void CameraManager::FollowWithContextualCameras(Engine::GameObject* target) {
    for (auto& [type, entry] : m_vCamDictionary) {
        if (Engine::VirtualCamera* camera = entry.virtualCamera.Get();
            camera != nullptr && entry.useContextualFollow) {
            camera->SetFollow(target);
        }
    }
}

// Gives the lens the shown camera should settle at: a Custom camera's own, otherwise the entry's,
// widened by a tenth when Far is set (50 becomes 55). Without a manager it answers 60.
float CameraManager::GetTargetFOV() {
    const CameraManager* self = Instance();
    if (self == nullptr) {
        return 60.0f;
    }
    if (s_currentCamera == CameraType::Custom) {
        const Engine::VirtualCamera* shown = self->m_showedCamera.Get();
        return shown != nullptr ? shown->fieldOfView : self->m_targetFOV;
    }
    const VCam* entry = self->Entry(s_currentCamera);
    const float fov = entry != nullptr ? entry->fov : self->m_targetFOV;
    return s_currentFOV == FOVType::Far ? fov * 1.1f : fov;
}

// A request made while a Custom camera is shown is dropped, not remembered.
void CameraManager::SetFOV(FOVType fov) {
    if (s_currentCamera == CameraType::Custom || fov == s_currentFOV) {
        return;
    }
    // Set first, because GetTargetFOV reads it.
    s_currentFOV = fov;
    if (CameraManager* self = Instance()) {
        self->m_targetFOV = GetTargetFOV();
    }
}

// Shows the camera registered for a type. An unknown type leaves the current camera in place, and
// a null follow object keeps whatever the camera already follows.
void CameraManager::ShowCamera(CameraType cameraType, Engine::GameObject* tfmToFollow) {
    CameraManager* self = Instance();
    if (self == nullptr) {
        return;
    }
    const VCam* entry = self->Entry(cameraType);
    if (entry == nullptr) {
        Engine::Log::Warning("CameraManager: no camera of the type asked for");
        return;
    }
    // Has to change before GetTargetFOV is called, which looks up the entry of the current type.
    s_currentCamera = cameraType;
    self->m_targetFOV = GetTargetFOV();
    // Lowering the old camera before raising the new one matters when both are the same: it still
    // ends at 10.
    if (Engine::VirtualCamera* previous = self->m_showedCamera.Get()) {
        previous->SetPriority(0);
    }
    self->m_showedCamera = entry->virtualCamera;
    self->m_activeOffset = entry->offset;
    if (Engine::VirtualCamera* shown = self->m_showedCamera.Get()) {
        if (tfmToFollow != nullptr) {
            shown->SetFollow(tfmToFollow);
        }
        shown->SetPriority(10);
    }
}

// Shows a camera outside the dictionary. Marking it Custom stops Update from pulling its lens
// towards m_targetFOV, until ShowCamera with a type takes over again.
void CameraManager::ShowCamera(Engine::VirtualCamera& camToShow) {
    CameraManager* self = Instance();
    if (self == nullptr) {
        return;
    }
    if (Engine::VirtualCamera* previous = self->m_showedCamera.Get()) {
        previous->SetPriority(0);
    }
    camToShow.SetPriority(10);
    self->m_showedCamera = camToShow;
    s_currentCamera = CameraType::Custom;
}

void CameraManager::ReturnToGameCamera() {
    ShowCamera(CameraType::Game, nullptr);
}

void CameraManager::ReturnToGameCamera(bool) {
    ReturnToGameCamera();
}

void CameraManager::ShowUpgradeCamera() {
    if (Engine::VirtualCamera* camera = m_upgradeCamera.Get()) {
        ShowCamera(*camera);
    }
}

void CameraManager::ShowNewWorldCamera() {
    if (Engine::VirtualCamera* camera = m_newWorldCamera.Get()) {
        ShowCamera(*camera);
    }
}

// Makes the view jump to its place without a blend. With targets listed or a Custom camera shown,
// the follow objects stay as they are and only the brain cuts.
void CameraManager::CutToTarget() {
    CameraManager* self = Instance();
    if (self == nullptr) {
        return;
    }
    if (s_currentCamera != CameraType::Custom && self->m_targets.empty()) {
        // The glide back to the player would start from the old place.
        self->m_moveBackRatio = 0.0f;
        self->FollowWithContextualCameras(self->m_defaultTarget.Get());
    }
    if (auto* brain = self->GetEngine().FindFirst<Engine::CameraBrain>()) {
        brain->Cut();
    }
}

// A target equal to one already listed is ignored, so a single RemoveTarget is enough to take it
// out.
void CameraManager::AddTarget(const CameraTarget& target) {
    CameraManager* self = Instance();
    if (self == nullptr || std::find(self->m_targets.begin(), self->m_targets.end(), target) !=
                               self->m_targets.end()) {
        return;
    }
    self->m_targets.push_back(target);
    self->UpdateTargets();
}

void CameraManager::RemoveTarget(const CameraTarget& target) {
    CameraManager* self = Instance();
    if (self == nullptr) {
        return;
    }
    const auto found = std::find(self->m_targets.begin(), self->m_targets.end(), target);
    if (found == self->m_targets.end()) {
        return;
    }
    self->m_targets.erase(found);
    self->UpdateTargets();
}

void CameraManager::ShowTarget(const CameraTarget& targetToShow, float timeToShowTarget) {
    if (CameraManager* self = Instance()) {
        self->StartRoutine(self->ShowTargetCR(targetToShow, timeToShowTarget));
    }
}

// Takes the target by value because the routine resumes after the caller's temporary is gone, and
// it needs the same values to find the entry again.
Engine::Routine CameraManager::ShowTargetCR(CameraTarget target, float seconds) {
    onCameraShowTargetStart.Raise();
    AddTarget(target);
    co_await Engine::Wait{seconds};
    RemoveTarget(target);
    onCameraShowTargetEnd.Raise();
}

void CameraManager::UpdateTargets() {
    // When the last target goes, nothing moves here: m_moveBackRatio still holds the full
    // m_resetTime from the last ComputePivot, and Update starts the glide back from it.
    if (m_targets.empty()) {
        return;
    }
    ComputePivot();
    Engine::GameObject* pivot = m_dynamicTarget.Get();
    const VCam* game = Entry(CameraType::Game);
    const Engine::VirtualCamera* camera = game != nullptr ? game->virtualCamera.Get() : nullptr;
    // When the cameras are not yet on the pivot, it is first placed on the player, so the view
    // eases away from where it was. During a glide back they still follow it, and it carries on
    // from its present place.
    if (pivot != nullptr && camera != nullptr && camera->GetFollow() != pivot) {
        pivot->GetTransform().SetPosition(PlayerPoint());
        FollowWithContextualCameras(pivot);
    }
}

void CameraManager::ComputePivot() {
    // Refilled on each pass, so the way back gets its full time whenever the targets run out.
    m_moveBackRatio = m_resetTime;
    const Engine::Vector3 player = PlayerPoint();
    Engine::Vector3 sum;
    float w = 0.0f;
    float z = 1.0f;
    for (const CameraTarget& target : m_targets) {
        // Each target pulls the centre by its own weight and can add weight for the player: coef 1
        // with playerCoef 1 puts the centre halfway between them.
        sum += target.Position() * target.coef;
        if (target.playerCoef > 0.0f) {
            sum += player * target.playerCoef;
        }
        w += target.coef + target.playerCoef;
        const float c = target.playerCoef + target.coef * target.zoom;
        z = w == 1.0f ? c : z + c;
    }
    Engine::Vector3 centre;
    if (w > 0.0f) {
        centre = sum / w;
        z /= w;
    } else {
        z = 1.0f;
    }
    m_zoom = z;
    Engine::GameObject* pivot = m_dynamicTarget.Get();
    // The goal divides by the zoom, so a zero or non-finite value leaves the pivot where it is.
    if (pivot == nullptr || !(z != 0.0f) || !std::isfinite(z)) {
        return;
    }
    // Zooms by moving the pivot, not the lens. With zoom 1.5 the pivot shifts back by a third of
    // the offset, so a camera at pivot plus offset ends at two thirds of its usual distance from
    // the centre.
    const Engine::Vector3 goal = centre - m_activeOffset * (1.0f - 1.0f / z);
    Engine::Transform& transform = pivot->GetTransform();
    // Covers a fraction of the remaining distance per call, so the pivot slows as it nears the
    // goal.
    transform.SetPosition(
        Engine::Vector3::LerpUnclamped(transform.GetPosition(), goal, m_lerpSpeed));
}

void CameraManager::RefreshFittedLens() {
    // A resizer fits the camera's lens, and a distance fit its offset, to the screen's shape;
    // those are the values to work with, or the manager would pull them back.
    bool changed = false;
    for (auto& [type, entry] : m_vCamDictionary) {
        const Engine::VirtualCamera* camera = entry.virtualCamera.Get();
        if (camera == nullptr) {
            continue;
        }
        if (const auto* resizer = camera->GetComponent<VCamera3DResizer>();
            resizer != nullptr && resizer->FittedSize() != entry.fov) {
            entry.fov = resizer->FittedSize();
            changed = true;
        }
        if (const auto* fit = camera->GetComponent<FollowDistanceFit>();
            fit != nullptr && !(fit->FittedOffset() == entry.offset)) {
            entry.offset = fit->FittedOffset();
            // ComputePivot works with m_activeOffset, so the shown camera's new offset has to
            // reach it too.
            if (type == s_currentCamera) {
                m_activeOffset = entry.offset;
            }
        }
    }
    if (changed) {
        // Goes through GetTargetFOV so that the Far widening is kept on the new lens.
        m_targetFOV = GetTargetFOV();
    }
}

void CameraManager::Update() {
    if (!m_started || s_currentCamera == CameraType::Custom) {
        return;
    }
    // Comes before the pivot is computed, which needs the offset fitted to the current screen.
    RefreshFittedLens();
    if (!m_targets.empty()) {
        ComputePivot();
    } else {
        m_zoom = 1.0f;
        if (m_moveBackRatio > 0.0f) {
            // Despite its name, this holds the seconds left of the glide. With m_resetTime 1 and
            // 0.25 s left, the pivot covers 0.75 of what remains to the player, so it closes in
            // faster towards the end.
            m_moveBackRatio -= GetTime().GetDeltaTime();
            if (m_moveBackRatio <= 0.0f) {
                // Once time is up, the cameras follow the player itself and the pivot is no longer
                // needed.
                FollowWithContextualCameras(m_defaultTarget.Get());
            } else if (Engine::GameObject* pivot = m_dynamicTarget.Get()) {
                Engine::Transform& transform = pivot->GetTransform();
                transform.SetPosition(Engine::Vector3::LerpUnclamped(
                    transform.GetPosition(), PlayerPoint(), 1.0f - m_moveBackRatio / m_resetTime));
            }
        }
    }
    if (Engine::VirtualCamera* shown = m_showedCamera.Get();
        shown != nullptr && shown->fieldOfView != m_targetFOV) {
        // Each frame closes a sixteenth of the gap: from 60 towards 50 the first step gives
        // 59.375. As this only ever approaches the goal, the check below snaps to it within 0.001
        // and ends the easing.
        shown->fieldOfView = Engine::Maths::LerpUnclamped(shown->fieldOfView, m_targetFOV, 0.0625f);
        if (std::abs(shown->fieldOfView - m_targetFOV) < 1e-3f) {
            shown->fieldOfView = m_targetFOV;
        }
    }
}

} // namespace Tovel
