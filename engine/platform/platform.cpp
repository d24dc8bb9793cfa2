#include "engine/platform/platform.h"

#include "engine/core/log.h"
#include "engine/platform/application_info.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device_language.h"

#include <string>
#include <utility>

namespace Tovel::Engine {

namespace {

std::filesystem::path PrepareDataFolder(const std::optional<std::filesystem::path>& dataDir,
                                        const EnvironmentLookup& environment) {
    std::filesystem::path folder = ResolveDataFolder(dataDir, environment);
    // A folder that cannot be created is logged; the files in it then fail to save, each with
    // its own message, and the run goes on with what is in memory.
    CreateDataFolder(folder);
    // Writes interrupted by a kill or a power cut leave their temporary files behind.
    if (const std::size_t removed = RemoveStaleTemporaries(folder); removed > 0) {
        Log::Info("Removed " + std::to_string(removed) +
                  " temporary files of interrupted saves from " + folder.string());
    }
    return folder;
}

} // namespace

Platform::Platform(PlatformSettings settings, const EnvironmentLookup& environment)
    : m_dataFolder(PrepareDataFolder(settings.dataDir, environment)),
      m_preferences(m_dataFolder / PreferencesFileName),
      m_systemLanguage(SystemLanguageName(environment)),
      m_internetReachable(settings.internetReachable), m_urlOpener(settings.headless) {
    SetLanguageOverride(std::move(settings.language));
}

std::string_view Platform::Version() const {
    return ApplicationVersion();
}

std::string_view Platform::ProductName() const {
    return Tovel::Engine::ProductName();
}

std::string_view Platform::DeviceLanguage() const {
    return m_languageOverride ? std::string_view(*m_languageOverride) : m_systemLanguage;
}

void Platform::SetLanguageOverride(std::optional<std::string> language) {
    if (language && language->empty()) {
        language.reset();
    }
    m_languageOverride = std::move(language);
}

} // namespace Tovel::Engine
