/*
 * Builds interface trees in code: a root object is made into a canvas and scaled to the screen,
 * then child elements are created under it and given labels or images. Each helper adds the
 * components it needs and returns a reference to what it made, so calls can be chained from parent
 * to child. AddLabel passes its finished label through ReadableOnAnyGround.
 */
#include "game/ui/canvas_builder.h"

#include "engine/render/render_system.h"
#include "engine/render/sprite_factory.h"

#include <utility>

namespace Tovel::UI {

Engine::GameObject& MakeOverlayCanvas(Engine::GameObject& root, int sortingOrder) {
    root.AddComponent<Engine::RectTransform>();
    root.AddComponent<Engine::Canvas>().SetSortingOrder(sortingOrder);
    root.AddComponent<Engine::CanvasGroup>();
    return root;
}

Engine::CanvasScale& AddScreenShapeScale(Engine::GameObject& root, float scale) {
    Engine::CanvasScale& scaler = root.AddComponent<Engine::CanvasScale>();
    Engine::CanvasScale::Settings settings;
    settings.mode = Engine::CanvasScale::ScaleMode::ScaleWithScreenSize;
    // A larger scale shrinks the reference, so each unit covers more pixels: scale 2 gives 360 x
    // 640, and a 720 x 1280 screen then draws 2 pixels a unit.
    settings.referenceResolution = Engine::Vector2{720.0f, 1280.0f} / scale;
    settings.matchWidthOrHeight = 0.5f;
    scaler.SetSettings(settings);
    return scaler;
}

Engine::GameObject& CreateStretchedElement(Engine::GameObject& parent, std::string name) {
    Engine::GameObject& element = parent.CreateChild(std::move(name));
    auto& rect = element.AddComponent<Engine::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // means an exact fill.
    rect.SetSizeDelta({0.0f, 0.0f});
    // A new element reads its place from its transform, which starts on the parent's pivot; the
    // element must sit on its anchors whatever that pivot.
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return element;
}

Engine::GameObject& CreateCentredElement(Engine::GameObject& parent, std::string name,
                                         Engine::Vector2 size) {
    Engine::GameObject& element = parent.CreateChild(std::move(name));
    // Anchors and pivot keep the component's defaults, and the centring rests on them.
    element.AddComponent<Engine::RectTransform>().SetSizeDelta(size);
    return element;
}

Engine::RectTransform& CreateAnchoredElement(Engine::GameObject& parent, std::string name,
                                             Engine::Vector2 anchor, Engine::Vector2 position,
                                             Engine::Vector2 size) {
    auto& rect = parent.CreateChild(std::move(name)).AddComponent<Engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    // With the pivot on the anchor, the position runs from corner to corner: anchor (0, 1) with
    // position (10, -10) leaves a gap of 10 at the left and the top.
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::Label& AddLabel(Engine::GameObject& element, std::string text, float size,
                        Engine::Color color, Engine::TextAnchor alignment) {
    auto& label = element.AddComponent<Engine::Label>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    // Comes last because it reads the colour and font size set above.
    ReadableOnAnyGround(label);
    return label;
}

void ReadableOnAnyGround(Engine::Label& label) {
    const Engine::Color c = label.GetColor();
    // Weighted brightness, alpha ignored: white gives 1.0 and gets a rim, pure red gives 0.3 and
    // gets none.
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    if (luma > 0.55f) {
        label.SetOutline({0.06f, 0.08f, 0.14f, 0.9f}, label.GetFontSize() * 0.08f);
    }
}

Engine::UiImage& AddColorImage(Engine::GameObject& element, Engine::Color color) {
    auto& image = element.AddComponent<Engine::UiImage>();
    image.SetColor(color);
    return image;
}

Engine::Sprite RegisterRoundSprite(Engine::Engine& engine) {
    Engine::RenderAssets& assets = Engine::RenderSystem::Of(engine).Assets();
    Engine::SpriteFactory::SpriteImage circle = Engine::SpriteFactory::Circle(64);
    // The move takes circle.image alone, so circle.border is still valid whichever argument is
    // evaluated first.
    return Engine::Sprite::From(assets,
                                assets.RegisterSprite(std::move(circle.image), circle.border));
}

} // namespace Tovel::UI
