#pragma once

#include "engine/core/event.h"

#include <concepts>
#include <functional>
#include <utility>

namespace Tovel {

// A value that tells its listeners when it changes. Setting an equal value (by T's ==) calls no
// one. Listeners are identified by the Connection that AddListener returns: dropping or passing
// it to RemoveListener removes that listener.
template <std::equality_comparable T>
class ListenableProperty {
public:
    using Callback = std::function<void(const T&)>;

    ListenableProperty() = default;
    // `callback`, when given, listens for as long as the property lives (or RemoveAllListeners).
    explicit ListenableProperty(T value, Callback callback = {}) : m_value(std::move(value)) {
        if (callback) {
            m_onChanged.Connect(std::move(callback)).Release();
        }
    }
    ListenableProperty(const ListenableProperty&) = delete;
    ListenableProperty& operator=(const ListenableProperty&) = delete;

    const T& Value() const { return m_value; }
    void SetValue(T value) {
        if (m_value == value) {
            return;
        }
        m_value = std::move(value);
        // Listeners get their own copy, so one that sets the value again cannot change what
        // the others are told.
        const T changed = m_value;
        m_onChanged.Raise(changed);
    }
    operator const T&() const { return m_value; }

    [[nodiscard]] Engine::Connection AddListener(Callback callback) {
        return m_onChanged.Connect(std::move(callback));
    }
    void RemoveListener(Engine::Connection& listener) { listener.Disconnect(); }
    void RemoveAllListeners() { m_onChanged.Clear(); }

private:
    Engine::Event<const T&> m_onChanged;
    T m_value{};
};

} // namespace Tovel
