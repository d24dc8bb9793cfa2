/*
 * Turns a SavedDatas record into JSON text and back, using each record's VisitFields so that both
 * directions share one list of field names. The writer and the reader pick a branch by the C++
 * type of the value and recurse through fields, list elements and dictionaries. Reading moves one
 * cursor forward; the first error stores its offset and reason and returns false up the call
 * chain, where each level adds its field name or index. Unknown keys are skipped but still checked
 * as JSON, while missing ones keep their starting values and can be reported to the caller.
 */
#include "game/data/saved_datas_json.h"

#include "game/data/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace Tovel {

namespace {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// Matches classes derived from SerializableDictionary, such as CurrenciesSaves, through the
// KeyType and ValueType names they inherit. They are stored as a `keys` and a `values` list
// instead of through VisitFields.
template <typename T>
concept Dictionary = requires {
    typename T::KeyType;
    typename T::ValueType;
}
&&std::is_base_of_v<SerializableDictionary<typename T::KeyType, typename T::ValueType>, T>;

// Where reading a list element or an optional field starts from.
template <typename T>
T ReadStartOf() {
    // UnlockableContentData uses this hook to start without claim counts, so an entry that lacks
    // them in the file can still be told from one that holds them. Default construction would hide
    // the difference.
    if constexpr (requires { T::ReadStart(); }) {
        return T::ReadStart();
    } else {
        return T{};
    }
}

// ---------------------------------------------------------------------------------------------
// Writer: appends straight to one string, no intermediate tree.

class JsonWriter {
public:
    explicit JsonWriter(JsonLayout layout) : m_indented(layout == JsonLayout::Indented) {}

    std::string Take() { return std::move(m_out); }

    // The order of the branches matters: bool is also an integral type and has to be caught first,
    // and a type that no test claims must offer VisitFields. The value is not const because a
    // dictionary refreshes its lists during the write.
    template <typename T>
    void Write(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            m_out += value ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            WriteInteger(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            WriteInteger(value);
        } else if constexpr (std::is_same_v<T, float>) {
            WriteFloat(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            WriteText(value);
        } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
            Begin('{');
            Field("x", value.x);
            Field("y", value.y);
            Field("z", value.z);
            End('}');
        } else if constexpr (IsOptional<T>::value) {
            // An unset list therefore reads back as an empty list, while other unset optionals
            // read back as unset through null.
            if (value) {
                Write(*value);
            } else if constexpr (IsVector<typename T::value_type>::value) {
                m_out += "[]"; // a list is never null in the file
            } else {
                m_out += "null";
            }
        } else if constexpr (IsVector<T>::value) {
            Begin('[');
            for (auto& element : value) {
                NextItem();
                Write(element);
            }
            End(']');
        } else if constexpr (Dictionary<T>) {
            // Has to come first, since it refreshes the `keys` and `values` lists that are written
            // next.
            value.OnBeforeSerialize();
            Begin('{');
            Field("keys", value.keys);
            Field("values", value.values);
            End('}');
        } else {
            Begin('{');
            value.VisitFields([&](std::string_view name, auto& field) { Field(name, field); });
            End('}');
        }
    }

private:
    template <typename T>
    void Field(std::string_view name, T& value) {
        NextItem();
        m_out += '"';
        m_out += name; // field names are plain ASCII
        m_out += m_indented ? "\": " : "\":";
        Write(value);
    }

    // One m_first flag serves every depth. When a nested container ends, its parent has already
    // begun at least this item, so End() can simply set the flag to false.
    void Begin(char open) {
        m_out += open;
        ++m_depth;
        m_first = true;
    }
    void End(char close) {
        --m_depth;
        // An empty container skips the line break and comes out as [] or {}.
        if (!m_first) {
            NewLine();
        }
        m_first = false;
        m_out += close;
    }
    // Runs before an item rather than after it, so no comma is left behind the last one.
    void NextItem() {
        if (!m_first) {
            m_out += ',';
        }
        m_first = false;
        NewLine();
    }
    void NewLine() {
        if (m_indented) {
            m_out += '\n';
            m_out.append(static_cast<std::size_t>(m_depth) * 2, ' ');
        }
    }

