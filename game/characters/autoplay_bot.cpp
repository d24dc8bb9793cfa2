#include "game/characters/autoplay_bot.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_movement.h"
#include "game/world/level.h"
#include "game/world/plant.h"
#include "game/world/water_source.h"

#include <algorithm>
#include <limits>

namespace Tovel {

namespace {

// Seconds without getting closer before a plant is given up for a while.
constexpr double GiveUpSeconds = 4.0;
constexpr double SkipSeconds = 15.0;
// Where the nozzle is, ahead of the player's centre.
constexpr float HandReach = 0.45f;

Engine::Vector3 Flat(Engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

} // namespace

Plant* AutoplayBot::target() const {
    return m_target.Get();
}

bool AutoplayBot::IsSkipped(const Plant& plant) const {
    const double now = GetTime().GetTime();
    return std::any_of(m_skipped.begin(), m_skipped.end(), [&](const Skipped& skipped) {
        return skipped.plant.Get() == &plant && skipped.until > now;
    });
}

Plant* AutoplayBot::ChooseTarget(Engine::Vector3 playerPosition, float reach) const {
    const Level* level = Level::current();
    const WaterSource* source = WaterSource::Current();
    if (level == nullptr || source == nullptr) {
        return nullptr;
    }
    const bool canBonusBloom = ApplicationManager::config().game.canBonusBloom;
    const Engine::Vector3 ropeStart = source->ropeStartPosition();
    Plant* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Plant* plant : level->GetGameObject().GetComponentsInChildren<Plant>()) {
        if (!plant->isInit() || IsSkipped(*plant)) {
            continue;
        }
        const bool wantsWater =
            !plant->bloomed() || (canBonusBloom && plant->bonusGrowthCooldown() <= 0.0f);
        if (!wantsWater) {
            continue;
        }
        const Engine::Vector3 position = plant->GetTransform().GetPosition();
        if (Flat(position - ropeStart).Magnitude() > source->maxRopeDistance + reach) {
            continue;
        }
        // Unbloomed plants first; among equals, the nearest.
        const float score =
            Flat(position - playerPosition).Magnitude() + (plant->bloomed() ? 1000.0f : 0.0f);
        if (score < bestScore) {
            bestScore = score;
            best = plant;
        }
    }
    return best;
}

void AutoplayBot::Steer(std::optional<Engine::Vector2> direction) {
    m_steering = direction;
    Engine::InputSystem::Of(GetEngine()).FeedScriptedJoystick(direction);
}

void AutoplayBot::OnDisable() {
    if (m_steering) {
        Steer(std::nullopt);
    }
}

void AutoplayBot::Update() {
    Character* player = GameManager::player();
    WaterSource* source = WaterSource::Current();
    if (player == nullptr || source == nullptr || !GameManager::levelLoaded) {
        if (m_steering) {
            Steer(std::nullopt);
        }
        return;
    }
    const Engine::Vector3 position = player->GetTransform().GetPosition();
    const auto steerTowards = [&](Engine::Vector3 point, float stopDistance) {
        const Engine::Vector3 to = Flat(point - position);
        const float distance = to.Magnitude();
        if (distance <= stopDistance) {
            Steer(std::nullopt);
        } else {
            const Engine::Vector3 n = to / distance;
            Steer(Engine::Vector2{n.x, n.z});
        }
        return distance;
    };

    // Back to the zone when dry, and stay until full.
    if (source->WaterAmount() <= 0.0f) {
        m_refilling = true;
    } else if (source->WaterAmount() >= source->maxWaterAmount) {
        m_refilling = false;
    }
    if (m_refilling) {
        m_target.Reset();
        steerTowards(source->refillCenter(), source->refilling() ? 10.0f : 0.2f);
        return;
    }

    const Engine::SphereCollider* watering = source->m_wateringCollider.Get();
    const float reach = watering != nullptr ? watering->GetRadius() : 1.0f;
    Plant* target = m_target.Get();
    const bool done =
        target == nullptr || (target->bloomed() && target->bonusGrowthCooldown() > 0.0f);
    if (done) {
        target = ChooseTarget(position, reach * 2.0f + HandReach);
        m_target = target;
        m_targetSince = GetTime().GetTime();
        m_bestDistance = std::numeric_limits<float>::max();
    }
    if (target == nullptr) {
        Steer(std::nullopt);
        return;
    }
    // Stand so that the plant sits in the middle of the watering sphere ahead of the nozzle.
    const float distance = steerTowards(target->GetTransform().GetPosition(), reach + HandReach);
    const double now = GetTime().GetTime();
    if (distance < m_bestDistance - 0.05f) {
        m_bestDistance = distance;
        m_targetSince = now;
    } else if (m_steering && now - m_targetSince > GiveUpSeconds) {
        m_skipped.push_back({m_target, now + SkipSeconds});
        std::erase_if(m_skipped, [now](const Skipped& s) { return s.until <= now || !s.plant; });
        m_target.Reset();
    }
}

} // namespace Tovel
