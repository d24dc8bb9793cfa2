/*
 * Drives scenes, objects and components through frames. Step, Advance and RunFrame all end in
 * RunOneFrame, which fixes the order: input, fixed steps, starts, updates, routines, late updates,
 * rendering, then destroys and scene loads. Destroy requests are queued and carried out near the
 * end of the frame, so a hook can ask for one while the loops still hold pointers to the object.
 * The queues refer to objects by handle, and a handle whose object has gone is skipped. Exceptions
 * from hooks, systems and builders are logged and the frame goes on.
 */
#include "engine/core/engine.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Tovel::Engine {

namespace {

// Advance() compares sums of frame times; this absorbs their rounding.
constexpr double StepTolerance = 1e-9;
// The fixed step is a float and frame times are doubles (1/60 differs in the eighth digit);
// without this a frame of 1/60 s would miss its fixed step of 1/60 s.
constexpr double FixedStepTolerance = 1e-6;

// Bounds the passes of work that callbacks can keep adding to (destroys asked for in OnDestroy,
// objects created during teardown); what is left waits for the next frame.
constexpr int MaxPasses = 16;

// Takes the description as a callable, so its text is built only when something was actually
// thrown.
template <typename Hook>
void CallLogged(Hook&& hook, const auto& describe) {
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Error(describe() + ": " + e.what());
    } catch (...) {
        Log::Error(describe() + ": unknown exception");
    }
}

} // namespace

// Both scenes exist from the start, so an object created without a parent has an active scene to
// go to before any load.
Engine::Engine() {
    assert(Object::s_engine == nullptr && "only one engine may live at a time");
    Object::s_engine = this;
    m_activeScene.reset(new Scene(*this, "Untitled"));
    m_activeScene->m_loaded = true;
    m_persistentScene.reset(new Scene(*this, "KeepAcrossScenes"));
    m_persistentScene->m_loaded = true;
}

// Takes the world apart while the engine still works. Waiting loads are dropped first, then both
// scenes are emptied with their hooks running, and only then do the systems go, last one first, so
// teardown hooks run while the systems still exist. The static engine pointer is cleared at the
// very end for the same reason.
Engine::~Engine() {
    m_loadQueue.clear();
    for (Scene* scene : {m_activeScene.get(), m_persistentScene.get()}) {
        scene->m_loaded = false;
        DestroyAllRoots(*scene);
    }
    m_pendingDestroy.clear();
    m_pendingStart.clear();
    while (!m_systems.empty()) {
        m_systems.pop_back();
        m_systemTypes.pop_back();
    }
    m_routines.Compact();
    Object::s_engine = nullptr;
}

void Engine::Register(Object& object) {
    m_objects.Add(object, object.m_handleIndex, object.m_handleGeneration);
}

// From here on handles to the object read null, although the object itself stays in memory until
// DestroyNow lets go of it.
void Engine::Unregister(Object& object) {
    m_objects.Remove(object.m_handleIndex);
    object.m_handleGeneration = 0;
}

// ---- Frames ----

void Engine::SetFrameTime(double seconds) {
    // Written as a negated comparison so that NaN is rejected too; infinity passes that test and
    // needs the second one.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        Log::Warning("Frame time must be a finite positive number; keeping the current one");
        return;
    }
    m_frameTime = seconds;
}

void Engine::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        RunOneFrame(m_frameTime);
    }
}

// Splits the time into frames of at most m_frameTime. With a frame time of 0.02, 0.05 seconds run
// as 0.02, 0.02 and 0.01. Zero, a negative value or NaN runs no frame.
void Engine::Advance(double seconds) {
    double remaining = seconds;
    while (remaining > StepTolerance) {
        double delta = std::min(m_frameTime, remaining);
        // A remainder below the tolerance is added to this frame; otherwise rounding could leave a
        // sliver that runs as an extra frame of almost no length.
        if (remaining - delta < StepTolerance) {
            delta = remaining;
        }
        RunOneFrame(delta);
        remaining -= delta;
    }
}

