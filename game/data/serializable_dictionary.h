#pragma once

#include "engine/math/vector.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tovel {

// The names the save file's error messages use for stored types. They read like the type names a
// C# tool would print (String, UInt64, ...), so a message from a player's log reads the same
// whichever build wrote it. Records name themselves through a static `typeName`.
template <typename T>
constexpr std::string_view SerializedTypeName() {
    if constexpr (std::is_same_v<T, std::string>) {
        return "String";
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        return "UInt64";
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return "UInt32";
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return "Int32";
    } else if constexpr (std::is_same_v<T, float>) {
        return "Single";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "Boolean";
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        return "Vector3";
    } else {
        return T::typeName;
    }
}

// Hashing and equality of dictionary keys. Positions are compared exactly, except that 0 and -0
// are one key and a NaN equals a NaN, so that a key always finds itself.
template <typename K>
struct SerializableKeyTraits {
    static std::size_t Hash(const K& key) { return std::hash<K>{}(key); }
    static bool Equal(const K& a, const K& b) { return a == b; }
};

template <>
struct SerializableKeyTraits<Engine::Vector3> {
    static std::uint32_t Bits(float v) {
        if (std::isnan(v)) {
            return 0x7fc00000u;
        }
        return std::bit_cast<std::uint32_t>(v + 0.0f); // -0 + 0 is +0
    }
    static bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    static std::size_t Hash(const Engine::Vector3& v) {
        std::uint64_t h = Bits(v.x);
        h = h * 0x9E3779B97F4A7C15ull ^ Bits(v.y);
        h = h * 0x9E3779B97F4A7C15ull ^ Bits(v.z);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
    static bool Equal(const Engine::Vector3& a, const Engine::Vector3& b) {
        return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
    }
};

// A dictionary whose enumeration order is the insertion order, stored as two parallel lists
// `keys` and `values`. Between serialisations the dictionary is the truth; the lists are only the
// stored form: OnBeforeSerialize() fills them, OnAfterDeserialize() rebuilds the dictionary from
// them. Failures are results, never exceptions.
template <typename K, typename V>
class SerializableDictionary {
public:
    using KeyType = K;
    using ValueType = V;
    using Entry = std::pair<K, V>;

    std::vector<K> keys;
    std::vector<V> values;

    SerializableDictionary() = default;

    std::size_t Count() const { return m_entries.size(); }
    bool ContainsKey(const K& key) const { return m_index.contains(key); }

    V* Find(const K& key) {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    const V* Find(const K& key) const {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }

    // Adds the entry unless the key is present; false when it was.
    bool Add(K key, V value) {
        const bool added = m_index.try_emplace(key, m_entries.size()).second;
        if (added) {
            m_entries.emplace_back(std::move(key), std::move(value));
        }
        return added;
    }
    // Adds the entry or replaces the value of an existing key (which keeps its place).
    void Set(K key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            Add(std::move(key), std::move(value));
        }
    }
    // The value of the key, added with a default value when absent.
    V& GetOrAdd(const K& key) {
        if (V* existing = Find(key)) {
            return *existing;
        }
        Add(key, V{});
        return m_entries.back().second;
    }
    bool Remove(const K& key) {
        const auto it = m_index.find(key);
        if (it == m_index.end()) {
            return false;
        }
        const std::size_t removed = it->second;
        m_index.erase(it);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(removed));
        for (std::size_t i = removed; i < m_entries.size(); ++i) {
            m_index[m_entries[i].first] = i;
        }
        return true;
    }
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    // Replaces the stored lists by the entries in enumeration order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(m_entries.size());
        values.reserve(m_entries.size());
        for (const auto& [key, value] : m_entries) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // Rebuilds the dictionary from the stored lists, pairing them in list order. Returns the
    // error message when the lists differ in length or a key repeats; the dictionary is then
    // left empty.
    std::optional<std::string> OnAfterDeserialize() {
        Clear();
        if (keys.size() != values.size()) {
            return std::string(m_typeName) + ": " + std::to_string(keys.size()) + " keys and " +
                   std::to_string(values.size()) +
                   " values after deserialization. Something may not be serializable. (" +
                   std::string(SerializedTypeName<K>()) + ", " +
                   std::string(SerializedTypeName<V>()) + ")";
        }
        m_entries.reserve(keys.size());
        m_index.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (!Add(keys[i], values[i])) {
                Clear();
                return std::string(m_typeName) + ": key " + std::to_string(i) +
                       " repeats an earlier key after deserialization. (" +
                       std::string(SerializedTypeName<K>()) + ", " +
                       std::string(SerializedTypeName<V>()) + ")";
            }
        }
        return std::nullopt;
    }

    std::string_view TypeName() const { return m_typeName; }

    // Same entries in the same order; the stored lists are not compared.
    friend bool operator==(const SerializableDictionary& a, const SerializableDictionary& b) {
        if (a.m_entries.size() != b.m_entries.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.m_entries.size(); ++i) {
            if (!SerializableKeyTraits<K>::Equal(a.m_entries[i].first, b.m_entries[i].first) ||
                !(a.m_entries[i].second == b.m_entries[i].second)) {
                return false;
            }
        }
        return true;
    }

protected:
    // The dictionary records of the save file name themselves, for the error messages.
    explicit SerializableDictionary(std::string_view typeName) : m_typeName(typeName) {}

private:
    struct KeyHash {
        std::size_t operator()(const K& key) const { return SerializableKeyTraits<K>::Hash(key); }
    };
    struct KeyEqual {
        bool operator()(const K& a, const K& b) const {
            return SerializableKeyTraits<K>::Equal(a, b);
        }
    };

    std::string_view m_typeName = "SerializableDictionary";
    std::vector<Entry> m_entries;
    std::unordered_map<K, std::size_t, KeyHash, KeyEqual> m_index;
};

} // namespace Tovel
