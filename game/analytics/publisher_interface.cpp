/*
 * Marks the activation as reported before raising onInitialised, so its listeners already see it.
 */
#include "game/analytics/publisher_interface.h"

namespace Tovel {

void SorvikPublisherInterface::Initialize() {
    m_activationReported = true;
    onInitialised.Raise();
}

} // namespace Tovel
