#pragma once

#include "engine/core/component.h"

namespace Tovel::UI {

// The art-check switch of slow motion: game time at a quarter of its speed, or normal.
class SlowmoToggler final : public Engine::Component {
public:
    static constexpr float SlowTimeScale = 0.25f;

    // Time scale 0.25 when slowmo, else 1.
    void Slowmo(bool slowmo);
};

} // namespace Tovel::UI
