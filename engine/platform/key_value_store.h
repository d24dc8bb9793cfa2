#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Tovel::Engine {

// The key-value preferences store: typed values (32-bit integer, float, text) by key, kept in
// one JSON file. Each key keeps the type it was last set with; reading it as another type gives
// the default. Changes stay in memory until Save(); the engine decides when to flush.
//
// A damaged or unreadable file is logged and read as empty, but left on disk untouched until the
// next explicit Save(), so merely starting the game never destroys what it could not read.
class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path file);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, std::int32_t value);
    // Non-finite values are refused with a warning: JSON cannot hold them.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file atomically; false, with the reason logged, on failure (the
    // values stay in memory and unsaved).
    bool Save();
    bool HasUnsavedChanges() const { return m_unsaved; }
    const std::filesystem::path& FilePath() const { return m_file; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);
    template <typename T>
    const T* Find(std::string_view key) const;

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_unsaved = false;
};

} // namespace Tovel::Engine