void Engine::RunFrame(double realDelta) {
    // A negative, NaN or infinite delta becomes a frame of zero length, which still runs its hooks
    // and its end-of-frame work.
    RunOneFrame(realDelta >= 0.0 && std::isfinite(realDelta) ? realDelta : 0.0);
}

void Engine::RunOneFrame(double unscaledDelta) {
    assert(!m_inFrame && "a frame cannot run inside a frame");
    m_inFrame = true;
    m_time.BeginFrame(unscaledDelta);

    RunSystems(&IEngineSystem::OnInput, "OnInput");
    // Comes before RunStarts, and a component joins the per-frame lists only when it starts, so
    // its first FixedUpdate falls in a later frame than its first Update.
    RunFixedSteps();

    RunStarts();
    RunTick<Detail::Tick::Update>();

    m_routines.ResumeDue();
    RunSystems(&IEngineSystem::OnAfterRoutines, "OnAfterRoutines");

    RunTick<Detail::Tick::LateUpdate>();
    if (m_renderingEnabled) {
        RunSystems(&IEngineSystem::OnRender, "OnRender");
    }

    m_routines.ResumeEndOfFrame();
    // Destroys run on both sides of the scene loads: first those asked for during the frame, then
    // those asked for by hooks of the scene that was just loaded, so these do not linger for
    // another frame.
    ProcessDestroys();
    ProcessSceneLoads();
    ProcessDestroys();
    m_inFrame = false;
    m_routines.Compact();
}

// Runs as many whole steps as the accumulated time covers and carries the rest over. With a step
// of 0.02 and 0.05 accumulated it runs twice and leaves about 0.01. The tolerance can leave the
// accumulator slightly below zero, which the following frames make up.
void Engine::RunFixedSteps() {
    const double step = m_time.m_fixedDeltaTime;
    while (m_time.m_fixedAccumulator + FixedStepTolerance >= step) {
        m_time.m_fixedAccumulator -= step;
        m_time.m_fixedTime += step;
        m_time.m_inFixedStep = true;
        RunSystems(&IEngineSystem::OnFixedStepPhysics, "OnFixedStepPhysics");
        RunSystems(&IEngineSystem::OnFixedStepTriggers, "OnFixedStepTriggers");
        RunTick<Detail::Tick::FixedUpdate>();
        m_time.m_inFixedStep = false;
    }
}

void Engine::RunSystems(void (IEngineSystem::*hook)(Engine&), const char* name) {
    // The size is read anew on each turn and the system is reached by index, so a system appended
    // by a hook would join this same pass.
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        IEngineSystem& system = *m_systems[i];
        CallLogged([&] { (system.*hook)(*this); },
                   [&] {
                       return std::string("Exception in ") + name + " of " +
                              TypeName(typeid(system));
                   });
    }
}

void Engine::RunStarts() {
    // The swap empties the pending list, so components enabled inside a Start hook are queued for
    // the next frame and do not extend the list being walked.
    m_startingNow.swap(m_pendingStart);
    for (const Handle<Component>& handle : m_startingNow) {
        Component* component = handle.Get();
        if (component == nullptr) {
            continue;
        }
        component->m_startQueued = false;
        // Disabled again before its first frame: queued anew by its next OnEnable.
        if (component->m_started || !component->m_activeAndEnabled || component->IsDestroying()) {
            continue;
        }
        // Set before the hook, so a component that is disabled and enabled again inside its own
        // Start is not queued a second time.
        component->m_started = true;
        CallHook(*component, "Start", &Component::Start);
        // Happens even when Start threw or disabled the component, since RunTick skips inactive
        // entries. The Update pass follows the start pass, so the first Update comes in this same
        // frame.
        AddToTickLists(*component);
    }
    m_startingNow.clear();
}

