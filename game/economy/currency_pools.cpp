#include "game/economy/currency_pools.h"

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "game/economy/currency_sender_pool.h"
#include "game/economy/ui_to_ui_flying_element_pool.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "game/prefabs/currency_model_prefab.h"
#include "game/prefabs/low_poly_models.h"
#include "game/ui/canvas_builder.h"

namespace Tovel {

namespace {

// Pools read their authored values when they wake.
template <typename TPool>
void MakePool(Engine::GameObject& object, Engine::Template pieceTemplate) {
    object.SetActive(false);
    object.AddComponent<TPool>().m_poolTemplate = std::move(pieceTemplate);
    object.SetActive(true);
}

// A 3D piece starts as a plain ball; it takes its currency's model when it is handed out.
template <typename TPiece>
Engine::Template PieceTemplate(std::string name) {
    return Engine::Template(std::move(name), [](Engine::GameObject& root) {
        // Small and quick: a shadow of their own would cost each currency's model a second
        // draw for a few pixels of shade.
        Prefabs::LowPoly::AddModel(root, Prefabs::PlainPieceMesh(root.GetEngine()), false);
        root.AddComponent<TPiece>();
    });
}

} // namespace

void BuildFlyingCurrencyPools(Engine::Scene& scene, Engine::GameObject& canvas) {
    MakePool<WorldCurrencyDropPool>(scene.CreateGameObject("WorldCurrencyDropPool"),
                                    PieceTemplate<WorldCurrencyDrop>("WorldCurrencyDrop"));
    MakePool<CurrencySenderPool>(scene.CreateGameObject("CurrencySenderPool"),
                                 PieceTemplate<CurrencySender>("CurrencySender"));
    const Engine::Sprite round = UI::RegisterRoundSprite(canvas.GetEngine());
    MakePool<WorldToUIFlyingCurrencyPool>(
        UI::CreateStretchedElement(canvas, "WorldToUIFlyingCurrencyPool"),
        Engine::Template("WorldToUIFlyingCurrency", [round](Engine::GameObject& root) {
            Engine::EnsureRectTransform(root).SetSizeDelta({48.0f, 48.0f});
            Engine::UiImage& image = UI::AddColorImage(root, Engine::Color::White());
            image.SetSprite(round);
            image.SetRaycastTarget(false);
            root.AddComponent<WorldToUIFlyingCurrency>().m_image = image;
        }));
    // The icons a button sends to the bar (a reward it shows).
    MakePool<UIToUIFlyingElementPool>(
        UI::CreateStretchedElement(canvas, "UIToUIFlyingElementPool"),
        Engine::Template("UIToUIFlyingElement", [round](Engine::GameObject& root) {
            Engine::EnsureRectTransform(root).SetSizeDelta({44.0f, 44.0f});
            Engine::UiImage& image =
                UI::AddColorImage(root, Engine::Color{1.0f, 0.84f, 0.25f, 1.0f});
            image.SetSprite(round);
            image.SetRaycastTarget(false);
            root.AddComponent<UIToUIFlyingElement>();
        }));
}

std::size_t PiecesInFlight() {
    const auto active = [](const auto* pool) -> std::size_t {
        return pool != nullptr ? pool->ActiveCount() : 0;
    };
    return active(WorldCurrencyDropPool::Instance()) + active(CurrencySenderPool::Instance()) +
           active(WorldToUIFlyingCurrencyPool::Instance()) +
           active(UIToUIFlyingElementPool::Instance());
}

} // namespace Tovel
