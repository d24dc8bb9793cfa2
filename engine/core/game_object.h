#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tovel::Engine {

class RectTransform;
class Scene;

// A scene object: name, layer, tag, active flag, a transform, children in sibling order and
// components. An object owns its children and components; a scene owns its root objects.
// Create objects through Scene::CreateGameObject, Engine::CreateGameObject, CreateChild or
// Engine::Instantiate; remove them with Destroy.
class alignas(64) GameObject final : public Object {
public:
    ~GameObject() override;

    bool IsDestroying() const override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // 0..31.
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer);
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool IsActiveSelf() const { return m_activeSelf; }
    // Active itself, every ancestor active, and in a loaded scene.
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    // Runs Awake/OnEnable or OnDisable of the affected components synchronously; deactivating
    // stops the routines of every component that becomes inactive.
    void SetActive(bool active);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    // The scene it belongs to; null while a template is being built.
    Scene* GetScene() const { return m_scene; }

    GameObject* GetParent() const { return m_parent; }
    // Moves the object under a new parent (null: a root of its scene), at the end of the new
    // parent's children. With worldPositionStays the world position, rotation and scale are kept;
    // otherwise the local values are. Making an object its own ancestor is refused (assert).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t GetChildCount() const { return m_children.size(); }
    GameObject& GetChild(std::size_t index) const {
        assert(index < m_children.size());
        return *m_children[index];
    }
    // The first direct child with the name, or null.
    GameObject* FindChild(std::string_view name) const;
    bool IsChildOf(const GameObject& ancestor) const;
    std::size_t GetSiblingIndex() const;
    // Clamped to the last place.
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    GameObject& CreateChild(std::string name);

    // Constructs the component and attaches it; when the object is active, Awake and OnEnable run
    // before this returns.
    template <typename T, typename... Args>
    requires std::derived_from<T, Component> T& AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive objects are skipped unless
    // asked for.
    template <typename T>
    T* FindInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindAllInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <typename T>
    T* FindInParents(bool includeInactive = false) const;
    std::size_t GetComponentCount() const { return m_components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *m_components[index]; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    GameObject(Engine& engine, std::string name);

    bool ParentActiveInHierarchy() const;
    void RefreshHierarchy();
    Component& AttachComponent(std::unique_ptr<Component> component, std::uint8_t tickMask,
                               Detail::TypeId type);
    // Forgets a component that is about to be freed.
    void DetachComponent(const Component& component);
    void SetSceneRecursive(Scene* scene);
    // The list that owns this object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;
    std::unique_ptr<GameObject> DetachFromOwner();

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;

    // What the per-frame passes read of every object (moving it, walking the hierarchy) comes
    // first: objects start on a cache line, these fill the first one with the object's header,
    // and the transform's own front fills the second.
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    std::uint8_t m_layer = 0;
    GameObject* m_parent = nullptr;
    // The first rect transform added: an interface element is asked for it all the time.
    Component* m_rectTransform = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    Transform m_transform;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_name;
    std::string m_tag = "Untagged";
};

namespace Detail {

// Which per-frame hooks T overrides. Naming &T::Update resolves to the most derived override, so
// this is decided at compile time with no cost per frame.
template <typename T>
constexpr std::uint8_t TickMaskOf() {
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        mask |= 1u << static_cast<unsigned>(Tick::Update);
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        mask |= 1u << static_cast<unsigned>(Tick::LateUpdate);
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        mask |= 1u << static_cast<unsigned>(Tick::FixedUpdate);
    }
    return mask;
}

template <typename T>
T* LiveAs(Component& component) {
    return component.IsDestroyed() ? nullptr : component.As<T>();
}

} // namespace Detail

template <typename T, typename... Args>
requires std::derived_from<T, Component> T& GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AttachComponent(std::move(component), Detail::TickMaskOf<T>(), Detail::TypeIdOf<T>());
    return added;
}

template <typename T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, RectTransform>) {
        if (m_rectTransform != nullptr && !m_rectTransform->IsDestroyed()) {
            return static_cast<T*>(m_rectTransform);
        }
    }
    for (const auto& component : m_components) {
        if (T* found = Detail::LiveAs<T>(*component)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : m_components) {
        if (T* match = Detail::LiveAs<T>(*component)) {
            found.push_back(match);
        }
    }
    return found;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& found, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !m_activeInHierarchy) {
        return;
    }
    for (const auto& component : m_components) {
        if (T* match = Detail::LiveAs<T>(*component)) {
            found.push_back(match);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : m_children) {
        if (child->IsDestroyed()) {
            continue;
        }
        child->CollectInChildren(found, includeInactive, firstOnly);
        if (firstOnly && !found.empty()) {
            return;
        }
    }
}

template <typename T>
T* GameObject::FindInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <typename T>
std::vector<T*> GameObject::FindAllInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <typename T>
T* GameObject::FindInParents(bool includeInactive) const {
    for (const GameObject* object = this; object != nullptr; object = object->m_parent) {
        if (!includeInactive && !object->m_activeInHierarchy) {
            continue;
        }
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return GetGameObject().GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return GetGameObject().GetComponents<T>();
}
template <typename T>
T* Component::FindInChildren(bool includeInactive) const {
    return GetGameObject().FindInChildren<T>(includeInactive);
}
template <typename T>
T* Component::FindInParents(bool includeInactive) const {
    return GetGameObject().FindInParents<T>(includeInactive);
}

} // namespace Tovel::Engine
