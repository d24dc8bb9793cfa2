#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Engine {

namespace Detail {

// Runs the routines of every component. Owned by the engine; components reach it through
// StartRoutine and friends.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : m_engine(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineTask& task);
    // Frame step 4: every routine whose wait is over, in start order.
    void ResumeDue();
    // Frame step 6: the end-of-frame waits.
    void ResumeEndOfFrame();
    // Frees tasks that ended; only between iterations.
    void Compact();
    std::size_t RunningCount() const;

    const Time& GetTime() const;

private:
    void Resume(RoutineTask& task);
    // The rare ends of a resume: the routine was stopped, returned, threw, or awaited
    // something that is not a wait.
    [[gnu::cold, gnu::noinline]] void EndAfterResume(RoutineTask& task);
    // Whether a timed wait that began in an earlier frame is over.
    static bool IsDue(const RoutineTask& task, const Time& time);
    // Tests a WaitUntil condition; one that throws stops the routine.
    bool IsConditionMet(RoutineTask& task);
    void DestroyFrame(RoutineTask& task);
    // Asks for the memory of the tasks a few places ahead of `i`: their frames, owners and
    // transforms lie all over the heap, and with thousands of routines (pieces in flight) the
    // pass would otherwise wait on each in turn.
    void PrefetchAhead(std::size_t i, std::size_t count) const;

    static constexpr std::size_t PrefetchDistance = 8;

    Engine& m_engine;
    // In start order; each lives in front of its routine's frame.
    std::vector<RoutineTask*> m_tasks;
    std::vector<RoutineTask*> m_endOfFrame;
    std::vector<RoutineTask*> m_endOfFrameNow;
    std::uint64_t m_lastId = 0;
    std::size_t m_endedSinceCompact = 0;
};

} // namespace Detail

// One run of the game: scenes, clocks, routines, random numbers and the plugged-in systems.
// Exactly one engine lives at a time (Engine::Current()); tests make a fresh one per test.
//
// The frame (Step, Advance, RunFrame):
//   1. input systems;
//   2. zero or more fixed steps: physics, triggers, FixedUpdate;
//   3. Start of components that are due, then Update;
//   4. routines, then tweens (OnAfterRoutines);
//   5. LateUpdate, then rendering (skipped headless);
//   6. end-of-frame waits, then deferred destroys, then pending scene loads.
class Engine {
public:
    Engine();
    // Destroys every object (active scene first, then the persistent scene; roots in order,
    // each tree parent first) with OnDisable then OnDestroy, then the systems in reverse order.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine, for class-wide helpers that must find or create objects.
    static Engine& Current() {
        assert(Object::s_engine != nullptr);
        return *Object::s_engine;
    }
    static Engine* TryCurrent() { return Object::s_engine; }

    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    Random& GetRandom() { return m_random; }

    // ---- Frames ----
    // Manual clock (tests, headless): whole frames of the fixed frame time.
    void Step(int frames = 1);
    // Manual clock: frames of the frame time until exactly `seconds` of unscaled time have
    // passed (the last frame is shorter when needed).
    void Advance(double seconds);
    // Real clock (the window): one frame of the given real duration.
    void RunFrame(double realDelta);
    double GetFrameTime() const { return m_frameTime; }
    void SetFrameTime(double seconds);
    bool IsInFrame() const { return m_inFrame; }
    void SetRenderingEnabled(bool enabled) { m_renderingEnabled = enabled; }
    bool IsRenderingEnabled() const { return m_renderingEnabled; }

    // ---- Objects ----
    // A new root of the active scene, or a child of the parent.
    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Builds the template's tree, attaches it (under the parent, else as a root of the active
    // scene) and then wakes it. The pose, when given, is in world space.
    GameObject& Instantiate(const Template& objectTemplate, GameObject* parent = nullptr);
    GameObject& Instantiate(const Template& objectTemplate, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);
    // Takes effect at the end of the frame (or of the next frame when asked between frames):
    // then every handle to it reads null at once, OnDisable and OnDestroy run, and it is freed.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves the object's whole tree (from its root) to the persistent scene.
    void KeepAcrossScenes(GameObject& object);

