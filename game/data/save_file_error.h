#pragma once

#include <cassert>
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace Tovel {

// Why a save file or its JSON text cannot be read: where (byte offset, and the field being read
// when the error is inside the record) and what was wrong.
struct SaveFileError {
    std::size_t offset = 0;
    std::string reason;
    std::string field; // e.g. "currencyDictionary.values[2]"; empty outside the record

    // "<reason> (byte <offset>[, <field>])": the message logged for an unreadable file.
    std::string Message() const {
        std::string message = reason + " (byte " + std::to_string(offset);
        if (!field.empty()) {
            message += ", " + field;
        }
        return message + ")";
    }
};

// A value or the reason there is none.
template <typename T>
class [[nodiscard]] SaveResult {
public:
    SaveResult(T value) : m_state(std::move(value)) {}
    SaveResult(SaveFileError error) : m_state(std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() {
        assert(ok());
        return std::get<0>(m_state);
    }
    const T& value() const {
        assert(ok());
        return std::get<0>(m_state);
    }
    const SaveFileError& error() const {
        assert(!ok());
        return std::get<1>(m_state);
    }

private:
    std::variant<T, SaveFileError> m_state;
};

} // namespace Tovel
