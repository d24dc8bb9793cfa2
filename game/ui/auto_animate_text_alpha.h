#pragma once

#include "engine/canvas/label.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"

#include <vector>

namespace Tovel::UI {

// Each frame the text's alpha is the blend from alphas[0] to alphas[1] by the curve at (game
// time since start x speed); its colour stays the one it had at start. Needs two alphas.
class AutoAnimateTextAlpha final : public Engine::Component {
public:
    Engine::AnimationCurve curve;
    float speed = 1.0f;
    Engine::Handle<Engine::Label> text;
    std::vector<float> alphas;
    Engine::Color currentColor = Engine::Color::White();

    void Start() override;
    void Update() override;

private:
    double m_startTime = 0.0;
};

} // namespace Tovel::UI
