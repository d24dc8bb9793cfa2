/*
 * Keeps the object tree and the cached active state that decides when components wake. Each object
 * in the tree is owned by one list, its parent's children or its scene's roots, and reparenting
 * moves that ownership. The cached state combines the object's own flag, its destroyed state and
 * the parent's cached state, or the scene's loaded state for a root. RefreshHierarchy recomputes
 * it and passes a change to components, then children, so code that alters one of those inputs
 * must finish its links first and refresh last.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cassert>

namespace Tovel::Engine {

GameObject::GameObject(Engine& engine, std::string name)
    : m_transform(*this), m_name(std::move(name)) {
    engine.Register(*this);
}

GameObject::~GameObject() = default;

bool GameObject::IsDestroying() const {
    return Object::IsDestroying() || (m_parent != nullptr && m_parent->IsDestroying());
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer <= 31);
    m_layer = static_cast<std::uint8_t>(layer);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    RefreshHierarchy();
}

bool GameObject::ParentActiveInHierarchy() const {
    if (m_parent != nullptr) {
        return m_parent->m_activeInHierarchy;
    }
    // A root without a scene counts as inactive, so its components stay asleep until a refresh
    // after it joins a loaded one.
    return m_scene != nullptr && m_scene->IsLoaded();
}

// An unchanged result ends the walk. For example, SetActive(true) under an inactive parent still
// yields false, so nothing wakes; activating the parent later reaches this child through the loop
// below.
void GameObject::RefreshHierarchy() {
    const bool active = m_activeSelf && !IsDestroyed() && ParentActiveInHierarchy();
    if (active == m_activeInHierarchy) {
        return;
    }
    // Stored before any hook or child runs: children read it through ParentActiveInHierarchy, and
    // the checks below use it to notice a nested change.
    m_activeInHierarchy = active;
    if (!active) {
        for (std::size_t i = 0; i < m_components.size(); ++i) {
            m_components[i]->StopAllRoutines();
        }
    }
    // A hook may flip this object again; then the inner call has already done the rest.
    // Components added meanwhile refreshed themselves when attached.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        if (m_activeInHierarchy != active) {
            return;
        }
        // Indexing with the size reread each pass survives a hook that adds a component and makes
        // the vector reallocate.
        m_components[i]->RefreshState();
    }
    if (m_children.empty()) {
        return;
    }
    // Hooks may reparent children; nothing is freed inside a hook, so the pointers stay valid,
    // and a child that moved refreshes against its new parent.
    std::vector<GameObject*> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children) {
        children.push_back(child.get());
    }
    for (GameObject* child : children) {
        if (m_activeInHierarchy != active) {
            return;
        }
        child->RefreshHierarchy();
    }
}

// The back pointer, tick mask and type are set before registration and RefreshState. On an
// inactive object the component waits for a later RefreshHierarchy.
Component& GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t tickMask,
                                       Detail::TypeId type) {
    Component& attached = *component;
    attached.m_gameObject = this;
    attached.m_tickMask = tickMask;
    attached.m_typeId = type;
    if (m_rectTransform == nullptr && type == Detail::TypeIdOf<RectTransform>()) {
        m_rectTransform = &attached;
    }
    GetEngine().Register(attached);
    m_components.push_back(std::move(component));
    if (m_activeInHierarchy) {
        attached.RefreshState();
    }
    return attached;
}

// Erasing the entry frees the component, so the cached pointer is cleared first and the reference
// is dead afterwards.
void GameObject::DetachComponent(const Component& component) {
    if (m_rectTransform == &component) {
        m_rectTransform = nullptr;
    }
    std::erase_if(m_components, [&](const auto& entry) { return entry.get() == &component; });
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (const auto& child : m_children) {
        child->SetSceneRecursive(scene);
    }
}

// A child has a scene pointer too, so the parent must be tested first, or a child would be
// searched for among the roots.
std::vector<std::unique_ptr<GameObject>>& GameObject::OwnerList() const {
    assert(m_parent != nullptr || m_scene != nullptr);
    return m_parent != nullptr ? m_parent->m_children : m_scene->m_roots;
}

// The result is the sole owner, so dropping it frees the whole subtree. m_parent and m_scene keep
// their old values until the caller updates them.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = OwnerList();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [this](const auto& entry) { return entry.get() == this; });
    assert(found != list.end());
    std::unique_ptr<GameObject> self = std::move(*found);
    list.erase(found);
    return self;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent || IsDestroyed()) {
        return;
    }
    // IsChildOf also counts the object itself. Either case would make a cycle in which the subtree
    // owns itself and no scene reaches it.
    assert(parent == nullptr || !parent->IsChildOf(*this));
    if (parent != nullptr && parent->IsDestroyed()) {
        Log::Warning("Cannot move '" + m_name + "' under the destroyed object '" + parent->m_name +
                     "'");
        return;
    }
    Scene* scene = parent != nullptr ? parent->m_scene : m_scene;
    assert(scene != nullptr && "a root being built from a template has no scene to move to");
    // The world pose must be read while the old parent is still linked, since the transform is
    // relinked below.
    const Vector3 position = m_transform.GetPosition();
    const Quaternion rotation = m_transform.GetRotation();
    const Vector3 scale = m_transform.GetLossyScale();

    std::unique_ptr<GameObject> self = DetachFromOwner();
    m_parent = parent;
    m_transform.SetParent(parent != nullptr ? &parent->m_transform : nullptr);
    if (parent != nullptr) {
        parent->m_children.push_back(std::move(self));
    } else {
        scene->m_roots.push_back(std::move(self));
    }
    SetSceneRecursive(scene);
    if (worldPositionStays) {
        m_transform.SetPosition(position);
        m_transform.SetRotation(rotation);
        m_transform.SetLossyScale(scale);
    }
    // Last, so that hooks see the final parent, scene and pose.
    RefreshHierarchy();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : m_children) {
        if (!child->IsDestroyed() && child->m_name == name) {
            return child.get();
        }
    }
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* object = this; object != nullptr; object = object->m_parent) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

std::size_t GameObject::GetSiblingIndex() const {
    if (m_parent == nullptr && m_scene == nullptr) {
        return 0;
    }
    const auto& list = OwnerList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    if (m_parent == nullptr && m_scene == nullptr) {
        return;
    }
    auto& list = OwnerList();
    const std::size_t current = GetSiblingIndex();
    // The list holds at least this object, so the subtraction cannot wrap. With four siblings,
    // index 9 becomes 3.
    index = std::min(index, list.size() - 1);
    if (index < current) {
        // Moving D from 3 to 1 in A B C D rotates B C D into D B C, giving A D B C; the others
        // keep their order.
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(index),
                    list.begin() + static_cast<std::ptrdiff_t>(current),
                    list.begin() + static_cast<std::ptrdiff_t>(current) + 1);
    } else if (index > current) {
        // Moving B from 1 to 3 in A B C D gives A C D B.
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(current),
                    list.begin() + static_cast<std::ptrdiff_t>(current) + 1,
                    list.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    }
}

void GameObject::SetAsLastSibling() {
    if (m_parent == nullptr && m_scene == nullptr) {
        return;
    }
    SetSiblingIndex(OwnerList().size() - 1);
}

GameObject& GameObject::CreateChild(std::string name) {
    std::unique_ptr<GameObject> child(new GameObject(GetEngine(), std::move(name)));
    GameObject& created = *child;
    created.m_parent = this;
    created.m_transform.SetParent(&m_transform);
    created.m_scene = m_scene;
    m_children.push_back(std::move(child));
    // No component exists yet, so this only settles the cached state that AttachComponent checks
    // later.
    created.RefreshHierarchy();
    return created;
}

} // namespace Tovel::Engine
