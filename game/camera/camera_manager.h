#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "game/data/singleton.h"

#include <map>
#include <string>
#include <vector>

namespace Tovel {

enum class CameraType { Game = 0, Custom = 1 };
enum class FOVType { Default = 0, Far = 1 };

// A typed camera of the manager.
struct VCam {
    std::string cameraName;
    // Follows the player, or the pivot point while there are targets.
    bool useContextualFollow = false;
    CameraType cameraType = CameraType::Game;
    Engine::Handle<Engine::VirtualCamera> virtualCamera;
    // Read at start from the camera.
    Engine::Vector3 offset;
    float fov = 60.0f;
};

// A point of interest the view should take in, with its weight, the player's weight added with
// it, and the zoom it asks for.
struct CameraTarget {
    Engine::Handle<Engine::GameObject> targetTransform;
    Engine::Vector3 targetPosition;
    float coef = 1.0f;
    float playerCoef = 0.0f;
    float zoom = 1.0f;

    // Its position is copied at construction; the live position is read while it exists.
    CameraTarget(Engine::GameObject& target, float coef, float playerCoef, float zoom);
    CameraTarget(Engine::Vector3 point, float coef, float playerCoef, float zoom);
    Engine::Vector3 Position() const;
    bool operator==(const CameraTarget& other) const;
};

// Chooses which virtual camera films the world and where it looks: the game camera follows the
// player, or a pivot at the weighted centre of the player and the points of interest, zooming
// out along its follow offset; popups and the level ask for the custom cameras.
class CameraManager final : public Singleton<CameraManager> {
public:
    static inline Engine::Event<> onCameraShowTargetStart;
    static inline Engine::Event<> onCameraShowTargetEnd;

    Engine::Handle<Engine::VirtualCamera> m_showedCamera;
    Engine::Handle<Engine::VirtualCamera> m_newWorldCamera;
    Engine::Handle<Engine::VirtualCamera> m_upgradeCamera;
    std::vector<VCam> m_vCamList;
    Engine::Handle<Engine::GameObject> m_defaultTarget;
    Engine::Handle<Engine::GameObject> m_dynamicTarget;
    float m_resetTime = 1.5f;
    float m_lerpSpeed = 0.125f;

    static void SetFOV(FOVType fov);
    static float GetTargetFOV();
    static void ShowCamera(CameraType cameraType, Engine::GameObject* tfmToFollow);
    static void ShowCamera(Engine::VirtualCamera& camToShow);
    static void ReturnToGameCamera();
    // The argument is ignored: the form fits events that pass a flag.
    static void ReturnToGameCamera(bool);
    static void AddTarget(const CameraTarget& target);
    static void RemoveTarget(const CameraTarget& target);
    static void ShowTarget(const CameraTarget& targetToShow, float timeToShowTarget);
    // The view jumps to where the shown camera looks now (after a teleport).
    static void CutToTarget();

    void ShowUpgradeCamera();
    void ShowNewWorldCamera();

    // The player's follow point, given once the player exists: the contextual cameras that
    // followed the old one follow it.
    void SetDefaultTarget(Engine::GameObject& target);

    static CameraType currentCamera() { return s_currentCamera; }
    static FOVType currentFOV() { return s_currentFOV; }
    float zoom() const { return m_zoom; }
    float targetFOV() const { return m_targetFOV; }
    std::size_t targetCount() const { return m_targets.size(); }
    static void ResetClassState();

    void Start() override;
    void Update() override;

private:
    const VCam* Entry(CameraType type) const;
    Engine::Vector3 PlayerPoint() const;
    void FollowWithContextualCameras(Engine::GameObject* target);
    void UpdateTargets();
    void ComputePivot();
    void RefreshFittedLens();
    Engine::Routine ShowTargetCR(CameraTarget target, float seconds);

    float m_zoom = 1.0f;
    Engine::Vector3 m_activeOffset;
    std::vector<CameraTarget> m_targets;
    float m_moveBackRatio = 0.0f;
    float m_targetFOV = 60.0f;
    std::map<CameraType, VCam> m_vCamDictionary;
    bool m_started = false;
    // A teleported player is cut to, not glided after.
    Engine::Connection m_teleportConnection;

    static inline FOVType s_currentFOV = FOVType::Default;
    static inline CameraType s_currentCamera = CameraType::Game;
};

} // namespace Tovel