template <Detail::Tick Kind>
void Engine::RunTick() {
    // Only the start pass adds to these lists and only destroy processing removes from them, so
    // the list does not change under this loop.
    const std::vector<Component*>& list = m_tickLists[static_cast<std::size_t>(Kind)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        // Null entries are holes left by RemoveFromTickLists until the next compaction.
        if (component == nullptr || !component->m_activeAndEnabled) {
            continue;
        }
        // The try block sits inside the loop, so a component that throws loses only its own call
        // and the rest of the list still runs.
        try {
            if constexpr (Kind == Detail::Tick::Update) {
                component->Update();
            } else if constexpr (Kind == Detail::Tick::LateUpdate) {
                component->LateUpdate();
            } else {
                component->FixedUpdate();
            }
        } catch (const std::exception& e) {
            LogHookException(*component,
                             Kind == Detail::Tick::Update       ? "Update"
                             : Kind == Detail::Tick::LateUpdate ? "LateUpdate"
                                                                : "FixedUpdate",
                             e.what());
        } catch (...) {
            LogHookException(*component, "a per-frame update", "unknown exception");
        }
    }
}

// Called by RefreshState each time a component becomes active. The two flags keep it to one entry,
// however often the component is switched off and on before its first frame.
void Engine::QueueStart(Component& component) {
    if (component.m_startQueued || component.m_started) {
        return;
    }
    component.m_startQueued = true;
    m_pendingStart.emplace_back(component);
}

// Records for each handle index where the component sits in each list, so that removal needs no
// search. RunStarts calls this once per component, guarded by m_started; a second call would list
// it twice and lose the first position.
void Engine::AddToTickLists(Component& component) {
    if (component.m_tickMask == 0) {
        return;
    }
    const std::uint32_t index = component.m_handleIndex;
    if (index >= m_tickSlots.size()) {
        m_tickSlots.resize(index + 1, {NoSlot, NoSlot, NoSlot});
    }
    for (std::size_t kind = 0; kind < Detail::TickCount; ++kind) {
        // Bit n of the mask stands for the Tick value n. A mask of 5 (1 + 4) lists the component
        // for Update and FixedUpdate but not for LateUpdate.
        if ((component.m_tickMask & (1u << kind)) != 0) {
            m_tickSlots[index][kind] = static_cast<std::uint32_t>(m_tickLists[kind].size());
            m_tickLists[kind].push_back(&component);
        }
    }
}

void Engine::RemoveFromTickLists(Component& component) {
    // The table grows only when a component is listed, so one that never started may have an index
    // beyond its end.
    if (component.m_handleIndex >= m_tickSlots.size()) {
        return;
    }
    for (std::size_t kind = 0; kind < Detail::TickCount; ++kind) {
        std::uint32_t& slot = m_tickSlots[component.m_handleIndex][kind];
        if (slot != NoSlot) {
            // Leaves a hole where erasing would shift the later entries and make their recorded
            // slots wrong. CompactTickLists closes the holes once the batch is done.
            m_tickLists[kind][slot] = nullptr;
            slot = NoSlot;
            m_tickListHoles = true;
        }
    }
}

// Closes the holes while keeping the call order, and rewrites the slot of each entry it keeps.
// From A, null, B the list becomes A, B, and the slot of B changes from 2 to 1. It must not run
// while RunTick walks a list.
void Engine::CompactTickLists() {
    if (!m_tickListHoles) {
        return;
    }
    for (std::size_t kind = 0; kind < Detail::TickCount; ++kind) {
        std::vector<Component*>& list = m_tickLists[kind];
        std::size_t kept = 0;
        for (Component* component : list) {
            if (component != nullptr) {
                m_tickSlots[component->m_handleIndex][kind] = static_cast<std::uint32_t>(kept);
                list[kept++] = component;
            }
        }
        list.resize(kept);
    }
    m_tickListHoles = false;
}

void Engine::CallHook(Component& component, const char* name, void (Component::*hook)()) {
    ++m_callbackDepth;
    try {
        (component.*hook)();
    } catch (const std::exception& e) {
        LogHookException(component, name, e.what());
    } catch (...) {
        LogHookException(component, name, "unknown exception");
    }
    // Reached after an exception too, because both handlers swallow it, so the depth stays
    // balanced.
    --m_callbackDepth;
}

