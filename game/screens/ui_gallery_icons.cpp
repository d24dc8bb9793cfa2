// The icons page of the interface gallery: every icon design at the sizes the interface shows
// it (32 and 64 px) over a light and a dark plate, with its silhouette, and its name.

#include "game/screens/ui_gallery_kit.h"
#include "game/ui/icon_designs.h"
#include "game/ui/icon_library.h"

#include <string>

namespace Tovel::UiGallery {

// The slots are children of the page's container and carry no links to the UI manager, so the grid
// can change without touching navigation.
void BuildIconsPage(Kit& kit, GameObject& canvas) {
    const auto designs = UI::IconDesigns();
    GameObject& box =
        kit.SubPage<IconsPanel>(canvas, "IconsPanel",
                                "Icons: " + std::to_string(designs.size()) +
                                    " designs at 32 and 64 px, their silhouettes below");
    constexpr int columns = 7;
    constexpr Vector2 cell{96.0f, 128.0f};
    // Three cells left of zero centres the seven columns: column 0 sits at -288, column 3 at 0 and
    // column 6 at 288. The 3 is half of columns - 1, so it has to change with the column count.
    constexpr float firstX = -cell.x * 3.0f;
    constexpr float firstY = 170.0f;
    constexpr Color light{0.93f, 0.93f, 0.88f, 1.0f};
    constexpr Color dark{0.16f, 0.2f, 0.3f, 1.0f};
    for (std::size_t i = 0; i < designs.size(); ++i) {
        // Cells fill left to right, then down: index 9 is column 2 of row 1, at x -96 and y 42.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const std::string name(designs[i].name);
        GameObject& slot =
            Element(box, name, cell - Vector2{6.0f, 6.0f},
                    {firstX + cell.x * static_cast<float>(column), firstY - cell.y * row})
                .GetGameObject();
        Image(slot, &kit.Sprites().rounded, row % 2 == 0 ? light : dark).SetRaycastTarget(false);
        const auto icon = [&slot](const std::string& shape, Vector2 size, Vector2 at) {
            Engine::UiImage& image =
                Image(Element(slot, shape, size, at).GetGameObject(), nullptr, Color::White());
            image.SetRaycastTarget(false);
            // The shape string is both the child's name and the key of the icon lookup, so the two
            // stay equal.
            UI::ShowIcon(image, shape);
        };
        icon(name, {64.0f, 64.0f}, {-14.0f, 22.0f});
        icon(name, {32.0f, 32.0f}, {26.0f, 38.0f});
        // The silhouette sits 34 units under the small icon, which leaves a gap of 2 between the
        // 32-unit squares.
        icon(name + "_outline", {32.0f, 32.0f}, {26.0f, 4.0f});
        Text(Element(slot, "Name", {cell.x - 8.0f, 24.0f}, {0.0f, -44.0f}).GetGameObject(), name,
             13.0f, row % 2 == 0 ? kInk : Color::White());
    }
}

} // namespace Tovel::UiGallery
