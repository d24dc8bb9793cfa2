#pragma once

#include "engine/core/engine.h"

#include <filesystem>
#include <string_view>

namespace Tovel {

inline constexpr std::string_view UiGallerySceneName = "ui-gallery";

// Registers a scene with every kind of panel, popup and top canvas of the interface framework,
// and a button in every colour preset of the content (read from `contentDirectory`), so a
// person can click through the framework (`tovel --scene ui-gallery`). Built by code with
// generated sprites; runs headless as well, driven by the input system's pointers.
// Each clickable button's object is named "Button: " + its text.
void RegisterUiGallery(Engine::Engine& engine, const std::filesystem::path& contentDirectory);

} // namespace Tovel