void Engine::CallHook(Component& component, const char* name, void (Component::*hook)(bool),
                      bool value) {
    ++m_callbackDepth;
    try {
        (component.*hook)(value);
    } catch (const std::exception& e) {
        LogHookException(component, name, e.what());
    } catch (...) {
        LogHookException(component, name, "unknown exception");
    }
    --m_callbackDepth;
}

void Engine::LogHookException(const Component& component, const char* hook, const char* what) {
    Log::Error(std::string("Exception in ") + hook + " of " + component.Describe() + ": " + what);
}

// ---- Objects ----

GameObject& Engine::CreateGameObject(std::string name, GameObject* parent) {
    return parent != nullptr ? parent->CreateChild(std::move(name))
                             : m_activeScene->CreateGameObject(std::move(name));
}

GameObject& Engine::Instantiate(const Template& objectTemplate, GameObject* parent) {
    return InstantiateInto(objectTemplate, nullptr, parent, nullptr, nullptr);
}

GameObject& Engine::Instantiate(const Template& objectTemplate, Vector3 position,
                                Quaternion rotation, GameObject* parent) {
    return InstantiateInto(objectTemplate, nullptr, parent, &position, &rotation);
}

// Builds the template's tree, hands it to its owner and wakes it last. If the builder throws, the
// error is logged and whatever was built up to then is still attached and returned.
GameObject& Engine::InstantiateInto(const Template& objectTemplate, Scene* scene,
                                    GameObject* parent, const Vector3* position,
                                    const Quaternion* rotation) {
    assert(parent == nullptr || !parent->IsDestroyed());
    // Built detached, so no hook runs before the whole tree exists.
    std::unique_ptr<GameObject> root(new GameObject(*this, objectTemplate.GetName()));
    ++m_callbackDepth;
    CallLogged([&] { objectTemplate.Build(*root); },
               [&] { return "Exception while building '" + objectTemplate.GetName() + "'"; });
    --m_callbackDepth;

    // Taken before the unique_ptr is moved into its owner below; the object itself does not move.
    GameObject& built = *root;
    // The parent's scene wins over the scene passed in, and the active scene is the fallback.
    // Under a parent whose own tree is still being built the result is null.
    Scene* target =
        parent != nullptr ? parent->m_scene : (scene != nullptr ? scene : m_activeScene.get());
    built.m_parent = parent;
    built.m_transform.SetParent(parent != nullptr ? &parent->m_transform : nullptr);
    if (parent != nullptr) {
        parent->m_children.push_back(std::move(root));
    } else {
        target->m_roots.push_back(std::move(root));
    }
    built.SetSceneRecursive(target);
    // The pose is set after the parent and before RefreshHierarchy, so Awake already sees the
    // object in its final place.
    if (position != nullptr) {
        built.m_transform.SetPosition(*position);
    }
    if (rotation != nullptr) {
        built.m_transform.SetRotation(*rotation);
    }
    built.RefreshHierarchy();
    return built;
}

// Only marks and queues. The object keeps working until ProcessDestroys, and asking again before
// then adds no second request.
void Engine::Destroy(GameObject& object) {
    if (object.m_destroyRequested || object.m_destroyed) {
        return;
    }
    object.m_destroyRequested = true;
    m_pendingDestroy.push_back({Handle<GameObject>(object), {}});
}

void Engine::Destroy(Component& component) {
    if (component.m_destroyRequested || component.m_destroyed) {
        return;
    }
    component.m_destroyRequested = true;
    m_pendingDestroy.push_back({{}, Handle<Component>(component)});
}

void Destroy(GameObject* object) {
    if (object != nullptr) {
        object->GetEngine().Destroy(*object);
    }
}

void Destroy(Component* component) {
    if (component != nullptr) {
        component->GetEngine().Destroy(*component);
    }
}

