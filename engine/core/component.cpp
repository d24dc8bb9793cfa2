/*
 * Keeps a component's active state in step with its object and gives it access to its own
 * routines. SetEnabled only changes the flag and leaves the choice between Awake, OnEnable and
 * OnDisable to RefreshState. The engine's scheduler runs the routines; the component reaches its
 * own through a linked list that starts at m_firstRoutine.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Tovel::Engine {

Component::~Component() {
    // Normally already stopped by deactivation or destroy; this keeps a routine from ever
    // outliving its owner.
    StopAllRoutines();
}

bool Component::IsDestroying() const {
    return Object::IsDestroying() || (m_gameObject != nullptr && m_gameObject->IsDestroying());
}

Transform& Component::GetTransform() const {
    return GetGameObject().GetTransform();
}

Time& Component::GetTime() const {
    return GetEngine().GetTime();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    // A component not yet attached only records the flag, because RefreshState dereferences the
    // object.
    if (m_gameObject != nullptr) {
        RefreshState();
    }
}

std::string Component::Describe() const {
    std::string text = TypeName(typeid(*this));
    if (m_gameObject != nullptr) {
        text += " on '" + m_gameObject->GetName() + "'";
    }
    return text;
}

void Component::RefreshState() {
    Engine& engine = GetEngine();
    if (!m_awoken && m_gameObject->IsActiveInHierarchy() && !IsDestroyed()) {
        // Set before the hook runs, so a SetEnabled call inside Awake that re-enters RefreshState
        // cannot wake the component twice.
        m_awoken = true;
        engine.CallHook(*this, "Awake", &Component::Awake);
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object; in
    // that case OnEnable is not called.
    const bool active =
        m_awoken && m_enabled && m_gameObject->IsActiveInHierarchy() && !IsDestroyed();
    if (active == m_activeAndEnabled) {
        return;
    }
    m_activeAndEnabled = active;
    if (active) {
        engine.QueueStart(*this);
        engine.CallHook(*this, "OnEnable", &Component::OnEnable);
    } else {
        engine.CallHook(*this, "OnDisable", &Component::OnDisable);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDestroyed() || m_gameObject == nullptr || !m_gameObject->IsActiveInHierarchy()) {
        Log::Error("Routine not started: " + Describe() + " is inactive or destroyed");
        return {};
    }
    return GetEngine().m_routines.Start(*this, std::move(routine));
}

Detail::RoutineTask* Component::FindRoutine(RoutineHandle handle) const {
    for (Detail::RoutineTask* task = m_firstRoutine; task != nullptr; task = task->nextOfOwner) {
        if (task->id == handle.id) {
            return task;
        }
    }
    return nullptr;
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Detail::RoutineTask* task = FindRoutine(handle)) {
        GetEngine().m_routines.Stop(*task);
    }
}

void Component::StopAllRoutines() {
    // Relies on Stop to unlink the task, so the head moves on until the list is empty.
    while (m_firstRoutine != nullptr) {
        GetEngine().m_routines.Stop(*m_firstRoutine);
    }
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return handle && FindRoutine(handle) != nullptr;
}

} // namespace Tovel::Engine