    template <typename T>
    void WriteInteger(T value) {
        // The longest 64-bit value takes 20 characters. to_chars adds no terminator, so the length
        // comes from result.ptr.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_out.append(buffer, result.ptr);
    }

    void WriteFloat(float value) {
        // JSON has no literals for these values, so they go out as quoted texts, which ReadFloat()
        // turns back into numbers.
        if (std::isnan(value)) {
            m_out += "\"NaN\"";
        } else if (std::isinf(value)) {
            m_out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else {
            char buffer[32];
            // Without a precision, to_chars gives the shortest text that reads back as the same
            // float: 0.1f becomes 0.1, not 0.100000001.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            m_out.append(buffer, result.ptr);
        }
    }

    // Copies in runs, where [run, p) is plain text not yet appended. A special byte first flushes
    // that run, then writes its own form, then restarts the run behind itself, so a"b is appended
    // as a, \" and b.
    void WriteText(std::string_view text) {
        static constexpr char hex[] = "0123456789abcdef";
        m_out += '"';
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* end = p + text.size();
        const auto* run = p;
        const auto flush = [&] {
            m_out.append(reinterpret_cast<const char*>(run), p - run);
        };
        while (p < end) {
            const unsigned char c = *p;
            if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
                ++p;
                continue;
            }
            flush();
            if (c >= 0x80) {
                const std::size_t length = Utf8SequenceLength(p, end);
                // The reader refuses invalid UTF-8, so a bad byte copied as it is would make the
                // whole file unreadable. Only one byte is replaced before the next try, so valid
                // text right behind it survives.
                if (length == 0) {
                    m_out += "\xEF\xBF\xBD"; // U+FFFD keeps the file readable
                    ++p;
                } else {
                    m_out.append(reinterpret_cast<const char*>(p), length);
                    p += length;
                }
            } else {
                switch (c) {
                case '"':
                    m_out += "\\\"";
                    break;
                case '\\':
                    m_out += "\\\\";
                    break;
                case '\b':
                    m_out += "\\b";
                    break;
                case '\f':
                    m_out += "\\f";
                    break;
                case '\n':
                    m_out += "\\n";
                    break;
                case '\r':
                    m_out += "\\r";
                    break;
                case '\t':
                    m_out += "\\t";
                    break;
                default:
                    m_out += "\\u00";
                    m_out += hex[c >> 4];
                    m_out += hex[c & 0xF];
                    break;
                }
                ++p;
            }
            run = p;
        }
        flush();
        m_out += '"';
    }

    std::string m_out;
    bool m_indented = false;
    bool m_first = true;
    int m_depth = 0;
};

// ---------------------------------------------------------------------------------------------
// Reader: a recursive pull reader that fills the record as it goes. Every function returns false
// at the first error, which is recorded once; the callers only add where it happened.

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Holds the parts of a scanned number as pointers into the text, so it is valid only as long as
// that text. Without a fraction fracBegin equals fracEnd, and `exponent` carries its own sign.
struct NumberText {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool negative = false;
    const char* intBegin = nullptr;
    const char* intEnd = nullptr;
    const char* fracBegin = nullptr;
    const char* fracEnd = nullptr;
    std::int64_t exponent = 0; // saturated far beyond any meaningful value

