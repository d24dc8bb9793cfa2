#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Tovel::UI {

// Relays animation clip events to authored callbacks. A clip calls it through the animator on
// the same object with the event key "TriggerEvent N" (N the list's index).
class AnimationEvent final : public Engine::Component {
public:
    using EventList = std::vector<std::function<void()>>;

    std::vector<EventList> Events;

    // Calls every callback of list `index`; an index out of range is logged and ignored.
    void TriggerEvent(int index);

    // The index of a clip event key "<operation> <index>", or empty when the key names another
    // operation or has no whole number after it.
    static std::optional<int> ParseCall(std::string_view key, std::string_view operation);
    // Listens to the animator on `owner`'s object for keys naming `operation` (nothing without an
    // animator there).
    static Engine::Connection ListenToAnimator(Engine::Component& owner, std::string_view operation,
                                               std::function<void(int)> call);

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Connection m_animatorEvents;
};

} // namespace Tovel::UI
