#pragma once

#include "engine/core/log.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovel::Engine {

namespace Detail {

// What a connection needs to reach its event without knowing the argument types. The event owns
// it through a shared_ptr so a connection that outlives its event (or the reverse) stays safe.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Has(std::uint64_t id) const = 0;
};

void LogListenerException(const char* what);

} // namespace Detail

// A subscription. Disconnects when destroyed, so undoing a subscription at destroy cannot be
// forgotten. Move-only; Release() keeps the listener for the life of the event.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<Detail::EventCore> core, std::uint64_t id)
        : m_core(std::move(core)), m_id(id) {}
    Connection(Connection&& other) noexcept
        : m_core(std::move(other.m_core)), m_id(std::exchange(other.m_id, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            m_core = std::move(other.m_core);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto core = m_core.lock()) {
            core->Remove(m_id);
        }
        m_core.reset();
        m_id = 0;
    }
    bool Connected() const {
        auto core = m_core.lock();
        return core && core->Has(m_id);
    }
    // Leaves the listener subscribed for as long as the event lives.
    void Release() {
        m_core.reset();
        m_id = 0;
    }

private:
    std::weak_ptr<Detail::EventCore> m_core;
    std::uint64_t m_id = 0;
};

// Keeps several connections and drops them together.
class ConnectionList {
public:
    void Add(Connection connection) { m_connections.push_back(std::move(connection)); }
    ConnectionList& operator+=(Connection connection) {
        Add(std::move(connection));
        return *this;
    }
    void Clear() { m_connections.clear(); }
    std::size_t Size() const { return m_connections.size(); }

private:
    std::vector<Connection> m_connections;
};

// Multicast event. Raise() calls the listeners connected when it starts (a snapshot): a listener
// added during a raise is first called by the next raise, one removed during a raise is not
// called after its removal. An exception thrown by a listener is logged and the others still run.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Connect(Handler handler) {
        const std::uint64_t id = ++m_core->nextId;
        m_core->slots.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return Connection(m_core, id);
    }

    void Raise(Args... args) const {
        if (m_core->slots.empty()) {
            return;
        }
        // Keep the core alive even if a listener destroys the object that owns this event.
        std::shared_ptr<Core> core = m_core;
        const std::vector<Slot> snapshot = core->slots;
        for (const Slot& slot : snapshot) {
            if (!core->Has(slot.id)) {
                continue;
            }
            try {
                (*slot.handler)(args...);
            } catch (const std::exception& e) {
                Detail::LogListenerException(e.what());
            } catch (...) {
                Detail::LogListenerException("unknown exception");
            }
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t ListenerCount() const { return m_core->slots.size(); }
    bool HasListeners() const { return !m_core->slots.empty(); }
    // Drops every listener; their connections read as disconnected.
    void Clear() { m_core->slots.clear(); }

private:
    struct Slot {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct Core final : Detail::EventCore {
        std::vector<Slot> slots;
        std::uint64_t nextId = 0;
        void Remove(std::uint64_t id) override {
            std::erase_if(slots, [id](const Slot& s) { return s.id == id; });
        }
        bool Has(std::uint64_t id) const override {
            for (const Slot& s : slots) {
                if (s.id == id) {
                    return true;
                }
            }
            return false;
        }
    };

    std::shared_ptr<Core> m_core;
};

} // namespace Tovel::Engine
