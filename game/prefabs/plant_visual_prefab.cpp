#include "game/prefabs/plant_visual_prefab.h"

#include "engine/core/game_object.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/world/plant.h"

#include <array>
#include <string_view>

namespace Tovel::Prefabs {

namespace {

// How tall a model grows and how many blossoms it carries, by model name.
struct PlantModel {
    std::string_view name;
    float height;
    int blossoms;
    float blossomSize;
};

constexpr std::array<PlantModel, 9> kModels{{
    {"daisy", 0.7f, 1, 0.25f},
    {"tulip", 0.8f, 1, 0.28f},
    {"sunflower", 1.3f, 1, 0.4f},
    {"tomato_plant", 1.0f, 3, 0.16f},
    {"corn_stalk", 1.5f, 2, 0.2f},
    {"pumpkin_vine", 0.6f, 1, 0.45f},
    {"bush", 0.9f, 4, 0.14f},
    {"hedge", 0.8f, 3, 0.12f},
    {"apple_tree", 2.2f, 5, 0.16f},
}};

constexpr float SproutHeight = 3.0f;

const PlantModel& ModelOf(std::string_view name) {
    for (const PlantModel& model : kModels) {
        if (model.name == name) {
            return model;
        }
    }
    // An unknown model still grows: as a small flower.
    return kModels[0];
}

} // namespace

Engine::Template PlantVisualTemplate(const PlantVisualDescription& description) {
    return Engine::Template(description.name, [&description](Engine::GameObject& root) {
        const PlantModel& model = ModelOf(description.model);
        PlantVisual& visual = root.AddComponent<PlantVisual>();
        visual.m_plantVisualCategory = description.category;

        Engine::GameObject& growth = root.CreateChild("Growth");
        visual.m_growthSkinnedMeshRenderer = AddMesh(
            growth, PrimitiveShape::Plant, {0.0f, model.height, 0.0f}, description.growthColor);

        // One seedling for every model: sized to read from the game camera at the seed's scale.
        Engine::GameObject& sprout = root.CreateChild("Sprout");
        visual.m_sproutRenderer = AddMesh(sprout, PrimitiveShape::Sprout,
                                          {0.0f, SproutHeight, 0.0f}, Engine::Color::White());

        for (int i = 0; i < model.blossoms; ++i) {
            Engine::GameObject& blossom = root.CreateChild("Blossom");
            // Spread round the top of the plant.
            const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(model.blossoms);
            const Engine::Vector3 around =
                model.blossoms > 1 ? Engine::Quaternion::AngleAxis(angle, Engine::Vector3::Up()) *
                                         Engine::Vector3{0.0f, 0.0f, model.height * 0.18f}
                                   : Engine::Vector3{};
            blossom.GetTransform().SetLocalPosition(around +
                                                    Engine::Vector3{0.0f, model.height, 0.0f});
            visual.m_bloomRendererArray.emplace_back(
                &AddMesh(blossom, PrimitiveShape::Sphere,
                         Engine::Vector3::One() * model.blossomSize, description.bloomColor));
        }
    });
}

} // namespace Tovel::Prefabs