    template <typename T>
    T* FindFirst(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // The first object with that name in the loaded scenes (active ones unless asked).
    GameObject* FindGameObject(std::string_view name, bool includeInactive = false) const;

    // ---- Scenes ----
    void RegisterScene(std::string name, SceneBuilder builder);
    void RegisterScene(std::string name, std::vector<SceneBuilder> steps);
    bool HasScene(std::string_view name) const;
    // The registered scenes' names, sorted.
    std::vector<std::string> SceneNames() const;
    // Replaces the active scene: every object of the old one is destroyed except those in the
    // persistent scene, the new one is built and woken, then onSceneLoaded is raised. Done at
    // once when called from outside any frame and any engine callback; otherwise at the end of
    // the current frame, so no caller is destroyed under its own feet.
    void LoadScene(std::string_view name);
    // The same, spread over frames: one builder step per frame at frame step 6.
    SceneLoadOperation LoadSceneAsync(std::string_view name);
    Scene& GetActiveScene() { return *m_activeScene; }
    const Scene& GetActiveScene() const { return *m_activeScene; }
    const std::string& GetActiveSceneName() const { return m_activeScene->GetName(); }
    Scene& GetPersistentScene() { return *m_persistentScene; }
    Event<Scene&> onSceneLoaded;

    // ---- Systems ----
    template <typename T, typename... Args>
    requires std::derived_from<T, IEngineSystem> T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *system;
        m_systems.push_back(std::move(system));
        m_systemTypes.push_back(Detail::TypeIdOf<T>());
        return added;
    }
    template <typename T>
    T* GetSystem() const {
        for (std::size_t i = 0; i < m_systems.size(); ++i) {
            if (T* found =
                    Detail::TypeCast<T, IEngineSystem>::Convert(*m_systems[i], m_systemTypes[i])) {
                return found;
            }
        }
        return nullptr;
    }

    // ---- Application ----
    // Calls OnApplicationPause(paused) on every woken component of an active object when the
    // state changes.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return m_paused; }
    void SetApplicationFocus(bool focused);
    // Raised with the new state when the pause or the focus changes, before the components hear
    // of it (a recording of the session keeps them).
    Event<bool> onApplicationPauseChanged;
    Event<bool> onApplicationFocusChanged;
    // Calls OnApplicationQuit on every woken component of an active object (once), then marks
    // the quit as requested; the program's loop ends and tears the engine down.
    void Quit();
    bool IsQuitRequested() const { return m_quitRequested; }

    // Live scene objects and components (for tests and leak checks).
    std::size_t GetLiveObjectCount() const { return m_objects.LiveCount(); }
    std::size_t GetRunningRoutineCount() const { return m_routines.RunningCount(); }

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class SceneLoadOperation;
    friend class Detail::RoutineScheduler;

    struct DestroyRequest {
        Handle<GameObject> object;
        Handle<Component> component;
    };
    struct LoadRequest {
        std::uint64_t id = 0;
        std::string name;
        bool async = false;
        std::size_t nextStep = 0;
        std::unique_ptr<Scene> scene;
    };

    void Register(Object& object);
    void Unregister(Object& object);
    GameObject& InstantiateInto(const Template& objectTemplate, Scene* scene, GameObject* parent,
                                const Vector3* position, const Quaternion* rotation);

    void RunOneFrame(double unscaledDelta);
    void RunFixedSteps();
    void RunStarts();
    template <Detail::Tick Kind>
    void RunTick();
    void RunSystems(void (IEngineSystem::*hook)(Engine&), const char* name);

    void ProcessDestroys();
    void DestroyNow(const std::vector<GameObject*>& roots,
                    const std::vector<Component*>& loneComponents);
    void QueueStart(Component& component);
    void AddToTickLists(Component& component);
    void RemoveFromTickLists(Component& component);
    void CompactTickLists();

