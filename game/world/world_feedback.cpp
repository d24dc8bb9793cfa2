/*
 * Shows a floating number in the world by finding the scene object named for the feedback kind and
 * calling its spawner. A missing name, engine, object or spawner ends the call silently, so
 * callers need no checks of their own.
 */
#include "game/world/world_feedback.h"

#include "engine/anim/floating_text_spawner.h"
#include "engine/core/engine.h"
#include "game/app/application_manager.h"
#include "game/ui/icon_library.h"

namespace Tovel::WorldFeedback {

std::string_view ObjectName(Kind kind) {
    if (!ApplicationManager::isInitialized()) {
        return {};
    }
    const GameAssets& assets = ApplicationManager::assets();
    switch (kind) {
    case Kind::Currency:
        return assets.feedbackCurrency;
    case Kind::NewWorld:
        return assets.feedbackNewWorld;
    case Kind::Plus:
        return assets.feedbackPlus;
    case Kind::OutOfWater:
        return assets.feedbackOutOfWater;
    }
    // Reached only by a value outside the enum, which Spawn then treats like a missing name.
    return {};
}

void Spawn(Kind kind, Engine::Vector3 position, std::uint64_t value) {
    const std::string_view name = ObjectName(kind);
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    // An empty name also covers a registry that is not initialised, so this test has to come
    // before the assets are read below.
    if (name.empty() || engine == nullptr) {
        return;
    }
    Engine::GameObject* object = engine->FindGameObject(name);
    if (object == nullptr) {
        return;
    }
    auto* spawner = object->GetComponent<Engine::FloatingTextSpawner>();
    if (spawner == nullptr) {
        return;
    }
    // Money shows what it is: the main currency's icon beside the number.
    const GameAssets& assets = ApplicationManager::assets();
    // Without a usable first main currency, money falls through to the plain number.
    if (kind == Kind::Currency && !assets.mainCurrencyAssetList.empty() &&
        assets.mainCurrencyAssetList.front() != nullptr) {
        const Engine::Sprite icon =
            UI::IconLibrary::Of(*engine).Get(assets.mainCurrencyAssetList.front()->sprite, 48);
        spawner->Spawn(position, value, icon.id, icon.outerUv);
        return;
    }
    spawner->Spawn(position, value);
}

} // namespace Tovel::WorldFeedback
