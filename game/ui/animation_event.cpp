/*
 * Turns string keys fired by an animator into calls of authored callback lists. OnEnable
 * subscribes through ListenToAnimator, whose handler runs ParseCall on the key and passes a
 * matching index to TriggerEvent; OnDisable drops the connection. The two static helpers take the
 * operation name as a parameter, so another component can listen for keys of its own in the same
 * way.
 */
#include "game/ui/animation_event.h"

#include "engine/anim/animator_component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <charconv>
#include <string>

namespace Tovel::UI {

void AnimationEvent::TriggerEvent(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Events.size()) {
        Engine::Log::Warning("AnimationEvent - no event list " + std::to_string(index) + " on '" +
                             GetGameObject().GetName() + "'");
        return;
    }
    // A copy: a callback may change the lists.
    const EventList list = Events[static_cast<std::size_t>(index)];
    for (const auto& callback : list) {
        // Calling an empty std::function throws, so an unset entry is skipped.
        if (callback) {
            callback();
        }
    }
}

std::optional<int> AnimationEvent::ParseCall(std::string_view key, std::string_view operation) {
    // The length test guarantees at least one character after the space and keeps
    // key[operation.size()] in range. "TriggerEvent 2" has 14 characters, more than 12 + 1, and
    // goes on; "TriggerEvent " has 13 and is refused.
    if (key.size() <= operation.size() + 1 || key.substr(0, operation.size()) != operation ||
        key[operation.size()] != ' ') {
        return std::nullopt;
    }
    const std::string_view number = key.substr(operation.size() + 1);
    int index = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
    // from_chars stops at the first character that is not part of the number, so the end test is
    // what refuses "2x"; a number too big for int comes back as an error. "-1" parses, and
    // TriggerEvent turns it away.
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return index;
}

Engine::Connection AnimationEvent::ListenToAnimator(Engine::Component& owner,
                                                    std::string_view operation,
                                                    std::function<void(int)> call) {
    Engine::AnimatorComponent* animator = owner.GetComponent<Engine::AnimatorComponent>();
    if (animator == nullptr) {
        return {};
    }
    // The handler keeps its own string of the operation, because the view's characters may be gone
    // by the time an event fires.
    return animator->onAnimationEvent.Connect(
        [name = std::string(operation), call = std::move(call)](const std::string& key) {
            if (const std::optional<int> index = ParseCall(key, name)) {
                call(*index);
            }
        });
}

void AnimationEvent::OnEnable() {
    m_animatorEvents =
        ListenToAnimator(*this, "TriggerEvent", [this](int index) { TriggerEvent(index); });
}

void AnimationEvent::OnDisable() {
    m_animatorEvents.Disconnect();
}

} // namespace Tovel::UI
