#pragma once

#include "engine/platform/environment.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Tovel::Engine {

// The folder that keeps the player's files: the folder given with --data-dir, else
// $XDG_DATA_HOME/tovel, else ~/.local/share/tovel. Without a usable HOME the error is logged and
// ./tovel-data is used, so the game still runs. A given path is only ever used as a folder name.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& dataDir,
                                        const EnvironmentLookup& environment);

// Creates the folder and its parents when missing. False, with the reason logged, when the path
// cannot be used as a folder (a file is in the way, no permission...).
bool CreateDataFolder(const std::filesystem::path& folder);

// Empty when the folder can keep the player's files: it exists or is created with its parents,
// and a file written into it (then removed) really lands there. Otherwise, why not.
std::string DataFolderProblem(const std::filesystem::path& folder);

} // namespace Tovel::Engine