// Each pass takes the whole queue, so destroys requested by the hooks of one batch form the next
// batch. A request whose target was freed by an earlier pass has a null handle and drops out here.
void Engine::ProcessDestroys() {
    for (int pass = 0; pass < MaxPasses && !m_pendingDestroy.empty(); ++pass) {
        std::vector<DestroyRequest> batch;
        batch.swap(m_pendingDestroy);
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        for (const DestroyRequest& request : batch) {
            if (GameObject* object = request.object.Get()) {
                objects.push_back(object);
            } else if (Component* component = request.component.Get()) {
                components.push_back(component);
            }
        }
        DestroyNow(objects, components);
    }
    CompactTickLists();
}

void Engine::DestroyNow(const std::vector<GameObject*>& roots,
                        const std::vector<Component*>& loneComponents) {
    // First everything in the batch reads as gone, then the hooks run, then it is freed: objects
    // destroyed together already read null in each other's OnDisable and OnDestroy.
    std::vector<GameObject*> freedRoots;
    std::vector<Component*> components;
    const auto markComponent = [&](Component& component) {
        component.m_destroyed = true;
        // Before its handle index is given up, which keys its place in the per-frame lists.
        RemoveFromTickLists(component);
        Unregister(component);
        components.push_back(&component);
    };
    // The batch may name both an object and one of its descendants. A descendant listed after its
    // ancestor is already marked and skipped; one listed before it becomes a root of its own, and
    // the walk of the ancestor passes over it. Either way its components are collected once.
    for (GameObject* root : roots) {
        if (root->m_destroyed) {
            continue;
        }
        freedRoots.push_back(root);
        std::vector<GameObject*> tree{root};
        // Walks the tree breadth first. The vector grows inside the loop, so it is indexed, and
        // parents come before their children.
        for (std::size_t i = 0; i < tree.size(); ++i) {
            GameObject& object = *tree[i];
            object.m_destroyed = true;
            object.m_activeInHierarchy = false;
            Unregister(object);
            for (const auto& component : object.m_components) {
                markComponent(*component);
            }
            for (const auto& child : object.m_children) {
                if (!child->m_destroyed) {
                    tree.push_back(child.get());
                }
            }
        }
    }
    std::vector<Component*> freedComponents;
    for (Component* component : loneComponents) {
        if (!component->m_destroyed) {
            markComponent(*component);
            freedComponents.push_back(component);
        }
    }
    for (Component* component : components) {
        // Routines stop before the first hook of their component, and a hook cannot start new ones
        // because StartRoutine refuses a destroyed component.
        component->StopAllRoutines();
        if (component->m_activeAndEnabled) {
            component->m_activeAndEnabled = false;
            CallHook(*component, "OnDisable", &Component::OnDisable);
        }
    }
    // A separate loop, so every OnDisable of the batch has run before the first OnDestroy.
    // Components that never woke get no OnDestroy.
    for (Component* component : components) {
        if (component->m_awoken) {
            CallHook(*component, "OnDestroy", &Component::OnDestroy);
        }
    }
    // Only components destroyed on their own are detached here; the others go with the object that
    // owns them.
    for (Component* component : freedComponents) {
        component->m_gameObject->DetachComponent(*component);
    }
    // One sweep per owning list (not one search per root), so unloading a scene of many roots
    // stays linear. A list inside a tree freed here comes before that tree's own list.
    std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
    std::unordered_set<const void*> listed;
    for (GameObject* root : freedRoots) {
        auto* list = &root->OwnerList();
        if (listed.insert(list).second) {
            lists.push_back(list);
        }
    }
    // For a child B listed before its parent A, the list holding B is A's own child list. It is
    // swept first, because sweeping the list that holds A frees A and that child list with it.
    for (auto* list : lists) {
        std::erase_if(*list, [](const auto& object) { return object->m_destroyed; });
    }
}

// Moves the whole tree the object belongs to, not just the object, because scenes own their
// objects through the roots.
void Engine::KeepAcrossScenes(GameObject& object) {
    if (object.IsDestroyed()) {
        return;
    }
    GameObject* root = &object;
    while (root->m_parent != nullptr) {
        root = root->m_parent;
    }
    if (root->m_scene == m_persistentScene.get()) {
        return;
    }
    if (root->m_scene == nullptr) {
        Log::Warning("'" + root->GetName() +
                     "' is still being built and cannot be kept across scene loads");
        return;
    }
    // Ownership passes through the local unique_ptr while the object stays at the same address, so
    // root remains valid after the move.
    std::unique_ptr<GameObject> moved = root->DetachFromOwner();
    m_persistentScene->m_roots.push_back(std::move(moved));
    root->SetSceneRecursive(m_persistentScene.get());
    root->RefreshHierarchy();
}

