#pragma once

#include "engine/core/game_object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovel::Engine {

class Engine;
class Template;

// A set of root objects. The engine has one active scene (replaced by LoadScene) and the
// persistent scene "KeepAcrossScenes" holding what survives loads; a scene being loaded in
// steps is not loaded yet: its objects exist but are inactive and invisible to find-by-type.
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& GetName() const { return m_name; }
    bool IsLoaded() const { return m_loaded; }
    Engine& GetEngine() const { return *m_engine; }

    std::size_t GetRootCount() const { return m_roots.size(); }
    std::vector<GameObject*> GetRootGameObjects() const;

    GameObject& CreateGameObject(std::string name);
    // A root made from the template in this scene.
    GameObject& Instantiate(const Template& objectTemplate);

private:
    friend class Engine;
    friend class GameObject;

    Scene(Engine& engine, std::string name);

    Engine* m_engine;
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    bool m_loaded = false;
};

// Builds a scene's objects. A scene registered with several steps loads one step per frame when
// loaded asynchronously, which is what a loading screen shows as progress.
using SceneBuilder = std::function<void(Scene& scene)>;

// A scene load started by Engine::LoadSceneAsync. Progress goes 0..1 with the steps done; done
// once the new scene has replaced the old one and onSceneLoaded has been raised. Valid for the
// life of the engine that made it.
class SceneLoadOperation {
public:
    SceneLoadOperation() = default;

    float GetProgress() const;
    bool IsDone() const;
    // The scene name was not registered (already logged); the operation reads as done.
    bool HasFailed() const { return m_failed; }

private:
    friend class Engine;
    SceneLoadOperation(const Engine* engine, std::uint64_t id, bool failed)
        : m_engine(engine), m_id(id), m_failed(failed) {}

    const Engine* m_engine = nullptr;
    std::uint64_t m_id = 0;
    bool m_failed = true;
};

} // namespace Tovel::Engine
