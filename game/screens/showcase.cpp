/*
 * Builds a static display page from the game's own data: currency models, plants at several growth
 * stages, world pads, dressed figures, scenery per level and a screen overlay of icons.
 * Registration stores a scene builder, which loads config and assets, creates the application
 * manager and adds a boot component. That component waits for the game data's initialised callback
 * before building the page, because the rows read the shared assets through the application
 * manager. The row builders share two helpers, one that spreads items around x = 0 and one that
 * creates a positioned child, so a row can be moved by its parent alone.
 */
#include "game/screens/showcase.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/game_object.h"
#include "engine/render/camera_component.h"
#include "engine/render/light_component.h"
#include "engine/render/render_system.h"
#include "game/app/application_manager.h"
#include "game/data/currency_asset.h"
#include "game/data/game_assets_loader.h"
#include "game/data/game_datas.h"
#include "game/prefabs/currency_model_prefab.h"
#include "game/prefabs/interact_area_prefab.h"
#include "game/prefabs/level_prefab.h"
#include "game/prefabs/low_poly_models.h"
#include "game/prefabs/plant_visual_prefab.h"
#include "game/prefabs/primitive_mesh.h"
#include "game/prefabs/skin_prefab.h"
#include "game/prefabs/work_spot_prefab.h"
#include "game/ui/canvas_builder.h"
#include "game/ui/icon_designs.h"
#include "game/ui/icon_library.h"
#include "game/world/level_layout.h"
#include "game/world/plant.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace Tovel {

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Rows from the camera outwards, a few metres apart; each row centred on x = 0.
constexpr float RowStep = 3.6f;