    std::string Quoted() const {
        constexpr std::size_t shown = 48;
        const auto length = static_cast<std::size_t>(end - begin);
        return length <= shown ? std::string(begin, end) : std::string(begin, shown) + "...";
    }
};

// NotWhole means that digits remain behind the decimal point, TooLarge that the value exceeds 64
// bits. ReadInteger() reports both with the same message.
enum class WholeNumber { Ok, NotWhole, TooLarge };

// The exact magnitude of a number written in integer, decimal or exponent notation, without going
// through a floating-point value, so every 64-bit amount reads back exactly.
WholeNumber ExactMagnitude(const NumberText& n, std::uint64_t& magnitude) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    magnitude = 0;
    const auto intLength = static_cast<std::size_t>(n.intEnd - n.intBegin);
    const auto fracLength = static_cast<std::size_t>(n.fracEnd - n.fracBegin);
    // Nineteen digits fit in every case, as 9999999999999999999 is below the maximum
    // 18446744073709551615. Twenty may not, so they take the checked path below.
    if (fracLength == 0 && n.exponent == 0 && intLength <= 19) {
        for (const char* p = n.intBegin; p < n.intEnd; ++p) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
        }
        return WholeNumber::Ok;
    }
    // The integer and fraction digits are treated as one row with its outer zeros stripped. For
    // 1.50e3 the row is 1 5 0, `first` is 0, `last` is 1 and the scale is 3 - 2 + 1 = 2, so the
    // result is 15 * 100 = 1500. For 1.5 the scale is -1 and the number is not whole.
    const std::size_t total = intLength + fracLength;
    const auto digitAt = [&](std::size_t i) {
        return i < intLength ? n.intBegin[i] - '0' : n.fracBegin[i - intLength] - '0';
    };
    std::size_t first = 0;
    while (first < total && digitAt(first) == 0) {
        ++first;
    }
    if (first == total) {
        return WholeNumber::Ok; // zero, whatever the exponent
    }
    std::size_t last = total - 1;
    // Needs no lower bound, because it stops at `first` at the latest, whose digit is not zero.
    while (digitAt(last) == 0) {
        --last;
    }
    // value = digits[first..last] * 10^scale
    const std::int64_t scale = n.exponent - static_cast<std::int64_t>(fracLength) +
                               static_cast<std::int64_t>(total - 1 - last);
    if (scale < 0) {
        return WholeNumber::NotWhole;
    }
    // The 64-bit maximum has 20 digits, so a longer number can be refused at once. This also
    // limits the last loop to 19 rounds, even for an exponent of a billion.
    if (static_cast<std::int64_t>(last - first + 1) + scale > 20) {
        return WholeNumber::TooLarge;
    }
    for (std::size_t i = first; i <= last; ++i) {
        const auto digit = static_cast<std::uint64_t>(digitAt(i));
        // Tested before multiplying, because unsigned overflow would wrap silently. magnitude * 10
        // + digit fits exactly when magnitude is at most (max - digit) / 10.
        if (magnitude > (max - digit) / 10) {
            return WholeNumber::TooLarge;
        }
        magnitude = magnitude * 10 + digit;
    }
    for (std::int64_t i = 0; i < scale; ++i) {
        if (magnitude > max / 10) {
            return WholeNumber::TooLarge;
        }
        magnitude *= 10;
    }
    return WholeNumber::Ok;
}

// The power of ten of the number's leading digit (only meaningful for non-zero numbers).
std::int64_t DecimalMagnitude(const NumberText& n) {
    // 120 gives 0 + 3 - 1 = 2, and 0.05e-3 gives -3 - 1 - 1 = -5. ReadFloat() needs only the sign,
    // to tell a number too small for a float from one too large.
    for (const char* p = n.intBegin; p < n.intEnd; ++p) {
        if (*p != '0') {
            return n.exponent + (n.intEnd - p) - 1;
        }
    }
    for (const char* p = n.fracBegin; p < n.fracEnd; ++p) {
        if (*p != '0') {
            return n.exponent - (p - n.fracBegin) - 1;
        }
    }
    return 0;
}

