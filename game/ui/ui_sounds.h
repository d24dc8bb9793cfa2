#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace Tovel::UI {

// The scene's click sound. The first one to reach its first frame becomes the class-wide
// singleton; a later one destroys its own object. The sound is a UI key of the sound player.
class UISounds final : public Engine::Component {
public:
    // Authored: the UI sound key played for a click.
    std::string m_clicSound = "ClickBtn";

    static UISounds* singleton() { return s_singleton.Get(); }
    // Plays the click sound when a singleton exists.
    static void PlayClickSound();

    void Start() override;

private:
    static inline Engine::Handle<UISounds> s_singleton;
};

} // namespace Tovel::UI
