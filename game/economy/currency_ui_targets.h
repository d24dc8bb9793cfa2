#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

#include <string_view>

namespace Tovel {

// What flying currency asks of the top bar: where a currency's counter icon is (screen pixels)
// and to show that counter at once. The top bar implements it and registers itself.
class ICurrencyUITargets {
public:
    virtual ~ICurrencyUITargets() = default;
    // False when there is no counter for that currency.
    virtual bool GetCurrencyIconPosition(std::string_view currencyType,
                                         Engine::Vector2& screenPosition) = 0;
    virtual void ShowCurrencyCounterInstant(std::string_view currencyType) = 0;
};

// The registered top bar, held by handle so a destroyed one reads as none.
class CurrencyUITargets {
public:
    // `targets` must be a component that implements ICurrencyUITargets (null unregisters).
    static void Register(Engine::Component* targets) {
        s_targets = targets;
        s_interface = dynamic_cast<ICurrencyUITargets*>(targets);
    }
    // Every flying icon asks each frame, so the interface is found once, at registration; the
    // handle says whether it is still there.
    static ICurrencyUITargets* Get() { return s_targets ? s_interface : nullptr; }

private:
    static inline Engine::Handle<Engine::Component> s_targets;
    static inline ICurrencyUITargets* s_interface = nullptr;
};

} // namespace Tovel