GameObject* Engine::FindGameObject(std::string_view name, bool includeInactive) const {
    const GameObject* found = nullptr;
    ForEachLoadedObject(includeInactive, [&](const GameObject& object) {
        if (object.GetName() == name) {
            found = &object;
        }
        return found != nullptr;
    });
    return const_cast<GameObject*>(found);
}

// ---- Scenes ----

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    std::vector<SceneBuilder> steps;
    steps.push_back(std::move(builder));
    RegisterScene(std::move(name), std::move(steps));
}

void Engine::RegisterScene(std::string name, std::vector<SceneBuilder> steps) {
    // Registering a name again replaces its steps.
    m_sceneRegistry.insert_or_assign(std::move(name), std::move(steps));
}

bool Engine::HasScene(std::string_view name) const {
    return m_sceneRegistry.find(name) != m_sceneRegistry.end();
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    names.reserve(m_sceneRegistry.size());
    for (const auto& entry : m_sceneRegistry) {
        names.push_back(entry.first);
    }
    return names;
}

// Loads at once when CanLoadNow allows it, so the new scene is already active on return. Otherwise
// the request waits in the same queue as the async loads. An unknown name changes nothing.
void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered; the current scene stays");
        return;
    }
    LoadRequest request{++m_lastLoadId, std::string(name), false, 0, nullptr};
    if (!CanLoadNow()) {
        m_loadQueue.push_back(std::move(request));
        return;
    }
    CompleteLoad(request);
}

SceneLoadOperation Engine::LoadSceneAsync(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered; the current scene stays");
        return SceneLoadOperation(this, 0, true);
    }
    const std::uint64_t id = ++m_lastLoadId;
    m_loadQueue.push_back({id, std::string(name), true, 0, nullptr});
    return SceneLoadOperation(this, id, false);
}

// Runs one step per call and creates the scene on the first. nextStep advances before the step
// runs, so a step that throws is logged and not repeated, and the load carries on with the next
// one. The scene is not marked loaded until ReplaceActiveScene.
void Engine::RunLoadStep(LoadRequest& request) {
    if (!request.scene) {
        request.scene.reset(new Scene(*this, request.name));
    }
    const std::vector<SceneBuilder>& steps = m_sceneRegistry.find(request.name)->second;
    if (request.nextStep >= steps.size()) {
        return;
    }
    // A copy: a step may register scenes.
    const SceneBuilder step = steps[request.nextStep++];
    ++m_callbackDepth;
    CallLogged([&] { step(*request.scene); },
               [&] { return "Exception while building scene '" + request.name + "'"; });
    --m_callbackDepth;
}

void Engine::ProcessSceneLoads() {
    // Loads asked for while this runs (in the new scene's Awake) wait for the next frame.
    std::size_t count = m_loadQueue.size();
    while (count-- > 0 && !m_loadQueue.empty()) {
        LoadRequest request = std::move(m_loadQueue.front());
        m_loadQueue.pop_front();
        if (!request.async) {
            CompleteLoad(request);
            continue;
        }
        // An async load advances by one step per frame. With three steps, the first two frames put
        // the request back and the third replaces the active scene.
        RunLoadStep(request);
        if (request.nextStep < m_sceneRegistry.find(request.name)->second.size()) {
            // Goes back to the front, and the loop ends, so later requests cannot overtake the
            // unfinished one.
            m_loadQueue.push_front(std::move(request));
            return;
        }
        ReplaceActiveScene(std::move(request.scene));
    }
}

void Engine::CompleteLoad(LoadRequest& request) {
    // At least one call, which also makes the scene of a scene without steps.
    do {
        RunLoadStep(request);
    } while (request.nextStep < m_sceneRegistry.find(request.name)->second.size());
    ReplaceActiveScene(std::move(request.scene));
}

