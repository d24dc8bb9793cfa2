#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace Tovel {

// One authored name of an enumerator. Each enumeration that authored data names provides
// `EnumEntries(E)` (found by argument-dependent lookup) returning its table, so loaders read
// enumerators by name and messages can show them.
template <typename E>
struct EnumEntry {
    std::string_view name;
    E value;
};

template <typename E>
std::optional<E> ParseEnumName(std::string_view name) {
    for (const EnumEntry<E>& entry : EnumEntries(E{})) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// The authored name of a value; empty when the value has none (a combination of flags, say).
template <typename E>
std::string_view EnumName(E value) {
    for (const EnumEntry<E>& entry : EnumEntries(E{})) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return {};
}

} // namespace Tovel
