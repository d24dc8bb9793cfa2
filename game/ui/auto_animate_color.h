#pragma once

#include "engine/canvas/graphic.h"
#include "engine/canvas/label.h"
#include "engine/canvas/raw_image.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"

#include <vector>

namespace Tovel::UI {

// Each frame the graphic's colour is the blend from colors[0] to colors[1] by the curve at
// (game time since start x speed), the blend clamped to 0..1. Needs two colours; with fewer
// it leaves the graphic alone.
class AAutoAnimateColor : public Engine::Component {
public:
    Engine::AnimationCurve curve;
    float speed = 1.0f;
    std::vector<Engine::Color> colors;

    // The graphic takes colors[index] at once (nothing for an index out of range).
    void SetValue(int index);

    void Start() override;
    void Update() override;

protected:
    virtual Engine::Graphic* Target() const = 0;

private:
    double m_startTime = 0.0;
};

class AutoAnimateColor final : public AAutoAnimateColor {
public:
    Engine::Handle<Engine::UiImage> img;

protected:
    Engine::Graphic* Target() const override { return img.Get(); }
};

class AutoAnimateRawImgColor final : public AAutoAnimateColor {
public:
    Engine::Handle<Engine::RawImage> img;

protected:
    Engine::Graphic* Target() const override { return img.Get(); }
};

class AutoAnimateTextColor final : public AAutoAnimateColor {
public:
    Engine::Handle<Engine::Label> text;

protected:
    Engine::Graphic* Target() const override { return text.Get(); }
};

} // namespace Tovel::UI
