#include "game/app/build_infos.h"

namespace Tovel {

std::string_view BuildInfos::GetApplicationVersion() {
    return TOVEL_APP_VERSION;
}

std::string BuildInfos::PrintableBuildInfos() const {
    return "v" + std::string(GetApplicationVersion()) + " #" + m_buildVersionNumber;
}

} // namespace Tovel
