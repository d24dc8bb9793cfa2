/*
 * Writes effect values into a renderer's property block. The single-value setters and SetHSV store
 * what they are given in the fields and write it through WriteBlock, while UpdatePropertyBlock
 * writes its arguments without storing them. BlendHue runs a tween that writes by the same path,
 * and Awake pushes the authored fields once. A field edited directly has no effect until a call
 * writes it.
 */
#include "game/ui/tovel_sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"

namespace Tovel::UI {

Engine::RendererComponent* TovelSpriteRenderer::GetRenderer() {
    // The lookup is repeated whenever the handle is empty, so a renderer that is gone gives way to
    // the one on this object.
    if (m_renderer.Get() == nullptr) {
        m_renderer = GetComponent<Engine::RendererComponent>();
    }
    return m_renderer.Get();
}

template <typename Write>
void TovelSpriteRenderer::WriteBlock(Write&& write) {
    Engine::RendererComponent* target = GetRenderer();
    if (target == nullptr) {
        return;
    }
    // Starting from the renderer's current block means that handing it back keeps the values this
    // write doesn't touch.
    target->GetPropertyBlock(m_propertyBlock);
    write();
    target->SetPropertyBlock(m_propertyBlock);
}

// Call it only from inside WriteBlock, which has checked that there is a renderer and loaded its
// block; neither is checked here.
void TovelSpriteRenderer::SetIfDeclared(std::string_view name, float number) {
    const Engine::ShaderMaterial* material = GetRenderer()->GetSharedMaterial();
    if (material != nullptr && material->HasProperty(name)) {
        m_propertyBlock.SetFloat(name, number);
    }
}

void TovelSpriteRenderer::UpdatePropertyBlock(float hue, float sat, float val, float g_amount,
                                              Engine::Color tint) {
    WriteBlock([&] {
        SetIfDeclared(HueShiftProperty, hue);
        SetIfDeclared(SaturationProperty, sat);
        SetIfDeclared(ValueProperty, val);
        SetIfDeclared(GrayscaleProperty, g_amount);
        const Engine::ShaderMaterial* material = GetRenderer()->GetSharedMaterial();
        if (material != nullptr && material->HasProperty(TintProperty)) {
            m_propertyBlock.SetColor(TintProperty, tint);
        }
    });
}

void TovelSpriteRenderer::SetHSV(float hue, float sat, float val) {
    hueShift = hue;
    saturation = sat;
    value = val;
    WriteBlock([&] {
        SetIfDeclared(HueShiftProperty, hue);
        SetIfDeclared(SaturationProperty, sat);
        SetIfDeclared(ValueProperty, val);
    });
}

void TovelSpriteRenderer::SetHueShift(float hue) {
    hueShift = hue;
    WriteBlock([&] { SetIfDeclared(HueShiftProperty, hue); });
}

void TovelSpriteRenderer::SetSaturation(float sat) {
    saturation = sat;
    WriteBlock([&] { SetIfDeclared(SaturationProperty, sat); });
}

void TovelSpriteRenderer::SetValue(float val) {
    value = val;
    WriteBlock([&] { SetIfDeclared(ValueProperty, val); });
}

void TovelSpriteRenderer::SetGrayScale(float amount) {
    grayscale = amount;
    WriteBlock([&] { SetIfDeclared(GrayscaleProperty, amount); });
}

void TovelSpriteRenderer::BlendHue(float to, float duration, Engine::Ease ease) {
    // Without this, an earlier blend would go on writing the same blend property as the new one.
    m_blendTween.Kill();
    WriteBlock([&] { m_propertyBlock.SetFloat(HueDestinationProperty, to); });
    m_blendTween =
        Engine::TweenSystem::Of(GetEngine())
            .FromTo<float>(
                [this](float blend) {
                    WriteBlock([&] { m_propertyBlock.SetFloat(HueBlendProperty, blend); });
                },
                0.0f, 1.0f, duration)
            .Easing(ease)
            .BindTo(*this)
            .OnComplete([this, to] {
                // Until now hueShift held the old hue. Going from 0.1 to 0.6, blend 1 shows 0.6,
                // and shift 0.6 with blend 0 shows the same, so the reset causes no jump.
                hueShift = to;
                WriteBlock([&] {
                    m_propertyBlock.SetFloat(HueShiftProperty, to);
                    m_propertyBlock.SetFloat(HueBlendProperty, 0.0f);
                });
            });
}

void TovelSpriteRenderer::Awake() {
    UpdatePropertyBlock(hueShift, saturation, value, grayscale, color);
}

void TovelSpriteRenderer::OnDestroy() {
    // The tween's callbacks capture this object, so they must not outlive it.
    m_blendTween.Kill();
}

} // namespace Tovel::UI
