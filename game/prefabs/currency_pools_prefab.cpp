/*
 * Builds the object pools for currency pieces, task indicators and flying icons, and hangs each
 * under the world parent or the interface canvas. BuildWorldPools is the entry: for each pool it
 * makes a child object and a template of one element, and AddPool joins the two. Templates only
 * describe an element, so the code in their lambdas runs when an element is made from them, not
 * when the pools are built. The two world pools share one coin shape and differ only in the
 * component that drives it.
 */
#include "game/prefabs/currency_pools_prefab.h"

#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "game/economy/currency_sender_pool.h"
#include "game/economy/world_currency_drop_pool.h"
#include "game/economy/world_to_ui_flying_currency_pool.h"
#include "game/prefabs/mesh_renderer_desc.h"
#include "game/ui/canvas_builder.h"
#include "game/world/task_display.h"

namespace Tovel::Prefabs {

namespace {

// One colour for the coins in the world and the flat icon in the interface, so both read as the
// same currency; change it here and they stay matched.
const Engine::Color kCoinColor{1.0f, 0.78f, 0.24f, 1.0f};

// TElement is the component that gives the coin its behaviour. It is added to the same root as the
// mesh, so moving the root moves the coin. The lambda captures nothing and can run long after this
// call.
template <typename TElement>
Engine::Template CoinTemplate(const char* name) {
    return Engine::Template(name, [](Engine::GameObject& root) {
        root.AddComponent<TElement>();
        AddMesh(root, PrimitiveShape::Cylinder, {0.3f, 0.08f, 0.3f}, kCoinColor);
    });
}

Engine::Template FlyingIconTemplate() {
    return Engine::Template("FlyingCurrency", [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().SetSizeDelta({48.0f, 48.0f});
        WorldToUIFlyingCurrency& icon = root.AddComponent<WorldToUIFlyingCurrency>();
        icon.m_image = UI::AddColorImage(root, kCoinColor);
    });
}

// A pool reads its authored fields when it wakes: built inactive, then switched on.
template <typename TPool>
TPool& AddPool(Engine::GameObject& object, Engine::Template element) {
    // Must come before AddComponent: on an active object the pool would wake at once, while its
    // template is still unset.
    object.SetActive(false);
    TPool& pool = object.AddComponent<TPool>();
    pool.m_poolTemplate = std::move(element);
    object.SetActive(true);
    return pool;
}

} // namespace

// Builds the parts and stores each in the display's fields, which are its only link to them: a
// part added here without a field stays as it was built.
Engine::Template TaskDisplayTemplate() {
    return Engine::Template("TaskDisplay", [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().SetSizeDelta({120.0f, 60.0f});
        TaskDisplay& display = root.AddComponent<TaskDisplay>();
        display.m_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
        UI::UIFollower& follower = root.AddComponent<UI::UIFollower>();
        follower.m_worldOffset = {0.0f, 1.2f, 0.0f};
        display.m_uiFollower = follower;

        Engine::GameObject& rewards = UI::CreateStretchedElement(root, "Rewards");
        // One element fills both roles, so whatever is placed in the notification container is
        // also what the layout field refers to.
        display.m_notificationContainer = rewards;
        display.m_currencyDisplayLayout = rewards;

        Engine::GameObject& progress =
            UI::CreateCentredElement(root, "Progression", {110.0f, 22.0f});
        UI::AddColorImage(progress, Engine::Color{0.0f, 0.0f, 0.0f, 0.45f});
        Engine::UiImage& fill = UI::AddColorImage(UI::CreateStretchedElement(progress, "Fill"),
                                                  Engine::Color{0.45f, 0.85f, 0.3f, 1.0f});
        fill.SetType(Engine::ImageType::Filled);
        fill.SetFillMethod(Engine::ImageFillMethod::Horizontal);
        // A horizontal fill shows the part of the image given by the amount: 0 shows nothing, 0.5
        // the left or right half. The bar therefore starts empty.
        fill.SetFillAmount(0.0f);
        Engine::Label& text =
            UI::CreateStretchedElement(progress, "Text").AddComponent<Engine::Label>();
        text.SetFontSize(16.0f);
        text.SetAlignment(Engine::TextAnchor::MiddleCenter);
        text.SetRaycastTarget(false);
        display.m_progressionContainer = progress;
        display.m_progressionFillImage = fill;
        display.m_progressionText = text;
        // Only the bar is switched off; the rewards row, its sibling, stays active.
        progress.SetActive(false);
    });
}

void BuildWorldPools(Engine::GameObject& parent, Engine::GameObject& canvas) {
    AddPool<WorldCurrencyDropPool>(parent.CreateChild("WorldCurrencyDropPool"),
                                   CoinTemplate<WorldCurrencyDrop>("CurrencyDrop"));
    AddPool<CurrencySenderPool>(parent.CreateChild("CurrencySenderPool"),
                                CoinTemplate<CurrencySender>("CurrencySender"));
    // Interface pieces hand themselves out under their pool, so the pools are canvas elements.
    AddPool<TaskDisplayPool>(UI::CreateStretchedElement(canvas, "TaskDisplayPool"),
                             TaskDisplayTemplate());
    AddPool<WorldToUIFlyingCurrencyPool>(
        UI::CreateStretchedElement(canvas, "WorldToUIFlyingCurrencyPool"), FlyingIconTemplate());
}

} // namespace Tovel::Prefabs
