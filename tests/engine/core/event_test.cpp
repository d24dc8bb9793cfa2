/*
 * Checks how an Event calls its listeners and how a Connection controls their lifetime. Connect
 * returns a Connection that keeps the listener attached until it is disconnected or destroyed, so
 * each test holds it in a variable. Several tests change the listeners while Raise is running.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Tovel::Engine {
namespace {

TEST(Event, RaiseCallsListenersInOrderAndConnectionDisconnectsOnDestroy) {
    Event<int> event;
    std::vector<int> calls;
    Connection a = event.Connect([&](int v) { calls.push_back(v); });
    {
        Connection b = event.Connect([&](int v) { calls.push_back(v * 10); });
        event.Raise(1);
    }
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
    EXPECT_TRUE(a.Connected());
}

TEST(Event, RaiseWorksOnSnapshotOfListeners) {
    Event<> event;
    int added = 0;
    int second = 0;
    Connection late;
    Connection victim;
    Connection first = event.Connect([&] {
        // The guard makes the first raise add a single listener; the second finds it connected and
        // leaves it.
        if (!late.Connected()) {
            late = event.Connect([&] { ++added; });
        }
        // The victim comes later in the same raise, so Raise has to check that a listener is still
        // connected before calling it.
        victim.Disconnect();
    });
    victim = event.Connect([&] { ++second; });
    event.Raise();
    EXPECT_EQ(added, 0) << "a listener added during a raise waits for the next raise";
    EXPECT_EQ(second, 0) << "a listener removed during a raise is not called after removal";
    event.Raise();
    EXPECT_EQ(added, 1);
}

TEST(Event, ThrowingListenerIsLoggedAndOthersStillRun) {
    LogCapture log;
    Event<> event;
    int calls = 0;
    Connection bad = event.Connect([] { throw std::runtime_error("boom"); });
    Connection good = event.Connect([&] { ++calls; });
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
}

TEST(Event, ConnectionOutlivingEventIsSafe) {
    Connection c;
    {
        Event<> event;
        c = event.Connect([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    // Disconnecting after the event is gone must do nothing; reaching the end without a crash is
    // the check.
    c.Disconnect();
}

TEST(Event, ListenerMayDisconnectItself) {
    Event<> event;
    int calls = 0;
    // Declared before it is assigned so that the listener can capture it.
    Connection self;
    self = event.Connect([&] {
        ++calls;
        self.Disconnect();
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

} // namespace
} // namespace Tovel::Engine
