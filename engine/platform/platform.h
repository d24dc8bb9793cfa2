#pragma once

#include "engine/platform/environment.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/url_opener.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tovel::Engine {

// How a run meets its machine; filled from the command line.
struct PlatformSettings {
    std::optional<std::filesystem::path> dataDir; // --data-dir
    std::optional<std::string> language;          // replaces the device's language when not empty
    bool internetReachable = true;                // --offline makes the device unreachable
    bool headless = false;                        // addresses are recorded, not opened
};

// The platform services of one run: the data folder and its preferences store, the
// application's version, the device's language, internet reachability and opening addresses.
class Platform {
public:
    explicit Platform(PlatformSettings settings,
                      const EnvironmentLookup& environment = SystemEnvironment());

    static constexpr std::string_view PreferencesFileName = "preferences.json";

    const std::filesystem::path& DataFolder() const { return m_dataFolder; }
    KeyValueStore& Preferences() { return m_preferences; }
    const KeyValueStore& Preferences() const { return m_preferences; }

    std::string_view Version() const;
    std::string_view ProductName() const;

    // English name of the language the player's device is set to ("French"), or the override.
    std::string_view DeviceLanguage() const;
    void SetLanguageOverride(std::optional<std::string> language);

    bool InternetReachable() const { return m_internetReachable; }
    void SetInternetReachable(bool reachable) { m_internetReachable = reachable; }

    bool OpenUrl(std::string_view url) { return m_urlOpener.Open(url); }
    const UrlOpener& Urls() const { return m_urlOpener; }

private:
    std::filesystem::path m_dataFolder;
    KeyValueStore m_preferences;
    std::string_view m_systemLanguage;
    std::optional<std::string> m_languageOverride;
    bool m_internetReachable;
    UrlOpener m_urlOpener;
};

} // namespace Tovel::Engine
