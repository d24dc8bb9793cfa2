#pragma once

#include "engine/core/event.h"

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Tovel::Testing {

// An argument as recorded: a copy, or a reference for types that cannot be copied (a Scene).
template <typename Arg>
using Recorded = std::conditional_t<std::is_copy_constructible_v<std::remove_cvref_t<Arg>>,
                                    std::remove_cvref_t<Arg>,
                                    std::reference_wrapper<std::remove_reference_t<Arg>>>;

// Records every raise of an event while it lives.
template <typename... Args>
class EventRecorder {
public:
    using Call = std::tuple<Recorded<Args>...>;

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

} // namespace Tovel::Testing
