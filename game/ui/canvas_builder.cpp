#include "game/ui/canvas_builder.h"

#include <utility>

namespace Tovel::UI {

Engine::GameObject& MakeOverlayCanvas(Engine::GameObject& root, int sortingOrder) {
    root.AddComponent<Engine::RectTransform>();
    root.AddComponent<Engine::Canvas>().SetSortingOrder(sortingOrder);
    root.AddComponent<Engine::CanvasGroup>();
    return root;
}

Engine::GameObject& CreateStretchedElement(Engine::GameObject& parent, std::string name) {
    Engine::GameObject& element = parent.CreateChild(std::move(name));
    auto& rect = element.AddComponent<Engine::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return element;
}

Engine::GameObject& CreateCentredElement(Engine::GameObject& parent, std::string name,
                                         Engine::Vector2 size) {
    Engine::GameObject& element = parent.CreateChild(std::move(name));
    element.AddComponent<Engine::RectTransform>().SetSizeDelta(size);
    return element;
}

Engine::UiImage& AddColorImage(Engine::GameObject& element, Engine::Color color) {
    auto& image = element.AddComponent<Engine::UiImage>();
    image.SetColor(color);
    return image;
}

} // namespace Tovel::UI