// Expects a code point that is not a surrogate, which ReadEscape() has ruled out. U+20AC takes the
// three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Views the text without copying it, so the text has to outlive the reader. One reader serves one
// document, because a failure leaves position and depth where they were. A null `absent` turns the
// collecting of absent fields off.
class JsonReader {
public:
    JsonReader(std::string_view text, AbsentFields* absent)
        : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()),
          m_absent(absent) {}

    bool ReadDocument(SavedDatas& record) {
        SkipSpace();
        if (!ReadValue(record)) {
            return false;
        }
        SkipSpace();
        // Stray text behind the record fails the document although `record` is already filled by
        // then; ReadSavedDatasJson() returns the error instead of it.
        if (m_p != m_end) {
            return Fail(m_p, "unexpected " + Found() + " after the record");
        }
        return true;
    }

    // m_context was filled from the inside out, so it is walked backwards: "[2]", "values",
    // "currencyDictionary" becomes currencyDictionary.values[2], with no dot before an index. The
    // reason is moved out, so this can be called only once.
    SaveFileError TakeError() {
        std::string field;
        for (auto it = m_context.rbegin(); it != m_context.rend(); ++it) {
            if (!field.empty() && (*it)[0] != '[') {
                field += '.';
            }
            field += *it;
        }
        return {m_errorOffset, std::move(m_reason), std::move(field)};
    }

