#include "game/world/world_feedback.h"

#include "engine/anim/floating_text_spawner.h"
#include "engine/core/engine.h"
#include "game/app/application_manager.h"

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
    return {};
}

void Spawn(Kind kind, Engine::Vector3 position, std::uint64_t value) {
    const std::string_view name = ObjectName(kind);
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    if (name.empty() || engine == nullptr) {
        return;
    }
    Engine::GameObject* object = engine->FindGameObject(name);
    if (object == nullptr) {
        return;
    }
    if (auto* spawner = object->GetComponent<Engine::FloatingTextSpawner>()) {
        spawner->Spawn(position, value);
    }
}

} // namespace Tovel::WorldFeedback
