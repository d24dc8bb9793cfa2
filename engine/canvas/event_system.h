#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

#include <vector>

namespace Tovel::Engine {

// One pointer (a finger, or the mouse as finger 0) as the handlers see it. Positions are screen
// pixels, bottom-left origin, y up.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;         // moved since the previous frame
    Vector2 pressPosition; // where it went down
    // The object under the pointer now (the raycast hit), the handler that got the press, the
    // object first hit at the press, the drag handler, and the object the pointer is over.
    Handle<GameObject> pointerCurrentRaycast;
    Handle<GameObject> pointerPress;
    Handle<GameObject> rawPointerPress;
    Handle<GameObject> pointerDrag;
    Handle<GameObject> pointerEnter;
    bool dragging = false;
    bool eligibleForClick = false;
    // A potential drag handler may turn this off to get drags from the first movement.
    bool useDragThreshold = true;
};

// Handlers: components implementing these get the pointer events of their object. An event
// goes to the first object, from the hit object up through its parents, that has an active and
// enabled component implementing the handler; every such component of that object gets it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

namespace ExecuteEvents {

// The active and enabled components of the object implementing the handler.
template <typename Handler>
std::vector<Handler*> HandlersOn(const GameObject& object) {
    std::vector<Handler*> found;
    if (object.IsDestroyed() || !object.IsActiveInHierarchy()) {
        return found;
    }
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (component.IsDestroyed() || !component.IsActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<Handler*>(&component)) {
            found.push_back(handler);
        }
    }
    return found;
}

// The first object from `start` up through its parents with a handler, or null.
template <typename Handler>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o != nullptr; o = o->GetParent()) {
        if (!HandlersOn<Handler>(*o).empty()) {
            return o;
        }
    }
    return nullptr;
}

// Calls every handler of the object; false when it has none. Handlers are gathered first, so
// one that deactivates or destroys the object does not upset the loop (a handler that went
// inactive meanwhile is skipped).
template <typename Handler, typename Call>
bool Execute(GameObject* object, Call&& call) {
    if (object == nullptr) {
        return false;
    }
    std::vector<Handle<Component>> targets;
    for (Handler* handler : HandlersOn<Handler>(*object)) {
        targets.emplace_back(dynamic_cast<Component*>(handler));
    }
    for (const Handle<Component>& target : targets) {
        Component* component = target.Get();
        if (component != nullptr && component->IsActiveAndEnabled()) {
            call(*dynamic_cast<Handler*>(component));
        }
    }
    return !targets.empty();
}

// Execute on the first object from `start` up that has a handler; returns that object.
template <typename Handler, typename Call>
GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
    GameObject* target = GetEventHandler<Handler>(start);
    Execute<Handler>(target, call);
    return target;
}

} // namespace ExecuteEvents

} // namespace Tovel::Engine
