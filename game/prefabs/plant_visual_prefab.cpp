#include "game/prefabs/plant_visual_prefab.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/world/plant.h"

#include <algorithm>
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

// The seedling is kept big enough to read from the game camera, yet never bigger than the
// plant it grows into.
constexpr float SproutMaxSize = 0.9f;
constexpr float SproutStartShare = 0.65f;

const PlantModel* FindModel(std::string_view name) {
    for (const PlantModel& model : kModels) {
        if (model.name == name) {
            return &model;
        }
    }
    return nullptr;
}

const PlantModel& ModelOf(std::string_view name) {
    const PlantModel* model = FindModel(name);
    // An unknown model still grows: as a small flower.
    return model != nullptr ? *model : kModels[0];
}

// How big what a renderer draws looks from above: the longest side of its mesh's bounds, as the
// filter stretches them (a seedling is wider than tall, a young plant taller than wide); 0 when
// it has no mesh yet.
float MeshExtent(const Engine::MeshRenderer& renderer) {
    const auto* filter = renderer.GetComponent<Engine::MeshFilter>();
    const Engine::MeshAsset* asset =
        filter != nullptr
            ? Engine::RenderSystem::Of(renderer.GetEngine()).Assets().FindMesh(filter->GetMesh())
            : nullptr;
    if (asset == nullptr) {
        return 0.0f;
    }
    const Engine::Vector3 size =
        Engine::Vector3::Scale(asset->boundsMax - asset->boundsMin, filter->GetStretch());
    return std::max({size.x, size.y, size.z});
}

} // namespace

bool IsPlantModel(std::string_view name) {
    return FindModel(name) != nullptr;
}

Engine::Template PlantVisualTemplate(const PlantVisualDescription& description) {
    return Engine::Template(description.name, [&description](Engine::GameObject& root) {
        const PlantModel& model = ModelOf(description.model);
        PlantVisual& visual = root.AddComponent<PlantVisual>();
        visual.m_plantVisualCategory = description.category;

        Engine::GameObject& growth = root.CreateChild("Growth");
        visual.m_growthSkinnedMeshRenderer = AddMesh(
            growth, PrimitiveShape::Plant, {0.0f, model.height, 0.0f}, description.growthColor);

        // One seedling for every model, 1 m tall as built; the visual scales it through its stage
        // up to the height the growing model then starts from.
        Engine::GameObject& sprout = root.CreateChild("Sprout");
        visual.m_sproutRenderer =
            AddMesh(sprout, PrimitiveShape::Sprout, {0.0f, 1.0f, 0.0f}, Engine::Color::White());
        const float sproutSize = MeshExtent(*visual.m_sproutRenderer.Get());
        const float growthSize = MeshExtent(*visual.m_growthSkinnedMeshRenderer.Get());
        if (sproutSize > 0.0f && growthSize > 0.0f) {
            const float handover = std::min(SproutMaxSize, growthSize);
            visual.m_sproutEndScale = handover / sproutSize;
            visual.m_sproutStartScale = visual.m_sproutEndScale * SproutStartShare;
            visual.m_growthStartScale = handover / growthSize;
        }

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
