#pragma once

#include "engine/core/component.h"
#include "game/data/haptic_type.h"

namespace Tovel {

// Lets an animation event name the haptic it plays.
class HapticChooser : public Engine::Component {
public:
    HapticType hapticType = HapticType::None;
};

} // namespace Tovel
