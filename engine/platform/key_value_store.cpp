/*
 * Loads typed preferences from a JSON file into one map at construction, serves reads and changes
 * from that map, and writes the whole map back on Save. The file groups values by type, but in
 * memory all types share one set of keys, so a key has a single type at a time. Changes set an
 * unsaved flag, which only a successful Save clears. Loading fills the map directly, without going
 * through Set, and so leaves the flag down.
 */
#include "engine/platform/key_value_store.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace Tovel::Engine {

namespace {

// The file holds one object per value type, so a key's type survives the round trip (JSON alone
// cannot tell the float 1 from the integer 1):
// {"float": {"volume": 0.5}, "int": {"sound": 1}, "string": {"name": "Ann"}}
constexpr const char* IntSection = "int";
// These names are read by Load and written by Save; changing one makes the values in existing
// files go unread.
constexpr const char* FloatSection = "float";
constexpr const char* StringSection = "string";

// The double that prints like the float, so the file reads 0.1 rather than 0.10000000149011612;
// it still converts back to exactly the same float.
double ReadableDouble(float value) {
    // to_chars writes the shortest digits that give the same float back, and parsing them as a
    // double keeps those digits: 0.1f becomes "0.1", then the double 0.1.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : m_file(std::move(file)) {
    Load();
}

void KeyValueStore::Load() {
    std::error_code error;
    // A missing file is the normal first start, so it is not logged.
    if (!std::filesystem::exists(m_file, error)) {
        return;
    }
    const std::string where = "Preferences file " + m_file.string();
    std::string text;
    if (const FileReadResult read = ReadWholeFile(m_file, text); !read) {
        Log::Error(where + " cannot be read (" + read.error + "); starting with empty preferences");
        return;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(where + " is damaged; starting with empty preferences");
        return;
    }
    // Reads one section with the given reader, which stores a valid value and returns true, or
    // returns false to have it skipped. A bad entry costs only itself; the rest of the section
    // still loads.
    auto section = [&](const char* name, auto&& read) {
        const auto found = root.find(name);
        if (found == root.end()) {
            return;
        }
        if (!found->is_object()) {
            Log::Error(where + ": \"" + name + "\" is not an object; its values are ignored");
            return;
        }
        for (const auto& [key, value] : found->items()) {
            // The key may already have come from an earlier section. Sections are read as int,
            // float, string, so a key in both "int" and "string" keeps its integer.
            if (m_values.contains(key)) {
                Log::Warning(where + ": key \"" + key + "\" is stored twice; the first is kept");
            } else if (!read(key, value)) {
                Log::Warning(where + ": value of \"" + key + "\" is not a valid " + name +
                             "; ignored");
            }
        }
    };
    section(IntSection, [&](const std::string& key, const nlohmann::json& value) {
        // Tests how the number is written: 1 passes, 1.0 does not.
        if (!value.is_number_integer()) {
            return false;
        }
        const auto v = value.get<std::int64_t>();
        // Checked while still 64 bits wide, because narrowing first would turn 4294967297 into 1.
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        m_values.emplace(key, static_cast<std::int32_t>(v));
        return true;
    });
    section(FloatSection, [&](const std::string& key, const nlohmann::json& value) {
        // Whole numbers are accepted here, so a hand-written 1 in this section loads as the float
        // 1.
        if (!value.is_number()) {
            return false;
        }
        const auto v = value.get<double>();
        // A double such as 1e300 is finite but does not fit a float, so the range is tested before
        // the cast.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            return false;
        }
        m_values.emplace(key, static_cast<float>(v));
        return true;
    });
    section(StringSection, [&](const std::string& key, const nlohmann::json& value) {
        if (!value.is_string()) {
            return false;
        }
        m_values.emplace(key, value.get<std::string>());
        return true;
    });
}

// Null both for a missing key and for a key that holds another type, which is how the getters fall
// back to the default in either case. The pointer leads into the map, so the getters copy the
// value out at once.
template <typename T>
const T* KeyValueStore::Find(std::string_view key) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : std::get_if<T>(&found->second);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = Find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

// The one place where values are set. Assigning over an existing entry also replaces its type:
// SetString on a key that held an integer makes GetInt return its default from then on. The flag
// goes up even if the value is the same as before.
void KeyValueStore::Set(std::string_view key, Value value) {
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else {
        found->second = std::move(value);
    }
    m_unsaved = true;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // Leaves before Set, so a refused value keeps the old one and does not mark the store as
    // changed.
    if (!std::isfinite(value)) {
        Log::Warning("Preference \"" + std::string(key) +
                     "\" was not changed: a stored float must be finite");
        return;
    }
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// True for a key of any type, so a typed getter may still give its default for it.
bool KeyValueStore::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto found = m_values.find(key);
    // Deleting an absent key changes nothing and does not ask for a save.
    if (found != m_values.end()) {
        m_values.erase(found);
        m_unsaved = true;
    }
}

void KeyValueStore::DeleteAll() {
    m_values.clear();
    // Set even when the map was already empty. The file keeps its old values until the next Save.
    m_unsaved = true;
}

bool KeyValueStore::Save() {
    // All three sections are written even when empty, so the file keeps the same shape.
    nlohmann::json root = {{IntSection, nlohmann::json::object()},
                           {FloatSection, nlohmann::json::object()},
                           {StringSection, nlohmann::json::object()}};
    for (const auto& entry : m_values) {
        const std::string& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Picks the section from the type held, matching what Load expects there. Text
                // falls into the last branch, so a new type in the variant would need its own
                // branch here and its own section in Load.
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    root[IntSection][key] = v;
                } else if constexpr (std::is_same_v<T, float>) {
                    root[FloatSection][key] = ReadableDouble(v);
                } else {
                    root[StringSection][key] = v;
                }
            },
            entry.second);
    }
    // Text that is not valid UTF-8 is stored with replacement characters rather than failing.
    const std::string text =
        root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (const FileWriteResult result = WriteFileAtomically(m_file, text); !result) {
        Log::Error("Preferences could not be saved to " + m_file.string() + ": " + result.error);
        return false;
    }
    // Cleared only after the file is in place; a failed write leaves the flag as it was, so a
    // later Save can try again.
    m_unsaved = false;
    return true;
}

} // namespace Tovel::Engine
