/*
 * Searches an object tree by exact name in two orders, which matter when names repeat. If a parent
 * holds A and X, and A holds another X, FindDeepChild returns the direct child while
 * FindDeeperChild returns the one under A.
 */
#include "game/util/transform_deep_child_extension.h"

#include <deque>

namespace Tovel {

Engine::GameObject* TransformDeepChildExtension::FindDeepChild(Engine::GameObject& aParent,
                                                               std::string_view aName) {
    // First in, first out, so a whole level is checked before the next one.
    std::deque<Engine::GameObject*> queue{&aParent};
    while (!queue.empty()) {
        Engine::GameObject* current = queue.front();
        queue.pop_front();
        if (current->GetName() == aName) {
            return current;
        }
        for (std::size_t i = 0; i < current->GetChildCount(); ++i) {
            queue.push_back(&current->GetChild(i));
        }
    }
    return nullptr;
}

Engine::GameObject* TransformDeepChildExtension::FindDeeperChild(Engine::GameObject& aParent,
                                                                 std::string_view aName) {
    for (std::size_t i = 0; i < aParent.GetChildCount(); ++i) {
        Engine::GameObject* child = &aParent.GetChild(i);
        if (child->GetName() == aName) {
            return child;
        }
        // Finishes this child's whole branch before its next sibling is looked at.
        if (Engine::GameObject* found = FindDeeperChild(*child, aName)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace Tovel