void Engine::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    // The old scene stays the active one while it is taken apart, so its hooks can still create
    // objects somewhere (they are freed with it without waking).
    m_activeScene->m_loaded = false;
    DestroyAllRoots(*m_activeScene);
    // Keeps the old scene alive until this function returns, that is until the new scene has woken
    // and onSceneLoaded has been raised.
    const std::unique_ptr<Scene> previous = std::exchange(m_activeScene, std::move(scene));
    m_activeScene->m_loaded = true;
    // Works on a copy of the root list, since Awake may add roots or move one to the persistent
    // scene. The pointers stay valid because Destroy only queues and a move leaves the object in
    // place.
    const std::vector<GameObject*> roots = m_activeScene->GetRootGameObjects();
    for (GameObject* root : roots) {
        root->RefreshHierarchy();
    }
    onSceneLoaded.Raise(*m_activeScene);
}

// Repeats because OnDisable and OnDestroy may create new roots in the scene being emptied; each
// pass takes those that exist when it begins.
void Engine::DestroyAllRoots(Scene& scene) {
    for (int pass = 0; pass < MaxPasses && !scene.m_roots.empty(); ++pass) {
        std::vector<GameObject*> roots;
        for (const auto& root : scene.m_roots) {
            roots.push_back(root.get());
        }
        DestroyNow(roots, {});
    }
    CompactTickLists();
}

float Engine::LoadProgress(std::uint64_t id) const {
    for (const LoadRequest& request : m_loadQueue) {
        if (request.id == id) {
            const std::size_t steps = m_sceneRegistry.find(request.name)->second.size();
            // With four steps of which one has run, this gives 0.25. A scene without steps reads 0
            // while it waits, which also avoids dividing by zero.
            return steps == 0 ? 0.0f
                              : static_cast<float>(request.nextStep) / static_cast<float>(steps);
        }
    }
    return 1.0f;
}

bool Engine::IsLoadPending(std::uint64_t id) const {
    return std::any_of(m_loadQueue.begin(), m_loadQueue.end(),
                       [id](const LoadRequest& request) { return request.id == id; });
}

// ---- Application ----

std::vector<Handle<Component>> Engine::AwokenActiveComponents() const {
    // Gathered in full before any hook is called, so hooks may create or deactivate objects
    // without disturbing the walk. The callers resolve each handle just before its call and skip
    // those that read null.
    std::vector<Handle<Component>> found;
    ForEachLoadedObject(false, [&](const GameObject& object) {
        for (const auto& component : object.m_components) {
            if (component->m_awoken && !component->IsDestroyed()) {
                found.emplace_back(*component);
            }
        }
        return false;
    });
    return found;
}

void Engine::SetApplicationPaused(bool paused) {
    if (m_paused == paused) {
        return;
    }
    // Stored before the event and the hooks, so a nested call with the same value returns at once.
    m_paused = paused;
    onApplicationPauseChanged.Raise(paused);
    for (const Handle<Component>& handle : AwokenActiveComponents()) {
        if (Component* component = handle.Get()) {
            CallHook(*component, "OnApplicationPause", &Component::OnApplicationPause, paused);
        }
    }
}

void Engine::SetApplicationFocus(bool focused) {
    if (m_focused == focused) {
        return;
    }
    m_focused = focused;
    onApplicationFocusChanged.Raise(focused);
    for (const Handle<Component>& handle : AwokenActiveComponents()) {
        if (Component* component = handle.Get()) {
            CallHook(*component, "OnApplicationFocus", &Component::OnApplicationFocus, focused);
        }
    }
}

void Engine::Quit() {
    if (m_quitRequested) {
        return;
    }
    for (const Handle<Component>& handle : AwokenActiveComponents()) {
        if (Component* component = handle.Get()) {
            CallHook(*component, "OnApplicationQuit", &Component::OnApplicationQuit);
        }
    }
    m_quitRequested = true;
}

} // namespace Tovel::Engine
