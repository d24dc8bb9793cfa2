#include "engine/platform/quit_signals.h"

#include <csignal>
#include <gtest/gtest.h>
#include <signal.h>

namespace Tovel::Engine {
namespace {

// A termination signal is only noted, for the frame loop to read; a second one of the same kind
// is no longer caught, so it ends a stuck process.
TEST(QuitSignals, ASignalIsNotedAndTheNextOneOfItsKindEndsTheProcess) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        ResetQuitSignal();
        InstallQuitSignalHandlers();
        EXPECT_EQ(ReceivedQuitSignal(), 0);
        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_EQ(ReceivedQuitSignal(), signalNumber);
        struct sigaction now {};
        ASSERT_EQ(sigaction(signalNumber, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
    ResetQuitSignal();
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(signalNumber, SIG_DFL);
    }
}

} // namespace
} // namespace Tovel::Engine