    bool CanLoadNow() const { return !m_inFrame && m_callbackDepth == 0; }
    void ProcessSceneLoads();
    void RunLoadStep(LoadRequest& request);
    void CompleteLoad(LoadRequest& request);
    void ReplaceActiveScene(std::unique_ptr<Scene> scene);
    void DestroyAllRoots(Scene& scene);
    float LoadProgress(std::uint64_t id) const;
    bool IsLoadPending(std::uint64_t id) const;

    template <typename Visit>
    void ForEachLoadedObject(bool includeInactive, Visit&& visit) const;
    std::vector<Handle<Component>> AwokenActiveComponents() const;

    // Calls a hook of a component, logging an exception that escapes it.
    void CallHook(Component& component, const char* name, void (Component::*hook)());
    void CallHook(Component& component, const char* name, void (Component::*hook)(bool),
                  bool value);
    static void LogHookException(const Component& component, const char* hook, const char* what);

    // First member: every handle-carrying object must be gone before the table is.
    Detail::ObjectTable m_objects;
    Time m_time;
    Random m_random;
    Detail::RoutineScheduler m_routines{*this};
    std::map<std::string, std::vector<SceneBuilder>, std::less<>> m_sceneRegistry;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;
    std::deque<LoadRequest> m_loadQueue;
    std::uint64_t m_lastLoadId = 0;
    std::vector<std::unique_ptr<IEngineSystem>> m_systems;
    // Each system's exact type, for GetSystem.
    std::vector<Detail::TypeId> m_systemTypes;
    std::array<std::vector<Component*>, Detail::TickCount> m_tickLists;
    // Each listed component's place in those lists, by handle index (NoSlot: not listed).
    static constexpr std::uint32_t NoSlot = 0xffffffffu;
    std::vector<std::array<std::uint32_t, Detail::TickCount>> m_tickSlots;
    bool m_tickListHoles = false;
    std::vector<Handle<Component>> m_pendingStart;
    std::vector<Handle<Component>> m_startingNow;
    std::vector<DestroyRequest> m_pendingDestroy;
    double m_frameTime = 1.0 / 60.0;
    int m_callbackDepth = 0;
    bool m_inFrame = false;
    bool m_renderingEnabled = false;
    bool m_paused = false;
    bool m_focused = true;
    bool m_quitRequested = false;
};

// Shorthands for game code: Destroy(gameObject), Destroy(this). Null is ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
inline void Destroy(GameObject& object) {
    object.GetEngine().Destroy(object);
}
inline void Destroy(Component& component) {
    component.GetEngine().Destroy(component);
}
inline void KeepAcrossScenes(GameObject& object) {
    object.GetEngine().KeepAcrossScenes(object);
}

template <typename Visit>
void Engine::ForEachLoadedObject(bool includeInactive, Visit&& visit) const {
    // Depth first over the active scene, then the persistent one; stops when visit returns true.
    const auto walk = [&](const auto& self, const GameObject& object) -> bool {
        if (object.IsDestroyed() || (!includeInactive && !object.IsActiveInHierarchy())) {
            return false;
        }
        if (visit(object)) {
            return true;
        }
        for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
            if (self(self, object.GetChild(i))) {
                return true;
            }
        }
        return false;
    };
    for (const Scene* scene : {m_activeScene.get(), m_persistentScene.get()}) {
        for (const auto& root : scene->m_roots) {
            if (walk(walk, *root)) {
                return;
            }
        }
    }
}

template <typename T>
T* Engine::FindFirst(bool includeInactive) const {
    T* found = nullptr;
    ForEachLoadedObject(includeInactive, [&](const GameObject& object) {
        found = object.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    ForEachLoadedObject(includeInactive, [&](const GameObject& object) {
        for (T* match : object.GetComponents<T>()) {
            found.push_back(match);
        }
        return false;
    });
    return found;
}

} // namespace Tovel::Engine
