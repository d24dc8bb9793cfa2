/*
 * Writes listener exceptions that Event::Raise catches to the error log.
 */
#include "engine/core/event.h"

namespace Tovel::Engine::Detail {

void LogListenerException(const char* what) {
    Log::Error(std::string("Exception in an event listener: ") + what);
}

} // namespace Tovel::Engine::Detail
