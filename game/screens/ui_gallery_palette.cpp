// The palette page of the interface gallery: every named colour, in declared order, down the
// columns.

#include "game/screens/ui_gallery_kit.h"
#include "game/ui/extended_color.h"

#include <string>

namespace Tovel::UiGallery {

void BuildPalettePage(Kit& kit, GameObject& canvas) {
    const auto colours = UI::ExtendedColor::All();
    GameObject& box = kit.SubPage<PalettePanel>(canvas, "PalettePanel",
                                                "Named palette: " + std::to_string(colours.size()) +
                                                    " colours in declared order");
    constexpr int rows = 21;
    constexpr Vector2 cell{172.0f, 26.0f};
    // Three cells left of zero makes a grid of seven columns symmetrical, from -516 to 516. That
    // holds 147 colours; further ones would continue in new columns to the right.
    constexpr float firstX = -cell.x * 3.0f;
    constexpr float firstY = 240.0f;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Division gives the column and the remainder the row, the reverse of a grid filled by
        // rows. Index 50 lands in column 2, row 8, at x -172 and y 32.
        const int column = static_cast<int>(i) / rows;
        const int row = static_cast<int>(i) % rows;
        const UI::ExtendedColor::Named& named = colours[i];
        GameObject& swatch =
            Element(box, std::string(named.name), cell - Vector2{6.0f, 4.0f},
                    {firstX + cell.x * static_cast<float>(column), firstY - cell.y * row})
                .GetGameObject();
        Image(swatch, &kit.Sprites().rounded, named.color).SetRaycastTarget(false);
        // The ink is chosen for each swatch, so names stay readable on pale and deep colours
        // alike.
        Text(swatch, std::string(named.name), 14.0f, InkFor(named.color));
    }
}

} // namespace Tovel::UiGallery
