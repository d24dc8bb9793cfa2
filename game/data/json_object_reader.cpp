/*
 * Turns authored JSON into typed values and logs whatever does not fit, with the file and the
 * field's place in it. ReadJsonFile parses a file, a JsonObjectReader is put over one of its
 * objects, Find looks a field up and records its name, and a JsonValue::Parse overload converts
 * the value or returns a reason, which goes to Error. A nested reader writes into its parent's
 * failure flag, so a fault deep inside fails the outer object too. WarnUnknownFields compares the
 * object with the recorded names, so it has to come after the last read.
 */
#include "game/data/json_object_reader.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Tovel {

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file,
                                           std::string_view consequence) {
    const std::string after = consequence.empty() ? "" : "; " + std::string(consequence);
    std::string text;
    if (const Engine::FileReadResult read = Engine::ReadWholeFile(file, text); !read) {
        Engine::Log::Error(file.string() + ": cannot be read (" + read.error + ")" + after);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Engine::Log::Error(file.string() + ": not valid JSON (" + e.what() + ")" + after);
        return std::nullopt;
    }
}

namespace JsonValue {

namespace {

// Whole numbers in range of T, whatever their JSON spelling of sign.
template <typename T>
std::optional<std::string> ParseInteger(const nlohmann::json& value, T& out) {
    if (!value.is_number_integer()) {
        return value.is_number() ? "expected an integer" : "expected a number";
    }
    // A non-negative literal is stored unsigned, and only this branch can see values above the
    // int64 range. For an int32 field, 3000000000 is compared with 2147483647 and refused.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return "number out of range";
        }
        out = static_cast<T>(v);
        return std::nullopt;
    }
    const auto v = value.get<std::int64_t>();
    if (v < 0 && std::is_unsigned_v<T>) {
        return "expected a non-negative integer";
    }
    // The upper bound is compared as unsigned because the maximum of uint64 would turn into -1 as
    // an int64 and refuse every positive value; v > 0 guards the cast of v itself.
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<std::uint64_t>(v) >
                      static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
        return "number out of range";
    }
    out = static_cast<T>(v);
    return std::nullopt;
}

std::optional<std::uint8_t> HexByte(std::string_view text) {
    std::uint8_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    // from_chars stops without an error at the first character that is no hex digit, so "4G" gives
    // 4 with one character left over; comparing the end refuses it.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

} // namespace

std::optional<std::string> Parse(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) {
        return "expected true or false";
    }
    out = value.get<bool>();
    return std::nullopt;
}

std::optional<std::string> Parse(const nlohmann::json& value, std::int32_t& out) {
    return ParseInteger(value, out);
}

std::optional<std::string> Parse(const nlohmann::json& value, std::uint32_t& out) {
    return ParseInteger(value, out);
}

std::optional<std::string> Parse(const nlohmann::json& value, std::uint64_t& out) {
    return ParseInteger(value, out);
}

std::optional<std::string> Parse(const nlohmann::json& value, float& out) {
    if (!value.is_number()) {
        return "expected a number";
    }
    const double v = value.get<double>();
    // The range is checked while the value is still a double: 1e39 lies beyond the float maximum
    // of about 3.4e38, and converting it would be undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        return "number out of range";
    }
    out = static_cast<float>(v);
    return std::nullopt;
}

std::optional<std::string> Parse(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) {
        return "expected a text";
    }
    out = value.get<std::string>();
    return std::nullopt;
}

std::optional<std::string> Parse(const nlohmann::json& value, Engine::Color& out) {
    static constexpr const char* kExpected = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (!value.is_string()) {
        return kExpected;
    }
    const std::string_view text = value.get_ref<const std::string&>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return kExpected;
    }
    std::uint8_t channels[4] = {0, 0, 0, 255};
    // Each pass takes two digits, the first at position i * 2 + 1. Seven characters give three
    // passes and leave alpha at 255, nine give four: "#FF8000" becomes 255, 128, 0, 255.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::optional<std::uint8_t> byte = HexByte(text.substr(1 + i * 2, 2));
        if (!byte) {
            return kExpected;
        }
        channels[i] = *byte;
    }
    out = Engine::Color32{channels[0], channels[1], channels[2], channels[3]}.ToColor();
    return std::nullopt;
}

} // namespace JsonValue

JsonObjectReader::JsonObjectReader(std::string file, std::string path, const nlohmann::json& object)
    : m_file(std::move(file)), m_path(std::move(path)), m_object(object) {}

// Copies the file name and consequence but points at the parent's failure flag, so the child must
// not outlive the reader that owns the flag. Its list of known names starts empty, since it
// concerns another object.
JsonObjectReader::JsonObjectReader(JsonObjectReader& parent, std::string path,
                                   const nlohmann::json& object)
    : m_file(parent.m_file), m_path(std::move(path)), m_object(object),
      m_consequence(parent.m_consequence), m_failed(parent.m_failed) {}

std::string JsonObjectReader::FieldPath(std::string_view key) const {
    if (m_path.empty()) {
        return std::string(key);
    }
    if (key.empty()) {
        return m_path;
    }
    return m_path + "." + std::string(key);
}

const nlohmann::json* JsonObjectReader::Find(std::string_view key) {
    // The name is recorded even when the field is absent, and only once, as ReadFlags looks the
    // same key up twice.
    if (std::find(m_known.begin(), m_known.end(), key) == m_known.end()) {
        m_known.emplace_back(key);
    }
    if (!m_object.is_object()) {
        return nullptr;
    }
    const auto it = m_object.find(key);
    return it == m_object.end() ? nullptr : &*it;
}

void JsonObjectReader::Error(std::string_view key, std::string_view message) {
    *m_failed = true;
    Report(key, message);
}

void JsonObjectReader::Report(std::string_view key, std::string_view message) const {
    const std::string field = FieldPath(key);
    const std::string after = m_consequence.empty() ? "" : "; " + m_consequence;
    // The field is empty only when both path and key are, which means the file's top object
    // itself; the message then has no field part.
    Engine::Log::Error((field.empty() ? m_file + ": " : m_file + ": " + field + ": ") +
                       std::string(message) + after);
}

bool JsonObjectReader::WithinLimit(std::string_view key, std::size_t count, std::size_t limit) {
    if (count <= limit) {
        return true;
    }
    Error(key,
          std::to_string(count) + " entries, more than the " + std::to_string(limit) + " allowed");
    return false;
}

void JsonObjectReader::WarnUnknownFields() const {
    if (!m_object.is_object()) {
        return;
    }
    for (const auto& [key, value] : m_object.items()) {
        if (std::find(m_known.begin(), m_known.end(), key) == m_known.end()) {
            Engine::Log::Warning(m_file + ": " + FieldPath(key) + ": unknown field");
        }
    }
}

} // namespace Tovel
