/*
 * Builds the printable text from the engine's version, not from m_appVersion, and the stored build
 * number.
 */
#include "game/app/build_infos.h"

#include "engine/platform/application_info.h"

namespace Tovel {

std::string_view BuildInfos::GetApplicationVersion() {
    return Engine::ApplicationVersion();
}

std::string BuildInfos::PrintableBuildInfos() const {
    return "v" + std::string(GetApplicationVersion()) + " #" + m_buildVersionNumber;
}

} // namespace Tovel
