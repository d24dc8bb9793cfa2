/*
 * Returns two fixed texts, the version taken from the TOVEL_VERSION macro.
 */
#include "engine/platform/application_info.h"

namespace Tovel::Engine {

std::string_view ApplicationVersion() {
    return TOVEL_VERSION;
}

std::string_view ProductName() {
    return "Tovel";
}

} // namespace Tovel::Engine
