#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/math/easing.h"
#include "engine/render/renderer_component.h"
#include "engine/render/shader_material.h"
#include "engine/tween/tween.h"

#include <string_view>

namespace Tovel::UI {

// Sets the sprite shader's effect values of the renderer next to it through its per-renderer
// property block, so one shared material serves sprites of many looks. Each value is written
// only when the renderer's material declares it.
class TovelSpriteRenderer : public Engine::Component {
public:
    static constexpr std::string_view HueShiftProperty = "_HueShift";
    static constexpr std::string_view SaturationProperty = "_Saturation";
    static constexpr std::string_view ValueProperty = "_Value";
    static constexpr std::string_view GrayscaleProperty = "_GrayscaleAmount";
    static constexpr std::string_view TintProperty = "_Tint";
    static constexpr std::string_view HueDestinationProperty = "_HueDestination";
    static constexpr std::string_view HueBlendProperty = "_HueBlend";

    Engine::Color color = Engine::Color::White();
    float hueShift = 0.0f;
    float saturation = 1.0f;
    float value = 1.0f;
    float grayscale = 0.0f;

    // The renderer written; the one on the same object when none is set.
    Engine::RendererComponent* GetRenderer();
    void SetRenderer(Engine::RendererComponent* target) { m_renderer = target; }

    void UpdatePropertyBlock(float hue, float sat, float val, float g_amount, Engine::Color tint);
    void SetHSV(float hue, float sat, float val);
    void SetHueShift(float hue);
    void SetSaturation(float sat);
    void SetValue(float val);
    void SetGrayScale(float amount);
    // Blends the hue towards `to` over `duration`: the shader mixes the current and the
    // destination hue by "_HueBlend". A blend already running is dropped and this one starts
    // from 0; at the end the hue shift is `to`.
    void BlendHue(float to, float duration, Engine::Ease ease);

    void Awake() override;
    void OnDestroy() override;

private:
    // Reads the renderer's block, lets `write` change it and gives it back.
    template <typename Write>
    void WriteBlock(Write&& write);
    void SetIfDeclared(std::string_view name, float number);

    Engine::Handle<Engine::RendererComponent> m_renderer;
    Engine::Tween m_blendTween;
    Engine::MaterialPropertyBlock m_propertyBlock;
};

} // namespace Tovel::UI
