#pragma once

#include "engine/core/object.h"

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovel::Engine {

namespace Detail {

// The slot table behind every handle, owned by the live engine. A slot is index plus
// generation; generations come from one process-wide counter, so a handle kept from an earlier
// engine (class-wide state in tests) never matches a slot of a later one and reads null.
class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // Gives the object a slot; returns its index and generation.
    void Add(Object& object, std::uint32_t& index, std::uint32_t& generation);
    void Remove(std::uint32_t index);
    Object* Lookup(std::uint32_t index, std::uint32_t generation) const {
        if (index < m_slots.size() && m_slots[index].generation == generation) {
            return m_slots[index].object;
        }
        return nullptr;
    }
    std::size_t LiveCount() const { return m_slots.size() - m_free.size(); }

    static const ObjectTable* Current() { return s_current; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;

    static inline ObjectTable* s_current = nullptr;
    static inline std::uint32_t s_lastGeneration = 0;
};

} // namespace Detail

// Generation-checked weak reference to a scene object or a component. Reads null once the
// target is destroyed (at the end of the frame in which Destroy was asked for), and from then
// on for ever, even when its slot is reused. This is how anything refers across objects and
// across frames.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target != nullptr) {
            const Object& object = *target;
            m_index = object.m_handleIndex;
            m_generation = object.m_handleGeneration;
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <typename U>
    requires(std::derived_from<U, T> && !std::same_as<U, T>) Handle(const Handle<U>& other)
        : m_index(other.m_index), m_generation(other.m_generation) {}

    T* Get() const {
        const Detail::ObjectTable* table = Detail::ObjectTable::Current();
        if (table == nullptr || m_generation == 0) {
            return nullptr;
        }
        return static_cast<T*>(table->Lookup(m_index, m_generation));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        assert(target != nullptr);
        return target;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { *this = Handle(); }

    // Same target slot (two stale handles to different objects differ).
    bool operator==(const Handle&) const = default;
    auto operator<=>(const Handle&) const = default;
    friend bool operator==(const Handle& handle, const T* target) {
        return handle == Handle(const_cast<T*>(target));
    }

private:
    template <typename>
    friend class Handle;

    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

} // namespace Tovel::Engine
