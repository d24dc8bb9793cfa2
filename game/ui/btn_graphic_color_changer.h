#pragma once

#include "engine/core/handle.h"
#include "game/ui/a_graphic_color_changer.h"

namespace Tovel::UI {

class BtnColorChanger;

// A coloured graphic of a button skin: registers with the skin's colour changer above it at its
// first frame (so builders can set it up first), which paints it with the button's preset, and
// unregisters when destroyed.
class BtnGraphicColorChanger final : public AGraphicColorChanger {
public:
    // The changer it registered with (found among the parents when not set).
    Engine::Handle<BtnColorChanger> m_btnColorChanger;

    void Start() override;
    void OnDestroy() override;
};

} // namespace Tovel::UI
