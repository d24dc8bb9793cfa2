#include "game/app/rating_prompt.h"

#include "engine/core/log.h"

namespace Tovel {

void LoggedRatingPrompt::Show() {
    ++m_shown;
    Engine::Log::Info("Rating prompt requested");
}

} // namespace Tovel
