#pragma once

#include "engine/math/color.h"
#include "game/data/enum_names.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tovel {

// Reads a whole authored JSON file. A missing, unreadable or malformed file logs an error naming
// the file, and `consequence` (what the game does instead) when given, and gives nothing.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file,
                                           std::string_view consequence = {});

// Parsers of single authored values. Each returns the reason when the value does not fit.
namespace JsonValue {
std::optional<std::string> Parse(const nlohmann::json& value, bool& out);
std::optional<std::string> Parse(const nlohmann::json& value, std::int32_t& out);
std::optional<std::string> Parse(const nlohmann::json& value, std::uint32_t& out);
std::optional<std::string> Parse(const nlohmann::json& value, std::uint64_t& out);
std::optional<std::string> Parse(const nlohmann::json& value, float& out);
std::optional<std::string> Parse(const nlohmann::json& value, std::string& out);
// Colours are written "#RRGGBB" or "#RRGGBBAA".
std::optional<std::string> Parse(const nlohmann::json& value, Engine::Color& out);

template <typename E>
requires std::is_enum_v<E> std::optional<std::string> Parse(const nlohmann::json& value, E& out) {
    if (!value.is_string()) {
        return "expected a name";
    }
    const std::string& name = value.get_ref<const std::string&>();
    if (std::optional<E> parsed = ParseEnumName<E>(name)) {
        out = *parsed;
        return std::nullopt;
    }
    return "unknown value \"" + name + "\"";
}
} // namespace JsonValue

// Reads the fields of one object of an authored file. Every problem is logged with the file and
// the field ("content/assets/trades.json: trades[2].currencyGivenType: unknown currency
// \"Gold\""). A bad value never replaces the caller's value, so defaults survive. Nested readers
// share their parent's failure, so one bad nested field rejects the whole asset.
class JsonObjectReader {
public:
    // Longest list an authored field may hold unless it says otherwise. Content never needs
    // more; a longer list is a mistake that would cost memory and time for nothing.
    static constexpr std::size_t ListLimit = 1000;

    // `object` must outlive the reader. `path` is the object's place in the file ("trades[2]"),
    // empty for the file's top object.
    JsonObjectReader(std::string file, std::string path, const nlohmann::json& object);
    JsonObjectReader(const JsonObjectReader&) = delete;
    JsonObjectReader& operator=(const JsonObjectReader&) = delete;

    const std::string& File() const { return m_file; }
    // What the game does about a bad field of this object and the ones inside it ("the default
    // is kept"); added to each error message.
    void SetConsequence(std::string consequence) { m_consequence = std::move(consequence); }
    std::string FieldPath(std::string_view key) const;
    bool IsObject() const { return m_object.is_object(); }

    // Looks a field up and counts it as known (see WarnUnknownFields).
    const nlohmann::json* Find(std::string_view key);

    // Optional field: absent leaves `out` as it is. False after logging a bad value.
    template <typename T>
    bool Read(std::string_view key, T& out) {
        const nlohmann::json* value = Find(key);
        return value == nullptr || ReadValue(key, *value, out);
    }
    // Required field: absence is an error too.
    template <typename T>
    bool Require(std::string_view key, T& out) {
        const nlohmann::json* value = Find(key);
        if (value == nullptr) {
            Error(key, "missing field");
            return false;
        }
        return ReadValue(key, *value, out);
    }
    // A set of flags written as a list of names (["Sound", "Haptic"]).
    template <typename E>
    bool ReadFlags(std::string_view key, E& out) {
        std::vector<E> names;
        if (!Read(key, names)) {
            return false;
        }
        if (Find(key) != nullptr) {
            using U = std::underlying_type_t<E>;
            U bits = 0;
            for (E flag : names) {
                bits |= static_cast<U>(flag);
            }
            out = static_cast<E>(bits);
        }
        return true;
    }

    // Reads a nested object through `read(JsonObjectReader&)`; absent is fine unless required.
    template <typename F>
    bool ReadObject(std::string_view key, F&& read, bool required = false) {
        const nlohmann::json* value = Find(key);
        if (value == nullptr) {
            if (required) {
                Error(key, "missing field");
            }
            return !required;
        }
        if (!value->is_object()) {
            Error(key, "expected an object");
            return false;
        }
        JsonObjectReader child(*this, FieldPath(key), *value);
        read(child);
        child.WarnUnknownFields();
        return !Failed();
    }

    // Calls `read(JsonObjectReader&)` for each object of a required list of at most `limit`
    // elements. Each element gets a reader of its own, so a bad element fails alone and the
    // caller can skip just that one.
    template <typename F>
    bool ForEachObject(std::string_view key, F&& read, std::size_t limit = ListLimit) {
        return ForEachObject(
            key, std::forward<F>(read), [] {}, limit);
    }

    // The same, calling `notAnObject()` (after logging it) for each element that is no object,
    // for lists whose elements are known by their position.
    template <typename F, typename G>
    requires std::invocable<G&>
    bool ForEachObject(std::string_view key, F&& read, G&& notAnObject,
                       std::size_t limit = ListLimit) {
        const nlohmann::json* list = Find(key);
        if (list == nullptr) {
            Error(key, "missing field");
            return false;
        }
        if (!list->is_array()) {
            Error(key, "expected a list");
            return false;
        }
        if (!WithinLimit(key, list->size(), limit)) {
            return false;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            JsonObjectReader element(m_file, FieldPath(key) + "[" + std::to_string(i) + "]",
                                     (*list)[i]);
            element.m_consequence = m_consequence;
            if (!element.IsObject()) {
                element.Error({}, "expected an object");
                notAnObject();
                continue;
            }
            read(element);
            element.WarnUnknownFields();
        }
        return true;
    }

    // Logs an error about a field (or, with an empty key, about this object) and marks it failed.
    void Error(std::string_view key, std::string_view message);
    // Logs an error about a field that the game plays around, leaving the object usable.
    void Report(std::string_view key, std::string_view message) const;
    // Logs a warning naming each field that no read asked for.
    void WarnUnknownFields() const;
    bool Failed() const { return *m_failed; }

private:
    JsonObjectReader(JsonObjectReader& parent, std::string path, const nlohmann::json& object);

    // False, after logging, when a list of `count` entries is longer than `limit`.
    bool WithinLimit(std::string_view key, std::size_t count, std::size_t limit);

    template <typename T>
    bool ReadValue(std::string_view key, const nlohmann::json& value, T& out) {
        T parsed{};
        if (std::optional<std::string> problem = JsonValue::Parse(value, parsed)) {
            Error(key, *problem);
            return false;
        }
        out = std::move(parsed);
        return true;
    }
    template <typename T>
    bool ReadValue(std::string_view key, const nlohmann::json& value, std::vector<T>& out) {
        if (!value.is_array()) {
            Error(key, "expected a list");
            return false;
        }
        if (!WithinLimit(key, value.size(), ListLimit)) {
            return false;
        }
        std::vector<T> items;
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            T item{};
            if (std::optional<std::string> problem = JsonValue::Parse(value[i], item)) {
                Error(std::string(key) + "[" + std::to_string(i) + "]", *problem);
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }

    std::string m_file;
    std::string m_path;
    const nlohmann::json& m_object;
    std::string m_consequence;
    std::vector<std::string> m_known;
    bool m_ownFailure = false;
    bool* m_failed = &m_ownFailure;
};

} // namespace Tovel
