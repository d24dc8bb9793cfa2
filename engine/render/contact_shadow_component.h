#pragma once

#include "engine/core/component.h"

namespace Tovel::Engine {

// A soft dark patch on the ground under its object (a character's feet, a dropped piece), drawn
// with the shadows: it grounds small things the sun's shadow shows poorly. It fades out as the
// object rises, gone at `fadeHeight` above the shadows' ground.
class ContactShadow final : public Component {
public:
    float radius = 0.5f;
    // How dark the patch's middle is, 0..1.
    float strength = 0.45f;
    float fadeHeight = 1.5f;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Tovel::Engine
