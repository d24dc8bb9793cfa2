/*
 * Hands out numbered slots to objects and takes them back for reuse, last freed first. Add draws a
 * fresh generation for each object, so a reused index does not revive an old handle.
 */
#include "engine/core/handle.h"

#include <cassert>

namespace Tovel::Engine::Detail {

ObjectTable::ObjectTable() {
    assert(s_current == nullptr && "only one engine may live at a time");
    s_current = this;
}

ObjectTable::~ObjectTable() {
    if (s_current == this) {
        s_current = nullptr;
    }
}

void ObjectTable::Add(Object& object, std::uint32_t& index, std::uint32_t& generation) {
    // Zero marks the null handle; after four billion objects the counter wraps past it.
    if (++s_lastGeneration == 0) {
        ++s_lastGeneration;
    }
    if (m_free.empty()) {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back({});
    } else {
        index = m_free.back();
        m_free.pop_back();
    }
    generation = s_lastGeneration;
    m_slots[index] = {&object, generation};
}

void ObjectTable::Remove(std::uint32_t index) {
    assert(index < m_slots.size() && m_slots[index].object != nullptr);
    // Resetting the generation to zero too makes old handles stop matching now, not just when the
    // slot is reused.
    m_slots[index] = {};
    m_free.push_back(index);
}

} // namespace Tovel::Engine::Detail
