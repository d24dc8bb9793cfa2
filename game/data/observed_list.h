#pragma once

#include "engine/core/event.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tovel {

// Holds the one event that every observed list raises, whatever its element type: the game data
// service listens to it to mark the save dirty on any change.
class ObservedListBase {
public:
    static inline Engine::Event<> OnObservedListUpdated;
};

// A list that raises OnObservedListUpdated after every change. Built empty it owns its elements;
// built from a vector it wraps that vector itself (no copy), which must then outlive the list.
// Reads never raise. Every mutation raises, even one that changes nothing (Remove of an absent
// element, Clear of an empty list). Element access is read-only; writes go through Set so they
// cannot bypass the event. A bad index throws std::out_of_range and leaves the list unchanged.
template <typename T>
class ObservedList : public ObservedListBase {
public:
    ObservedList() : m_list(&m_owned) {}
    explicit ObservedList(std::vector<T>& other) : m_list(&other) {}
    ObservedList(ObservedList&& other) noexcept
        : m_owned(std::move(other.m_owned)),
          m_list(other.m_list == &other.m_owned ? &m_owned : other.m_list) {
        other.m_list = &other.m_owned;
    }
    ObservedList(const ObservedList&) = delete;
    ObservedList& operator=(const ObservedList&) = delete;
    ObservedList& operator=(ObservedList&&) = delete;

    // Replaces the content by a copy of `other`.
    void CopyFromList(const std::vector<T>& other) {
        *m_list = other;
        Changed();
    }

    void Add(T item) {
        m_list->push_back(std::move(item));
        Changed();
    }
    void Clear() {
        m_list->clear();
        Changed();
    }
    bool Contains(const T& item) const {
        return std::find(m_list->begin(), m_list->end(), item) != m_list->end();
    }
    // Copies every element into `array` from `arrayIndex`; false (nothing copied) when it does
    // not fit.
    bool CopyTo(std::span<T> array, std::size_t arrayIndex) const {
        if (arrayIndex > array.size() || array.size() - arrayIndex < m_list->size()) {
            return false;
        }
        std::copy(m_list->begin(), m_list->end(), array.begin() + arrayIndex);
        return true;
    }
    // Removes the first equal element.
    bool Remove(const T& item) {
        const auto it = std::find(m_list->begin(), m_list->end(), item);
        const bool removed = it != m_list->end();
        if (removed) {
            m_list->erase(it);
        }
        Changed();
        return removed;
    }
    std::size_t Count() const { return m_list->size(); }
    bool IsReadOnly() const { return false; }
    // Position of the first equal element, -1 when absent.
    std::ptrdiff_t IndexOf(const T& item) const {
        const auto it = std::find(m_list->begin(), m_list->end(), item);
        return it == m_list->end() ? -1 : it - m_list->begin();
    }
    void Insert(std::size_t index, T item) {
        CheckInsertIndex(index);
        m_list->insert(m_list->begin() + index, std::move(item));
        Changed();
    }
    void RemoveAt(std::size_t index) {
        CheckIndex(index);
        m_list->erase(m_list->begin() + index);
        Changed();
    }
    void AddRange(std::span<const T> items) {
        m_list->insert(m_list->end(), items.begin(), items.end());
        Changed();
    }
    // Removes every element the predicate accepts; returns how many went.
    template <typename Predicate>
    std::size_t RemoveAll(Predicate predicate) {
        const std::size_t removed = std::erase_if(*m_list, predicate);
        Changed();
        return removed;
    }
    void InsertRange(std::size_t index, std::span<const T> items) {
        CheckInsertIndex(index);
        m_list->insert(m_list->begin() + index, items.begin(), items.end());
        Changed();
    }
    void RemoveRange(std::size_t index, std::size_t count) {
        if (index > m_list->size() || m_list->size() - index < count) {
            throw std::out_of_range("ObservedList::RemoveRange: range outside the list");
        }
        m_list->erase(m_list->begin() + index, m_list->begin() + index + count);
        Changed();
    }

    const T& operator[](std::size_t index) const {
        CheckIndex(index);
        return (*m_list)[index];
    }
    void Set(std::size_t index, T item) {
        CheckIndex(index);
        (*m_list)[index] = std::move(item);
        Changed();
    }

    auto begin() const { return m_list->cbegin(); }
    auto end() const { return m_list->cend(); }
    const std::vector<T>& List() const { return *m_list; }

private:
    static void Changed() { OnObservedListUpdated.Raise(); }
    void CheckIndex(std::size_t index) const {
        if (index >= m_list->size()) {
            throw std::out_of_range("ObservedList: index outside the list");
        }
    }
    void CheckInsertIndex(std::size_t index) const {
        if (index > m_list->size()) {
            throw std::out_of_range("ObservedList: insertion index outside the list");
        }
    }

    std::vector<T> m_owned;
    std::vector<T>* m_list;
};

} // namespace Tovel
