/*
 * Keeps a simulated rope strung between two followed objects and copies its points into each
 * frame's draw list. FixedUpdate and Update both lead to Advance, each only in its own step mode,
 * and Advance lays the rope, marks it stale or steps it. The callback connected in OnEnable does
 * the drawing, so m_laid and m_stale are shared between stepping and drawing.
 */
#include "engine/rope/hose_rope.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"

#include <cmath>

namespace Tovel::Engine {

HoseRope::HoseRope(RopeSettings settings, RopeStepMode mode) : m_rope(settings), m_mode(mode) {}

// Stores a handle to the owning object, not the transform pointer, so a destroyed target reads as
// null and EndPosition can fall back to this object.
void HoseRope::SetStartTarget(Transform* target) {
    m_startTarget = target != nullptr ? Handle<GameObject>(target->GetGameObject()) : nullptr;
}

void HoseRope::SetEndTarget(Transform* target) {
    m_endTarget = target != nullptr ? Handle<GameObject>(target->GetGameObject()) : nullptr;
}

Transform* HoseRope::GetStartTarget() const {
    GameObject* object = m_startTarget.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

Transform* HoseRope::GetEndTarget() const {
    GameObject* object = m_endTarget.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

Vector3 HoseRope::EndPosition(const Handle<GameObject>& target) const {
    const GameObject* object = target.Get();
    return (object != nullptr ? object->GetTransform() : GetTransform()).GetPosition();
}

void HoseRope::ResetRope() {
    m_rope.Reset(EndPosition(m_startTarget), EndPosition(m_endTarget));
    m_laid = true;
    m_stale = false;
}

std::span<const Vector3> HoseRope::GetPoints() const {
    return m_laid ? m_rope.Points() : std::span<const Vector3>{};
}

void HoseRope::FillDraw(RopeDraw& draw) const {
    const std::span<const Vector3> points = GetPoints();
    draw.points.assign(points.begin(), points.end());
    draw.width = width;
    draw.color = color;
    // NaN or infinity would leave no usable hue after the wrap below, so the plain colour is kept.
    if (hueShift != 0.0f && std::isfinite(hueShift)) {
        float h = 0.0f, sat = 0.0f, value = 0.0f;
        Color::RGBToHSV(color, h, sat, value);
        const float turned = h + hueShift;
        // Subtracting the floor wraps the hue into one turn in both directions: 0.9 + 0.3 gives
        // 0.2, and 0.1 - 0.3 gives 0.8. The alpha has to be put back because HSV does not carry
        // it.
        draw.color = Color::HSVToRGB(turned - std::floor(turned), sat, value).WithAlpha(color.a);
    }
}

void HoseRope::Advance(float deltaTime) {
    if (!m_laid) {
        ResetRope();
        return;
    }
    if (!GetEngine().IsRenderingEnabled()) {
        m_stale = true;
        return;
    }
    if (m_stale) {
        ResetRope();
        return;
    }
    m_rope.SetEnds(EndPosition(m_startTarget), EndPosition(m_endTarget));
    m_rope.Step(deltaTime);
}

void HoseRope::OnEnable() {
    m_frameConnection = RenderSystem::Of(GetEngine()).onBuildFrame.Connect([this](RenderFrame& f) {
        // A frame may be built before the next step runs, so a stale rope is laid here too;
        // otherwise its old points would be drawn.
        if (m_stale) {
            ResetRope();
        }
        if (m_laid) {
            FillDraw(f.ropes.emplace_back());
        }
    });
}

void HoseRope::OnDisable() {
    m_frameConnection.Disconnect();
}

void HoseRope::FixedUpdate() {
    if (m_mode == RopeStepMode::FixedStep) {
        Advance(GetTime().GetDeltaTime());
    }
}

void HoseRope::Update() {
    if (m_mode == RopeStepMode::PerFrame) {
        Advance(GetTime().GetDeltaTime());
    }
}

} // namespace Tovel::Engine
