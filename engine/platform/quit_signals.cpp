#include "engine/platform/quit_signals.h"

#include <csignal>
#include <initializer_list>
#include <signal.h>

namespace Tovel::Engine {

namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void NoteQuitSignal(int signalNumber) {
    g_quitSignal = signalNumber;
}

} // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on; the handler gives way to the default after one signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signalNumber, &action, nullptr);
    }
}

int ReceivedQuitSignal() {
    return g_quitSignal;
}

void ResetQuitSignal() {
    g_quitSignal = 0;
}

} // namespace Tovel::Engine
