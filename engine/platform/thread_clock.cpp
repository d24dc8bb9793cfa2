/*
 * Reads the CPU clock of the calling thread and folds seconds and nanoseconds into milliseconds.
 */
#include "engine/platform/thread_clock.h"

#include <ctime>

namespace Tovel::Engine {

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

} // namespace Tovel::Engine
