#pragma once

#include "engine/core/template.h"
#include "game/data/plant_visual_description.h"

#include <string_view>

namespace Tovel::Prefabs {

// The look of a plant: a PlantVisual with its growing model and the blossoms shown at bloom.
// The description must outlive the template (the registry owns it for the run).
Engine::Template PlantVisualTemplate(const PlantVisualDescription& description);

// Whether a model of that name exists; another name grows as the first model.
bool IsPlantModel(std::string_view name);

} // namespace Tovel::Prefabs