float Column(std::size_t index, std::size_t count, float spacing) {
    return (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * spacing;
}

// Position and scale are local to the parent, so a scaled or turned parent carries its children
// along. The returned reference lets a caller hang a model on the new object in the same
// expression.
GameObject& Place(GameObject& parent, std::string name, Vector3 position, float scale = 1.0f) {
    GameObject& object = parent.CreateChild(std::move(name));
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(Vector3::One() * scale);
    return object;
}

// Main currencies come first, then secondary ones, in a single list so that both kinds are centred
// as one row. The list holds plain pointers; the assets keep ownership.
void BuildCurrencies(GameObject& row, const GameAssets& assets) {
    std::vector<const CurrencyAsset*> currencies;
    for (const auto* list : {&assets.mainCurrencyAssetList, &assets.secondaryCurrencyAssetList}) {
        for (const auto& currency : *list) {
            currencies.push_back(currency.get());
        }
    }
    // A flying piece in front of the item it makes on the carried pile.
    for (std::size_t i = 0; i < currencies.size(); ++i) {
        // Both models of a currency share this x. With three currencies the columns are -1.5, 0
        // and 1.5; the piece at z = -0.6 is nearer the camera than the item at 0.9.
        const float x = Column(i, currencies.size(), 1.5f);
        Engine::Engine& engine = row.GetEngine();
        Prefabs::LowPoly::AddModel(
            Place(row, "Piece " + currencies[i]->name, {x, 0.6f, -0.6f}, 2.0f),
            Prefabs::CurrencyPieceMesh(engine, *currencies[i]));
        Prefabs::LowPoly::AddModel(
            Place(row, "Item " + currencies[i]->name, {x, 0.35f, 0.9f}, 2.0f),
            Prefabs::CurrencyStackMesh(engine, *currencies[i]));
    }
}

// Each visual at the seed, in its seedling stage, just past it, half grown and in bloom.
void BuildPlants(GameObject& row, const GameAssets& assets, std::size_t first, std::size_t count) {
    // Growth fractions, left to right. The last one, 1.0, is the value the loop below shows
    // through Bloom instead of Growth.
    constexpr float Stages[] = {0.0f, 0.2f, PlantVisual::SproutStageEnd, 0.7f, 1.0f};
    // Clamped to the visuals that exist, so asking for three when the assets hold two builds two
    // rows, and an empty list builds none.
    const std::size_t end = std::min(assets.plantVisuals.size(), first + count);
    for (std::size_t v = first; v < end; ++v) {
        const PlantVisualDescription& description = *assets.plantVisuals[v];
        // Counted from first, not from zero, so a later slice of the list would still begin at the
        // row's own origin. With first = 0, three visuals stand at 0, 1.9 and 3.8.
        const float z = static_cast<float>(v - first) * 1.9f;
        for (std::size_t s = 0; s < std::size(Stages); ++s) {
            GameObject& spot =
                Place(row, description.name, {Column(s, std::size(Stages), 1.6f), 0.0f, z});
            GameObject& look =
                row.GetEngine().Instantiate(Prefabs::PlantVisualTemplate(description), &spot);
            // The template's root must carry a PlantVisual, as the pointer is used unchecked. Init
            // is called by hand here, ahead of the stage, while the page is still inactive.
            PlantVisual& visual = *look.GetComponent<PlantVisual>();
            visual.Init();
            if (Stages[s] >= 1.0f) {
                visual.Bloom();
            } else {
                visual.Growth(Stages[s]);
            }
        }
    }
}

// The pads as the world builds them, with their zones left off: nothing plays here.
void BuildPads(GameObject& row) {
    // Collects the pads as they are created, so that the loop at the end can treat them alike
    // whichever of the optional ones were built.
    std::vector<GameObject*> built;
    // Each builder places its object at the layout's position.
    const auto spot = [&](const char* name) -> GameObject& {
        GameObject& object = row.CreateChild(name);
        built.push_back(&object);
        return object;
    };
    // The four pads stand 3.6 apart, at x = -5.4, -1.8, 1.8 and 5.4. These places are fixed, so a
    // pad left out for lack of data leaves a gap and the others stay put.
    Prefabs::BuildInteractArea(spot("UpgradePad"),
                               {LayoutInteractArea::Kind::Upgrade, {-5.4f, 0.0f, 0.0f}, 1.2f});
    Prefabs::BuildInteractArea(spot("NextWorldPad"),
                               {LayoutInteractArea::Kind::NextWorld, {-1.8f, 0.0f, 0.0f}, 1.2f});
    const GameAssets& assets = ApplicationManager::assets();
    // The task spot names a currency and the trading post a trade, each taken from the front of
    // its list, so an empty list has to skip the pad.
    if (!assets.secondaryCurrencyAssetList.empty()) {
        LayoutTaskSpot task;
        task.position = {1.8f, 0.0f, 0.0f};
        task.currency = assets.secondaryCurrencyAssetList.front()->name;
        task.radius = 1.0f;
        Prefabs::BuildTaskSpot(spot("TaskSpot"), task);
    }
    if (!assets.tradeAssets.empty()) {
        LayoutTradingPost post;
        post.position = {5.4f, 0.0f, -1.0f};
        post.trades = {assets.tradeAssets.front()->name};
        post.radius = 1.0f;
        post.rotation = 0.0f;
        Prefabs::BuildTradingPost(spot("TradingPost"), post);
    }
    for (GameObject* object : built) {
        for (const char* part : {"Zone", "DisplayZone", "Locked"}) {
            // Pads differ in which of these parts they have; a name that isn't found is passed
            // over. This runs before the page is activated, so the parts switched off here don't
            // come on with it.
            if (GameObject* child = object->FindChild(part)) {
                child->SetActive(false);
            }
        }
    }
}

// Facing the camera, which looks along +z.
void BuildFigures(GameObject& row) {
    // Turning the whole row also mirrors its x: the first outfit, at a negative local x, ends up
    // on the positive side of the page.
    row.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    const auto outfits = Prefabs::OutfitNames();
    // The three extra places are for the dressed characters below. Adding another figure means
    // raising this number too, or the row is no longer centred.
    const std::size_t count = outfits.size() + 3;
    std::size_t i = 0;
    for (const std::string_view outfit : outfits) {
        Prefabs::SkinTemplate(outfit).Build(
            Place(row, std::string(outfit), {Column(i++, count, 1.3f), 0.0f, 0.0f}));
    }
    Prefabs::DressedSkinTemplate("outfit_overalls", {"hair_short", "acc_straw_hat"})
        .Build(Place(row, "Trader", {Column(i++, count, 1.3f), 0.0f, 0.0f}));
    Prefabs::DressedSkinTemplate("outfit_beekeeper", {"hair_curly"})
        .Build(Place(row, "Wanderer", {Column(i++, count, 1.3f), 0.0f, 0.0f}));
    Prefabs::DressedSkinTemplate("outfit_sunflower", {"hair_short", "acc_cap"})
        .Build(Place(row, "ChoiceGiver", {Column(i++, count, 1.3f), 0.0f, 0.0f}));
}

// Each world's scenery in its own palette, one world a row.
void BuildScenery(GameObject& rows, const GameAssets& assets,
                  const std::filesystem::path& content) {
    std::size_t w = 0;
    for (const auto& level : assets.levels()) {
        const LevelLayout layout = Prefabs::LoadLayoutOf(*level, content);
        // Rows are 3 apart and the ground strip is 2.8 deep, which leaves a narrow gap between
        // neighbouring worlds. The strip is raised by 0.01 to keep it from coinciding with the
        // floor.
        GameObject& row = Place(rows, level->name, {0.0f, 0.0f, static_cast<float>(w++) * 3.0f});
        AddMesh(Place(row, "Ground", {0.0f, 0.01f, 0.0f}), PrimitiveShape::Plane,
                {13.0f, 0.0f, 2.8f}, layout.palette.ground, false);
        const LayoutDecor items[] = {{"tree", {-5.0f, 0.0f, 0.0f}, 0.7f, 0.0f, 4.0f},
                                     {"rock", {-2.6f, 0.0f, 0.0f}, 1.0f, 0.0f, 4.0f},
                                     {"fence", {0.3f, 0.0f, 0.6f}, 1.0f, 0.0f, 3.6f},
                                     {"path", {3.2f, 0.0f, 0.0f}, 1.0f, 90.0f, 2.4f},
                                     {"flower_bed", {5.4f, 0.0f, 0.0f}, 1.0f, 0.0f, 4.0f}};
        for (std::size_t i = 0; i < std::size(items); ++i) {
            // The child is created without a position, since the decor entry carries it.
            Prefabs::BuildDecor(row.CreateChild(items[i].model), items[i], layout.palette, i);
        }
    }
}

// Every generated icon, in rows along the top of the screen.
void BuildIcons(Engine::Engine& engine) {
    GameObject& canvas = engine.CreateGameObject("Icons");
    canvas.AddComponent<Engine::Canvas>();
    UI::AddScreenShapeScale(canvas);
    Engine::EnsureRectTransform(canvas);
    // Two rows: as wide as a portrait screen, and clear of the scenery on a landscape one.
    constexpr std::size_t PerRow = 14;
    // Icons are 46 wide, which leaves 4 between neighbours; a full row of 14 spans 696.
    constexpr float Spacing = 50.0f;
    const std::span<const UI::IconDesign> designs = UI::IconDesigns();
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const std::size_t row = i / PerRow;
        // The last row may be short and is centred on its own count. With 20 designs, the second
        // row holds 6, running from -125 to 125. Past 28 designs a third row begins.
        const std::size_t inRow = std::min(PerRow, designs.size() - row * PerRow);
        Engine::RectTransform& rect = UI::CreateAnchoredElement(
            canvas, std::string(designs[i].name), {0.5f, 1.0f},
            {Column(i % PerRow, inRow, Spacing), -34.0f - Spacing * static_cast<float>(row)},
            {46.0f, 46.0f});
        Engine::UiImage& image = UI::AddColorImage(rect.GetGameObject(), Engine::Color::White());
        // The icons are for looking at, so they stay out of touch handling.
        image.SetRaycastTarget(false);
        UI::ShowIcon(image, designs[i].name);
    }
}

