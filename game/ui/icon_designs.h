#pragma once

#include "engine/math/color.h"
#include "engine/render/icon_painter.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Tovel::UI {

// The game's icons, each a few signed-distance parts in a consistent style: a dark outline, a
// body shaded away from the light at the top left, a highlight along its lit edge.
struct IconDesign {
    std::string_view name;
    // The body's colour when content does not choose one.
    Engine::Color32 mainColor;
    std::vector<Engine::IconPainter::Part> (*parts)(Engine::Color32 main);
};

// Every design, in a fixed order.
std::span<const IconDesign> IconDesigns();
// Null for a name no design has.
const IconDesign* FindIconDesign(std::string_view name);
// The plain disc drawn for a name no design has.
std::vector<Engine::IconPainter::Part> FallbackIconParts();
// The outline colour that goes with a body colour.
Engine::Color32 IconOutlineColor(Engine::Color32 main);

} // namespace Tovel::UI
