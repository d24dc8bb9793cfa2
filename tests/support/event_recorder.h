#pragma once

#include "engine/core/event.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Tovel::Test {

// Records every raise of an event (the arguments, copied) while it lives.
template <typename... Args>
class EventRecorder {
public:
    using Call = std::tuple<std::remove_cvref_t<Args>...>;

    explicit EventRecorder(Engine::Event<Args...>& event)
        : m_connection(event.Connect([this](Args... args) { m_calls.emplace_back(args...); })) {}

    const std::vector<Call>& Calls() const { return m_calls; }
    std::size_t Count() const { return m_calls.size(); }
    const Call& Last() const { return m_calls.back(); }
    void Clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
    Engine::Connection m_connection;
};

} // namespace Tovel::Test
