#pragma once

#include "game/audio/sound_info.h"

#include <memory>
#include <string_view>

namespace Tovel {

// The game's sound library, made at start-up instead of shipped as files: every key of
// SoundKeys, on its track, plus the theme music loop under GameThemeName.
std::shared_ptr<const SoundLibrairyInfo> BuildSynthSoundLibrary();

inline constexpr std::string_view GameThemeName = "GameTheme";

} // namespace Tovel
