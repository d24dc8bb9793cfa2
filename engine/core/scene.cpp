/*
 * Scenes own their root objects through unique_ptr and hand out plain pointers and references to
 * them, while template instantiation and load progress are passed on to the engine.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"

namespace Tovel::Engine {

Scene::Scene(Engine& engine, std::string name) : m_engine(&engine), m_name(std::move(name)) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots) {
        if (!root->IsDestroyed()) {
            roots.push_back(root.get());
        }
    }
    return roots;
}

GameObject& Scene::CreateGameObject(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(*m_engine, std::move(name)));
    // Taken before the move below empties the unique_ptr; the object stays at its heap address
    // even when m_roots reallocates.
    GameObject& created = *object;
    created.m_scene = this;
    m_roots.push_back(std::move(object));
    created.RefreshHierarchy();
    return created;
}

GameObject& Scene::Instantiate(const Template& objectTemplate) {
    return m_engine->InstantiateInto(objectTemplate, this, nullptr, nullptr, nullptr);
}

float SceneLoadOperation::GetProgress() const {
    // A failed or default-made operation reads 0 here yet counts as done in IsDone, so a waiting
    // loop should test IsDone, not progress reaching 1.
    if (m_failed || m_engine == nullptr) {
        return 0.0f;
    }
    return m_engine->LoadProgress(m_id);
}

bool SceneLoadOperation::IsDone() const {
    return m_failed || m_engine == nullptr || !m_engine->IsLoadPending(m_id);
}

} // namespace Tovel::Engine
