#pragma once

#include <string>
#include <string_view>

namespace Tovel {

// The version texts shown in the settings panel: the application's version and the build number.
class BuildInfos {
public:
    const std::string& GetBuildVersionNumber() const { return m_buildVersionNumber; }
    void SetBuildVersionNumber(std::string_view version) { m_buildVersionNumber = version; }
    // The version this program was built as.
    static std::string_view GetApplicationVersion();
    // Records the running application's version in m_appVersion.
    void SetApplicationVersion() { m_appVersion = GetApplicationVersion(); }
    const std::string& AppVersion() const { return m_appVersion; }
    void SetAppVersion(std::string_view version) { m_appVersion = version; }
    // "v1.4.12 #87".
    std::string PrintableBuildInfos() const;

private:
    std::string m_appVersion;
    std::string m_buildVersionNumber;
};

} // namespace Tovel