private:
    // Reading recurses for each nested object or list, so this bounds the use of the stack. The
    // message in ReadSequence() spells the number out and must change with it.
    static constexpr int maxDepth = 64;

    bool AtEnd() const { return m_p == m_end; }

    // Returns false so that callers can fail in one statement. `at` must point into the text,
    // since the offset is counted from its start.
    bool Fail(const char* at, std::string reason) {
        m_errorOffset = static_cast<std::size_t>(at - m_begin);
        m_reason = std::move(reason);
        return false;
    }

    // Judges by the first character alone, which suits a message but not a decision: a misspelt
    // word that starts with t is still called a boolean.
    std::string Found() const {
        if (AtEnd()) {
            return "the end of the text";
        }
        const char c = *m_p;
        switch (c) {
        case '"':
            return "a text";
        case '{':
            return "an object";
        case '[':
            return "a list";
        case 't':
        case 'f':
            return "a boolean";
        case 'n':
            return "null";
        default:
            break;
        }
        if (c == '-' || IsDigit(c)) {
            return "a number";
        }
        if (c > 0x20 && c < 0x7F) {
            return std::string("'") + c + "'";
        }
        static constexpr char hex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 0xF];
    }

    bool Expected(std::string_view what) {
        return Fail(m_p, "expected " + std::string(what) + ", found " + Found());
    }

    void SkipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) {
            ++m_p;
        }
    }

    // Compares a prefix and moves the cursor only on success. In trueX the word true matches, and
    // the X is then refused where a separator is expected.
    bool Match(std::string_view word) {
        if (static_cast<std::size_t>(m_end - m_p) >= word.size() &&
            std::memcmp(m_p, word.data(), word.size()) == 0) {
            m_p += word.size();
            return true;
        }
        return false;
    }

    // Mirrors the branches of JsonWriter::Write(), so a type handled in one needs its counterpart
    // in the other. Expects the cursor on the first character of the value, with spaces already
    // skipped, and leaves it just behind the value. On failure `value` may be partly filled.
    template <typename T>
    bool ReadValue(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            if (Match("true")) {
                value = true;
            } else if (Match("false")) {
                value = false;
            } else {
                return Expected("true or false");
            }
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!ReadInteger(raw)) {
                return false;
            }
            // A number that fits the underlying type is accepted here, named enumerator or not.
            // SavedDatas::RemoveOutOfRangeValues() sorts out choice states and buff types after
            // loading.
            value = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return ReadInteger(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return ReadFloat(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ReadText(value);
        } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
            // Components may come in any order. One that is left out keeps its value and, unlike a
            // record field, is not added to the absent fields.
            return ReadObject([&](std::string_view key) {
                if (key == "x") {
                    return ReadNamed(value.x, "x");
                }
                if (key == "y") {
                    return ReadNamed(value.y, "y");
                }
                if (key == "z") {
                    return ReadNamed(value.z, "z");
                }
                return SkipValue();
            });
        } else if constexpr (IsOptional<T>::value) {
            if (Match("null")) {
                value.reset();
                return true;
            }
            // Starts over from a fresh value, so nothing from the default record or from an
            // earlier duplicate key mixes with what the text holds.
            value = ReadStartOf<typename T::value_type>();
            return ReadValue(*value);
        } else if constexpr (IsVector<T>::value) {
            value.clear();
            return ReadArray([&](std::size_t index) {
                value.push_back(ReadStartOf<typename T::value_type>());
                // Elements share this path part, so a field has the same path in each of them, for
                // example plantsDatasByPosByWorld[].keys. The actual index goes only into
                // m_context, for errors.
                m_path.push_back("[]");
                const bool read = ReadValue(value.back());
                m_path.pop_back();
                if (!read) {
                    m_context.push_back("[" + std::to_string(index) + "]");
                    return false;
                }
                return true;
            });
        } else if constexpr (Dictionary<T>) {
            const char* start = m_p;
            bool hasKeys = false;
            bool hasValues = false;
            const bool read = ReadObject([&](std::string_view key) {
                if (key == "keys") {
                    hasKeys = true;
                    return ReadNamed(value.keys, "keys");
                }
                if (key == "values") {
                    hasValues = true;
                    return ReadNamed(value.values, "values");
                }
                return SkipValue();
            });
            if (!read) {
                return false;
            }
            if (m_absent != nullptr && !hasKeys) {
                m_absent->insert(PathTo("keys"));
            }
            if (m_absent != nullptr && !hasValues) {
                m_absent->insert(PathTo("values"));
            }
            // Has to wait for the end of the object, because `keys` and `values` may come in
            // either order. An error is placed at the opening brace, since it concerns the
            // dictionary as a whole.
            if (std::optional<std::string> error = value.OnAfterDeserialize()) {
                return Fail(start, std::move(*error));
            }
            return true;
        } else {
            // One bit per field limits a record to 64 fields, beyond which the shift below is
            // undefined. SavedDatas has 37.
            std::uint64_t seen = 0; // bit i: the record's field i was in the text
            const bool read = ReadObject([&](std::string_view key) {
                bool matched = false;
                bool ok = true;
                unsigned index = 0;
                value.VisitFields([&](std::string_view name, auto& field) {
                    // `matched` has to be tested first: a key with escapes is viewed in m_key,
                    // which reading the nested value may overwrite, so `key` must not be compared
                    // again after the match.
                    if (!matched && name == key) {
                        matched = true;
                        seen |= std::uint64_t{1} << index;
                        ok = ReadNamed(field, name);
                    }
                    ++index;
                });
                // A repeated key is read again into the same field.
                return matched ? ok : SkipValue();
            });
            if (read && m_absent != nullptr) {
                unsigned index = 0;
                value.VisitFields([&](std::string_view name, auto&) {
                    // Only the appearance of the key counts, so a field given as null is not
                    // absent.
                    if ((seen & (std::uint64_t{1} << index++)) == 0) {
                        m_absent->insert(PathTo(name));
                    }
                });
            }
            return read;
        }
    }

    // Keeps two trails: m_path holds the names down to the current value for PathTo(), and
    // m_context gets a name only on failure, for TakeError(). Callers pass the field's own name
    // instead of the key from the text, because m_path stores views and a key in m_key can be
    // overwritten.
    template <typename T>
    bool ReadNamed(T& value, std::string_view name) {
        m_path.push_back(name);
        const bool read = ReadValue(value);
        m_path.pop_back();
        if (!read) {
            m_context.emplace_back(name);
        }
        return read;
    }

    // The path of a field of the record being read; list elements show as "[]".
    std::string PathTo(std::string_view name) const {
        std::string path;
        for (const std::string_view part : m_path) {
            if (!path.empty() && part != "[]") {
                path += '.';
            }
            path += part;
        }
        if (!path.empty()) {
            path += '.';
        }
        return path += name;
    }

    // `onKey` must consume exactly one value, or the separator check behind it fails. The key it
    // receives may live in m_key and is good only until another key is read.
    template <typename F>
    bool ReadObject(F&& onKey) {
        return ReadSequence('{', '}', "an object", "',' or '}'", [&](std::size_t) {
            if (AtEnd() || *m_p != '"') {
                return Expected("a key in quotes");
            }
            std::string_view key;
            if (!ReadKey(key)) {
                return false;
            }
            SkipSpace();
            if (AtEnd() || *m_p != ':') {
                return Expected("':' after the key");
            }
            ++m_p;
            SkipSpace();
            return onKey(key);
        });
    }

    template <typename F>
    bool ReadArray(F&& onElement) {
        return ReadSequence('[', ']', "a list", "',' or ']'", onElement);
    }

    // An object or a list: `open`, then items separated by commas, then `close`; `onItem` reads
    // each item and gets its index.
    template <typename F>
    bool ReadSequence(char open, char close, std::string_view what, std::string_view separator,
                      F&& onItem) {
        if (AtEnd() || *m_p != open) {
            return Expected(what);
        }
        // The depth is given back only on the successful exits, which is enough because a failure
        // ends the whole read.
        if (++m_depth > maxDepth) {
            return Fail(m_p, "nesting deeper than 64 levels");
        }
        ++m_p;
        SkipSpace();
        if (!AtEnd() && *m_p == close) {
            ++m_p;
            --m_depth;
            return true;
        }
        for (std::size_t index = 0;; ++index) {
            if (!onItem(index)) {
                return false;
            }
            SkipSpace();
            if (!AtEnd() && *m_p == ',') {
                // Another item is required after a comma, so the trailing comma in [1,] fails
                // inside `onItem`.
                ++m_p;
                SkipSpace();
                continue;
            }
            if (!AtEnd() && *m_p == close) {
                ++m_p;
                --m_depth;
                return true;
            }
            return Expected(separator);
        }
    }

    // Values of unknown keys go through the same scanners as known ones, so broken JSON inside
    // them still fails the document and the depth limit still holds. Texts are decoded into
    // m_scratch only to be checked.
    bool SkipValue() {
        if (AtEnd()) {
            return Expected("a value");
        }
        switch (*m_p) {
        case '{':
            return ReadObject([this](std::string_view) { return SkipValue(); });
        case '[':
            return ReadArray([this](std::size_t) { return SkipValue(); });
        case '"':
            return ReadText(m_scratch);
        default:
            break;
        }
        if (Match("true") || Match("false") || Match("null")) {
            return true;
        }
        if (*m_p == '-' || IsDigit(*m_p)) {
            NumberText number;
            return ScanNumber(number);
        }
        return Expected("a value");
    }

    // Keys without escapes are viewed in place; the others are decoded into a scratch buffer.
    bool ReadKey(std::string_view& key) {
        // Expects m_p on the opening quote, which ReadObject() has checked. m_p does not move
        // until the key is complete, so when an escape, a control character or a non-ASCII byte
        // stops the scan, ReadText() can start again from the same quote and report what is wrong.
        const char* start = m_p + 1;
        for (const char* p = start; p < m_end; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                key = std::string_view(start, static_cast<std::size_t>(p - start));
                m_p = p + 1;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) {
                break;
            }
        }
        if (!ReadText(m_key)) {
            return false;
        }
        key = m_key;
        return true;
    }

    bool ReadText(std::string& out) {
        if (AtEnd() || *m_p != '"') {
            return Expected("a text");
        }
        // Kept so that the error for an unclosed text points at its opening quote, not at the end
        // of the input.
        const char* start = m_p;
        ++m_p;
        out.clear();
        // [run, m_p) is text not yet copied. It is appended when an escape or the closing quote is
        // reached, and the run restarts behind the escape.
        const char* run = m_p;
        while (true) {
            if (AtEnd()) {
                return Fail(start, "the text is not closed");
            }
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                out.append(run, m_p);
                ++m_p;
                return true;
            }
            if (c == '\\') {
                out.append(run, m_p);
                if (!ReadEscape(out)) {
                    return false;
                }
                run = m_p;
            } else if (c < 0x20) {
                return Fail(m_p, "unescaped control character in a text");
            } else if (c < 0x80) {
                ++m_p;
            } else {
                const std::size_t length =
                    Utf8SequenceLength(reinterpret_cast<const unsigned char*>(m_p),
                                       reinterpret_cast<const unsigned char*>(m_end));
                if (length == 0) {
                    return Fail(m_p, "invalid UTF-8 in a text");
                }
                m_p += length;
            }
        }
    }

    bool ReadHex4(std::uint32_t& value) {
        if (m_end - m_p < 4) {
            return Fail(m_p, "\\u needs four hexadecimal digits");
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_p[i];
            value <<= 4;
            if (IsDigit(c)) {
                value |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return Fail(m_p, "\\u needs four hexadecimal digits");
            }
        }
        m_p += 4;
        return true;
    }

    bool ReadEscape(std::string& out) {
        const char* start = m_p;
        if (m_end - m_p < 2) {
            return Fail(start, "the text is not closed");
        }
        const char kind = m_p[1];
        m_p += 2;
        switch (kind) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return Fail(start, "unknown escape in a text");
        }
        std::uint32_t cp = 0;
        if (!ReadHex4(cp)) {
            return false;
        }
        // Surrogates are halves of one code point and have no UTF-8 form of their own, so a low
        // half is refused here, and a high half must be followed by a low one below.
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return Fail(start, "unpaired surrogate in a \\u escape");
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!Match("\\u")) {
                return Fail(start, "unpaired surrogate in a \\u escape");
            }
            if (!ReadHex4(low)) {
                return false;
            }
            if (low < 0xDC00 || low > 0xDFFF) {
                return Fail(start, "unpaired surrogate in a \\u escape");
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
    }

    // Splits a number by the JSON grammar without computing its value, and moves m_p only on
    // success.
    bool ScanNumber(NumberText& n) {
        const char* p = m_p;
        n.begin = p;
        if (p < m_end && *p == '-') {
            n.negative = true;
            ++p;
        }
        if (p == m_end || !IsDigit(*p)) {
            return Fail(n.begin, "malformed number");
        }
        n.intBegin = p;
        // A leading zero stands alone: in 012 the number ends after the 0, and the 1 is refused
        // where a separator is expected.
        if (*p == '0') {
            ++p;
        } else {
            while (p < m_end && IsDigit(*p)) {
                ++p;
            }
        }
        n.intEnd = p;
        n.fracBegin = n.fracEnd = p;
        if (p < m_end && *p == '.') {
            ++p;
            if (p == m_end || !IsDigit(*p)) {
                return Fail(n.begin, "malformed number: digits expected after '.'");
            }
            n.fracBegin = p;
            while (p < m_end && IsDigit(*p)) {
                ++p;
            }
            n.fracEnd = p;
        }
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            ++p;
            bool negativeExponent = false;
            if (p < m_end && (*p == '+' || *p == '-')) {
                negativeExponent = *p == '-';
                ++p;
            }
            if (p == m_end || !IsDigit(*p)) {
                return Fail(n.begin, "malformed number: digits expected in the exponent");
            }
            std::int64_t exponent = 0;
            while (p < m_end && IsDigit(*p)) {
                // Capped at every step, so a long row of exponent digits cannot overflow: the
                // largest value formed is 1000000000 * 10 + 9.
                exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), 1'000'000'000);
                ++p;
            }
            n.exponent = negativeExponent ? -exponent : exponent;
        }
        n.end = p;
        m_p = p;
        return true;
    }

    template <typename T>
    static std::string WholeRange() {
        return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }

    // Takes every notation whose value is whole: 1e3 and 1000.0 both read as 1000, while 1.5 is
    // refused. On failure `out` is left as it was.
    template <typename T>
    bool ReadInteger(T& out) {
        if (AtEnd() || (*m_p != '-' && !IsDigit(*m_p))) {
            return Expected(WholeRange<T>());
        }
        const char* start = m_p;
        NumberText n;
        if (!ScanNumber(n)) {
            return false;
        }
        const auto outOfRange = [&] {
            return Fail(start, "expected " + WholeRange<T>() + ", found " + n.Quoted());
        };
        std::uint64_t magnitude = 0;
        if (ExactMagnitude(n, magnitude) != WholeNumber::Ok) {
            return outOfRange();
        }
        // Minus zero falls through to the non-negative path, so -0 reads as 0 even into an
        // unsigned field.
        if (n.negative && magnitude != 0) {
            if constexpr (std::is_signed_v<T>) {
                // The negative side reaches one further than the positive. For a 32-bit field the
                // limit is 2147483648, so -2147483648 is accepted and -2147483649 is not.
                const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
                if (magnitude > limit) {
                    return outOfRange();
                }
                out = static_cast<T>(-static_cast<std::int64_t>(magnitude));
                return true;
            } else {
                return outOfRange();
            }
        }
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return outOfRange();
        }
        out = static_cast<T>(magnitude);
        return true;
    }

    bool ReadFloat(float& out) {
        // Counterpart of the quoted texts from WriteFloat(); other texts are an error, even one
        // with digits in it.
        if (!AtEnd() && *m_p == '"') {
            const char* start = m_p;
            if (!ReadText(m_scratch)) {
                return false;
            }
            if (m_scratch == "NaN") {
                out = std::numeric_limits<float>::quiet_NaN();
            } else if (m_scratch == "Infinity") {
                out = std::numeric_limits<float>::infinity();
            } else if (m_scratch == "-Infinity") {
                out = -std::numeric_limits<float>::infinity();
            } else {
                return Fail(start, "expected a number, found a text");
            }
            return true;
        }
        if (AtEnd() || (*m_p != '-' && !IsDigit(*m_p))) {
            return Expected("a number");
        }
        const char* start = m_p;
        NumberText n;
        if (!ScanNumber(n)) {
            return false;
        }
        const auto result = std::from_chars(n.begin, n.end, out);
        // from_chars reports too small and too large with the same code, so the power of the
        // leading digit decides: 1e-60 gives -60 and becomes zero, 1e60 gives 60 and fails below.
        if (result.ec == std::errc::result_out_of_range && DecimalMagnitude(n) < 0) {
            out = n.negative ? -0.0f : 0.0f; // too small for a float: rounds to zero
            return true;
        }
        if (result.ec != std::errc{} || result.ptr != n.end) {
            return Fail(start,
                        "expected a 32-bit float, found " + n.Quoted() + ", which is out of range");
        }
        return true;
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    int m_depth = 0;
    std::string m_key;
    std::string m_scratch;
    std::size_t m_errorOffset = 0;
    std::string m_reason;
    std::vector<std::string> m_context; // innermost first, filled while unwinding
    AbsentFields* m_absent;
    std::vector<std::string_view> m_path; // field names down to the value being read
};

} // namespace

// The record is not const because writing refreshes the lists of its dictionaries; its values stay
// the same.
std::string WriteSavedDatasJson(SavedDatas& record, JsonLayout layout) {
    JsonWriter writer(layout);
    writer.Write(record);
    return writer.Take();
}

SaveResult<SavedDatas> ReadSavedDatasJson(std::string_view text, AbsentFields* absent) {
    // Fields missing from the text keep the defaults of this fresh record. The absent ones are
    // gathered in a local set and handed over only after a full read, so a failed read leaves the
    // caller's set untouched.
    SavedDatas record;
    AbsentFields found;
    JsonReader reader(text, absent != nullptr ? &found : nullptr);
    if (!reader.ReadDocument(record)) {
        return reader.TakeError();
    }
    if (absent != nullptr) {
        *absent = std::move(found);
    }
    return record;
}

} // namespace Tovel
