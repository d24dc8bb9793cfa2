#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/render/render_frame.h"
#include "engine/rope/rope.h"

#include <span>

namespace Tovel::Engine {

class GameObject;
class Transform;

enum class RopeStepMode { FixedStep, PerFrame };

// A rope whose two ends follow two transforms (the hose from the source to the hand). It is
// laid straight between them at its first step, so the ends can be set after the component is
// added; an unset or destroyed end follows this object. Steps at the fixed step or once per
// frame on scaled time, but only while the engine draws: nothing else reads the points, so a
// headless run skips the simulation, and the first frame drawn after skipped steps lays the rope
// straight between the ends again before it moves on.
class HoseRope final : public Component {
public:
    explicit HoseRope(RopeSettings settings = {}, RopeStepMode mode = RopeStepMode::FixedStep);

    void SetStartTarget(Transform* target);
    void SetEndTarget(Transform* target);
    Transform* GetStartTarget() const;
    Transform* GetEndTarget() const;

    void SetStretchScale(float scale) { m_rope.SetStretchScale(scale); }
    float GetStretchScale() const { return m_rope.StretchScale(); }
    RopeStepMode GetStepMode() const { return m_mode; }

    // Lays the rope straight between the ends now.
    void ResetRope();
    // From the start to the end; empty until the rope is first laid.
    std::span<const Vector3> GetPoints() const;
    const Rope& GetRope() const { return m_rope; }

    // How the renderer draws it.
    float width = 0.1f;
    Color color = Color::White();
    // Turns round the colour wheel added to the colour's hue (1 is a full turn: no change).
    float hueShift = 0.0f;
    // Fills the draw with the points and the look; leaves it empty before the rope is laid.
    void FillDraw(RopeDraw& draw) const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    Vector3 EndPosition(const Handle<GameObject>& target) const;
    void Advance(float deltaTime);

    Rope m_rope;
    RopeStepMode m_mode;
    Handle<GameObject> m_startTarget;
    Handle<GameObject> m_endTarget;
    bool m_laid = false;
    // Steps were skipped while nothing drew; the points no longer follow the ends.
    bool m_stale = false;
    // Draws the rope into each frame while enabled.
    Connection m_frameConnection;
};

} // namespace Tovel::Engine
