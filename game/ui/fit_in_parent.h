#pragma once

#include "engine/core/component.h"

namespace Tovel::UI {

// Shrinks its element evenly while its parent is smaller than it (less a margin on each side),
// so a page laid out for a tall phone still fits a wide window; it never grows the element.
class FitInParent final : public Engine::Component {
public:
    float m_margin = 16.0f;

    void LateUpdate() override;
};

} // namespace Tovel::UI