// Needs the application manager's assets to be ready, which is why the boot component calls it
// from the initialised callback.
void BuildPage(Engine::Engine& engine, const std::filesystem::path& content) {
    const GameAssets& assets = ApplicationManager::assets();
    GameObject& camera = engine.CreateGameObject("MainCamera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0.0f, 17.0f, -10.0f});
    // From height 17 and z = -10, this direction meets the ground at z = 10, close to the row of
    // pads at 10.8, so the middle of the page is centred in view.
    camera.GetTransform().SetRotation(
        Engine::Quaternion::LookRotation(Vector3{0.0f, -17.0f, 20.0f}));
    Engine::CameraComponent& lens = camera.AddComponent<Engine::CameraComponent>();
    lens.fieldOfView = 50.0f;
    lens.clearColor = {0.62f, 0.82f, 0.96f, 1.0f};

    GameObject& sun = engine.CreateGameObject("Sun");
    // Takes the direction of a default-constructed DirectionalLight, so the page follows the
    // engine's default sun instead of keeping its own angle.
    sun.GetTransform().SetRotation(
        Engine::Quaternion::LookRotation(Engine::DirectionalLight{}.direction));
    sun.AddComponent<Engine::LightComponent>();

    // Built inactive, so nothing starts before the whole page stands.
    GameObject& page = engine.CreateGameObject("Showcase");
    page.SetActive(false);
    AddMesh(Place(page, "Floor", {0.0f, 0.0f, 9.0f}), PrimitiveShape::Plane, {16.0f, 0.0f, 30.0f},
            {0.86f, 0.88f, 0.80f, 1.0f}, false);
    BuildCurrencies(Place(page, "Currencies", {0.0f, 0.0f, 0.0f}), assets);
    BuildPlants(Place(page, "Plants", {0.0f, 0.0f, RowStep}), assets, 0, 3);
    BuildPads(Place(page, "Pads", {0.0f, 0.0f, RowStep * 3.0f}));
    BuildFigures(Place(page, "Figures", {0.0f, 0.0f, RowStep * 4.2f}));
    BuildScenery(Place(page, "Scenery", {0.0f, 0.0f, RowStep * 5.3f}), assets, content);
    page.SetActive(true);
    // The icons have their own canvas outside the page object, so the page's inactive state
    // doesn't cover them.
    BuildIcons(engine);
}

// Bridges scene creation and page building. It owns a copy of the content path because the page
// may be built after the scene builder has returned.
class ShowcaseBoot final : public Engine::Component {
public:
    explicit ShowcaseBoot(std::filesystem::path content) : m_content(std::move(content)) {}
    void Start() override {
        // The callback holds a handle instead of a raw pointer: if this component is gone by the
        // time the data is ready, the test fails and no page is built.
        GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<ShowcaseBoot>(this)] {
            if (self) {
                BuildPage(self->GetEngine(), self->m_content);
            }
        });
    }

private:
    std::filesystem::path m_content;
};

void BuildShowcase(Engine::Scene& scene, const std::filesystem::path& content) {
    ApplicationManager::Setup setup;
    setup.gameConfig = GameConfig::LoadFromFile(content / GameConfig::FilePath);
    setup.gameAssets = GameAssetsLoader::Load(content);
    // The setup is moved into the manager, so it must be filled in completely before this line and
    // not read afterwards.
    scene.CreateGameObject("ApplicationManager").AddComponent<ApplicationManager>(std::move(setup));
    scene.CreateGameObject("ShowcaseBoot").AddComponent<ShowcaseBoot>(content);
}

} // namespace

// Nothing is loaded or built here. The directory is captured by value, since the builder may run
// long after the caller's path has gone.
void RegisterShowcase(Engine::Engine& engine, const std::filesystem::path& contentDirectory) {
    engine.RegisterScene(std::string(ShowcaseSceneName), [contentDirectory](Engine::Scene& s) {
        BuildShowcase(s, contentDirectory);
    });
}

} // namespace Tovel
