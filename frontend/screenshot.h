#pragma once

#include "engine/render/image.h"

#include <filesystem>
#include <string>

namespace Tovel::Frontend {

// Writes the image (rows from the top) as a PNG, crash-safely. False with the reason in
// `error` when it cannot.
bool WritePng(const Engine::Image& image, const std::filesystem::path& path, std::string& error);

} // namespace Tovel::Frontend
