#pragma once

#include "engine/core/engine.h"

namespace Tovel {

// Base of a scene-level manager that must exist once. The first one to wake becomes `Instance`;
// a later one destroys its own scene object at creation. `Instance` never creates one. The
// registration is a handle, so a destroyed instance (or one from an earlier engine) counts as
// none, and so does one whose destroy was already asked for.
//
// A derived class that overrides Awake calls Singleton<T>::Awake() first and checks
// IsInstance() before doing its own set-up.
template <typename T>
class Singleton : public Engine::Component {
public:
    static T* Instance() { return s_instance.Get(); }

    void Awake() override {
        T* self = static_cast<T*>(this);
        const T* registered = s_instance.Get();
        if (registered != nullptr && registered != self && !registered->IsDestroying()) {
            Engine::Destroy(GetGameObject());
            return;
        }
        s_instance = self;
    }

protected:
    bool IsInstance() const { return s_instance.Get() == static_cast<const T*>(this); }

private:
    static inline Engine::Handle<T> s_instance;
};

// Base of a manager that lives for the whole run. `Instance` finds one in the loaded scenes or
// creates a scene object with one; the registered instance survives scene loads, and any other
// one destroys its own scene object at creation.
template <typename T>
class SingletonPersistent : public Engine::Component {
public:
    static T& Instance() {
        if (T* registered = s_instance.Get()) {
            return *registered;
        }
        Engine::Engine& engine = Engine::Engine::Current();
        T* found = engine.FindFirst<T>();
        if (found == nullptr) {
            // Its Awake registers it and keeps it across scene loads.
            found = &engine.CreateGameObject(Engine::TypeName(typeid(T))).AddComponent<T>();
        }
        s_instance = found;
        return *found;
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        const T* registered = s_instance.Get();
        if (registered != nullptr && registered != self && !registered->IsDestroying()) {
            Engine::Destroy(GetGameObject());
            return;
        }
        s_instance = self;
        Engine::KeepAcrossScenes(GetGameObject());
        m_enabled = true;
    }

protected:
    bool IsInstance() const { return s_instance.Get() == static_cast<const T*>(this); }

    // Set once this component has become the registered instance.
    bool m_enabled = false;

private:
    static inline Engine::Handle<T> s_instance;
};

} // namespace Tovel
