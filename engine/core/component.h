#pragma once

#include "engine/core/object.h"
#include "engine/core/pool.h"
#include "engine/core/routine.h"
#include "engine/core/type_id.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovel::Engine {

class GameObject;
class Transform;
class Time;

namespace Detail {
enum class Tick : std::uint8_t { Update, LateUpdate, FixedUpdate };
inline constexpr std::size_t TickCount = 3;
} // namespace Detail

// A behaviour attached to a scene object (GameObject::AddComponent<T>(args...)).
//
// The lifecycle, in one place. Every hook is called by the engine only; an exception escaping a
// hook is logged with the component and the hook, and the engine goes on.
//
//   Awake        once, when the object is active in the hierarchy for the first time: inside
//                AddComponent / Instantiate / SetActive(true) / the scene load, synchronously.
//                Runs even when the component itself is disabled. A component on an object that
//                is never active never wakes (and gets no OnDestroy). Within Instantiate and a
//                scene load the whole tree exists before the first Awake.
//   OnEnable     right after Awake when enabled, and again each time the component becomes
//                active and enabled (SetEnabled(true), SetActive(true) of it or of an ancestor),
//                synchronously inside that call.
//   Start        once, before the first Update/LateUpdate/FixedUpdate of the component: in the
//                update step of the first frame whose update step begins while it is active and
//                enabled. Not called for a component whose destroy was already asked for.
//   FixedUpdate  each fixed step (zero or more per frame), after physics and triggers.
//   Update       each frame, in the update step.
//   LateUpdate   each frame, after routines and tweens.
//   OnDisable    each time it stops being active and enabled (SetEnabled(false), SetActive(false)
//                of it or an ancestor, destroy), synchronously inside that call.
//   OnDestroy    once, when the destroy takes effect (end of frame, scene replacement, engine
//                teardown), after OnDisable; only for components that woke.
//   OnApplicationPause(bool), OnApplicationFocus(bool), OnApplicationQuit
//                sent by the engine to every woken component of an active object.
//
// Per-frame hooks are opt-in and cost nothing otherwise: the engine looks at compile time
// whether the type overrides Update, LateUpdate or FixedUpdate (override them as public
// members) and only then lists the component for that call. Disabled components stay listed but
// are skipped.
//
// Routines (StartRoutine) belong to the component: they keep running while the component is
// disabled, and are stopped when its object is deactivated or destroyed or the component is
// destroyed. A routine cannot start on an inactive object.
class Component : public Object, public Detail::Pooled {
public:
    ~Component() override;

    bool IsDestroying() const override;

    GameObject& GetGameObject() const {
        assert(m_gameObject != nullptr);
        return *m_gameObject;
    }
    Transform& GetTransform() const;
    Time& GetTime() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, awake and not destroyed.
    bool IsActiveAndEnabled() const { return m_activeAndEnabled; }
    bool HasStarted() const { return m_started; }
    // The component's type and object, for messages: "Tovel::Plant on 'Plant (3)'".
    std::string Describe() const;

    // This component as T (its own type, a base of it or an interface it implements), or null.
    // Costs a comparison for its own type and a table read otherwise, once the pair of types has
    // been seen.
    template <typename T>
    T* As() {
        return Detail::TypeCast<T, Component>::Convert(*this, m_typeId);
    }
    template <typename T>
    const T* As() const {
        return const_cast<Component*>(this)->As<const T>();
    }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* FindInChildren(bool includeInactive = false) const;
    template <typename T>
    T* FindInParents(bool includeInactive = false) const;

    // Runs the routine up to its first wait inside this call; the handle is empty when the
    // routine has already ended (or could not start: object inactive or component destroyed,
    // logged as an error).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class Engine;
    friend class GameObject;
    friend class Detail::RoutineScheduler;

    Detail::RoutineTask* FindRoutine(RoutineHandle handle) const;
    // Brings the enable state in line with the object and the enabled flag, calling Awake,
    // OnEnable or OnDisable as needed.
    void RefreshState();

    // Kept small, the flags and the type next to the vtable pointer: the per-frame loops walk
    // thousands of components, and a component that fits fewer cache lines is a faster frame.
    // Where a component sits in the per-frame lists is kept by the engine.
    std::uint8_t m_tickMask : 3 = 0;
    bool m_enabled : 1 = true;
    bool m_activeAndEnabled : 1 = false;
    bool m_awoken : 1 = false;
    bool m_started : 1 = false;
    bool m_startQueued : 1 = false;
    // The exact type it was added as, for lookups by type.
    Detail::TypeId m_typeId = 0;
    GameObject* m_gameObject = nullptr;
    Detail::RoutineTask* m_firstRoutine = nullptr;
};

} // namespace Tovel::Engine
