#pragma once

#include "engine/core/engine.h"

#include <filesystem>
#include <string_view>

namespace Tovel {

inline constexpr std::string_view ShowcaseSceneName = "showcase";

// Registers a review page of the game's look (`tovel --scene showcase`): under the world's sun,
// every currency as a flying piece and as a carried item, the plant stages from seed to bloom,
// the pads and the trading post, every outfit and the dressed figures, and each world's trees,
// rocks, fences and paths; the generated icons along the top. Built from the content in
// `contentDirectory` with an application manager of its own; the figures stand still.
void RegisterShowcase(Engine::Engine& engine, const std::filesystem::path& contentDirectory);

} // namespace Tovel
