#include "game/characters/autoplay_bot.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "game/app/application_manager.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_movement.h"
#include "game/characters/task_worker.h"
#include "game/characters/task_worker.h"
#include "game/data/currency_asset.h"
#include "game/data/trade_asset.h"
#include "game/world/level.h"
#include "game/world/plant.h"
#include "game/world/task_behaviour.h"
#include "game/world/trade_behaviour.h"
#include "game/world/water_source.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace Tovel {

namespace {

// Seconds without getting closer before a plant or spot is given up for a while.
constexpr double GiveUpSeconds = 4.0;
constexpr double SkipSeconds = 15.0;
// An errand that never ends (a trade that never starts, a task someone else holds).
constexpr double ErrandSeconds = 30.0;
constexpr double ErrandCheckSeconds = 0.5;
// Where the nozzle is, ahead of the player's centre.
constexpr float HandReach = 0.45f;
// How close to a spot's centre the bot stops: well inside the zone, so the glide after the
// release does not carry it out.
constexpr float SpotStop = 0.3f;

Engine::Vector3 Flat(Engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

float ZoneRadius(const Engine::Component& zone) {
    const auto* sphere = zone.GetComponent<Engine::SphereCollider>();
    return sphere != nullptr ? sphere->GetRadius() : 1.0f;
}

std::uint64_t Held(std::string_view currency) {
    return ApplicationManager::datas().GetCurrencyValue(currency);
}

// Goods the player carries: every stackable currency.
std::uint64_t GoodsHeld() {
    std::uint64_t total = 0;
    for (const auto& asset : ApplicationManager::assets().secondaryCurrencyAssetList) {
        total += Held(asset->name);
    }
    return total;
}

// The current level's T with the lowest score (any ordered value); those scored none are left
// out.
template <typename T, typename Score>
T* Best(Score&& score) {
    const Level* level = Level::current();
    if (level == nullptr) {
        return nullptr;
    }
    T* best = nullptr;
    std::invoke_result_t<Score, const T&> bestScore;
    for (T* candidate : level->GetGameObject().FindAllInChildren<T>()) {
        const auto value = score(*candidate);
        if (value && (!bestScore || *value < *bestScore)) {
            bestScore = value;
            best = candidate;
        }
    }
    return best;
}

} // namespace

Plant* AutoplayBot::target() const {
    return m_target.Get();
}

TaskBehaviour* AutoplayBot::task() const {
    return m_task.Get();
}

TradeBehaviour* AutoplayBot::post() const {
    return m_post.Get();
}

bool AutoplayBot::IsSkipped(const Engine::Component& spot) const {
    const double now = GetTime().GetTime();
    return std::any_of(m_skipped.begin(), m_skipped.end(), [&](const Skipped& skipped) {
        return skipped.spot.Get() == &spot && skipped.until > now;
    });
}

void AutoplayBot::Skip(Engine::Component& spot) {
    const double now = GetTime().GetTime();
    std::erase_if(m_skipped, [now](const Skipped& s) { return s.until <= now || !s.spot; });
    m_skipped.push_back({Engine::Handle<Engine::Component>(&spot), now + SkipSeconds});
}

bool AutoplayBot::Reachable(const Engine::Component& zone) const {
    const WaterSource* source = WaterSource::Current();
    if (source == nullptr) {
        return false;
    }
    const float leash = source->maxRopeDistance + ZoneRadius(zone) - SpotStop - 0.2f;
    return Flat(zone.GetTransform().GetPosition() - source->ropeStartPosition()).Magnitude() <=
           leash;
}

Plant* AutoplayBot::ChooseTarget(Engine::Vector3 playerPosition, float reach) const {
    const WaterSource* source = WaterSource::Current();
    if (source == nullptr) {
        return nullptr;
    }
    const bool canBonusBloom = ApplicationManager::config().game.canBonusBloom;
    const Engine::Vector3 ropeStart = source->ropeStartPosition();
    return Best<Plant>([&](const Plant& plant) -> std::optional<float> {
        const bool wantsWater =
            !plant.bloomed() || (canBonusBloom && plant.bonusGrowthCooldown() <= 0.0f);
        const Engine::Vector3 position = plant.GetTransform().GetPosition();
        if (!plant.isInit() || IsSkipped(plant) || !wantsWater ||
            Flat(position - ropeStart).Magnitude() > source->maxRopeDistance + reach) {
            return std::nullopt;
        }
        // Unbloomed plants first; among equals, the nearest.
        return Flat(position - playerPosition).Magnitude() + (plant.bloomed() ? 1000.0f : 0.0f);
    });
}

bool AutoplayBot::TakenByOther(const TaskBehaviour& task) {
    const Character* worker = task.activeCharacter();
    return worker != nullptr && worker != GameManager::player() &&
           !TaskWorker::YieldsToPlayer(worker);
}

TaskBehaviour* AutoplayBot::ChooseTask(Engine::Vector3 playerPosition) const {
    return Best<TaskBehaviour>([&](const TaskBehaviour& task) -> std::optional<float> {
        const bool yielded = TaskWorker::YieldsToPlayer(task.activeCharacter());
        // A spot without a work time is never done: not worth the walk.
        if (task.taskOnlyForAI || !(task.TaskFullTime() > 0.0f) ||
            (task.TaskStatus() != TaskBehaviour::TaskState::Ready && !yielded) ||
            TakenByOther(task) || !Reachable(task) || IsSkipped(task)) {
            return std::nullopt;
        }
        return Flat(task.GetTransform().GetPosition() - playerPosition).Magnitude();
    });
}

TradeBehaviour* AutoplayBot::ChoosePost(Engine::Vector3 playerPosition) const {
    // The post paying what the player has least of, so every currency gets earned; the nearer
    // one among equals.
    return Best<TradeBehaviour>(
        [&](const TradeBehaviour& post) -> std::optional<std::pair<std::uint64_t, float>> {
            if (!post.PlayerHasGoods() || !Reachable(post) || IsSkipped(post)) {
                return std::nullopt;
            }
            std::uint64_t paidHeld = std::numeric_limits<std::uint64_t>::max();
            for (const TradeAsset* trade : post.m_tradeList) {
                if (trade != nullptr && trade->currencyGivenType != nullptr &&
                    trade->baseCurrencyType != nullptr && Held(trade->baseCurrencyType->name) > 0) {
                    paidHeld = std::min(paidHeld, Held(trade->currencyGivenType->name));
                }
            }
            return std::pair{paidHeld,
                             Flat(post.GetTransform().GetPosition() - playerPosition).Magnitude()};
        });
}

void AutoplayBot::ChooseErrand(Engine::Vector3 playerPosition) {
    const double now = GetTime().GetTime();
    if (now < m_nextErrandCheck) {
        return;
    }
    m_nextErrandCheck = now + ErrandCheckSeconds;
    TaskBehaviour* task = ChooseTask(playerPosition);
    TradeBehaviour* post = nullptr;
    if (task == nullptr || GoodsHeld() >= SellThreshold) {
        post = ChoosePost(playerPosition);
    }
    if (post != nullptr) {
        m_post = post;
    } else if (task != nullptr) {
        m_task = task;
    } else {
        return;
    }
    m_target.Reset();
    m_errandSince = now;
    ResetProgress();
}

bool AutoplayBot::RunErrand(Engine::Vector3 playerPosition) {
    Engine::Component* spot = m_task ? static_cast<Engine::Component*>(m_task.Get())
                                     : static_cast<Engine::Component*>(m_post.Get());
    if (spot == nullptr) {
        return false;
    }
    bool over = false;
    if (TaskBehaviour* task = m_task.Get()) {
        over = task->TaskStatus() == TaskBehaviour::TaskState::Done || TakenByOther(*task);
    } else if (TradeBehaviour* post = m_post.Get()) {
        over = !post->PlayerHasGoods() &&
               post->TradeStatus() == TradeBehaviour::TradeState::WaitingForTrade;
    }
    const double now = GetTime().GetTime();
    const float distance =
        SteerTowards(playerPosition, spot->GetTransform().GetPosition(), SpotStop);
    const bool stuck = distance > SpotStop && Stuck(distance);
    if (!over && (stuck || now - m_errandSince > ErrandSeconds)) {
        Skip(*spot);
        over = true;
    }
    if (over) {
        m_task.Reset();
        m_post.Reset();
        Steer(std::nullopt);
        return false;
    }
    return true;
}

void AutoplayBot::ResetProgress() {
    m_targetSince = GetTime().GetTime();
    m_bestDistance = std::numeric_limits<float>::max();
}

bool AutoplayBot::Stuck(float distance) {
    const double now = GetTime().GetTime();
    if (distance < m_bestDistance - 0.05f) {
        m_bestDistance = distance;
        m_targetSince = now;
        return false;
    }
    return m_steering.has_value() && now - m_targetSince > GiveUpSeconds;
}

float AutoplayBot::SteerTowards(Engine::Vector3 playerPosition, Engine::Vector3 point,
                                float stopDistance) {
    const Engine::Vector3 to = Flat(point - playerPosition);
    const float distance = to.Magnitude();
    if (distance <= stopDistance) {
        Steer(std::nullopt);
    } else {
        const Engine::Vector3 n = to / distance;
        Steer(Engine::Vector2{n.x, n.z});
    }
    return distance;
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

    // Back to the zone when dry, and stay until full; errands go on with the reserve empty.
    if (source->WaterAmount() <= 0.0f) {
        m_refilling = true;
    } else if (source->WaterAmount() >= source->maxWaterAmount) {
        m_refilling = false;
    }
    if (!m_task && !m_post && !m_refilling) {
        ChooseErrand(position);
    }
    if ((m_task || m_post) && RunErrand(position)) {
        return;
    }
    if (m_refilling) {
        m_target.Reset();
        SteerTowards(position, source->refillCenter(), source->refilling() ? 10.0f : 0.2f);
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
        ResetProgress();
    }
    if (target == nullptr) {
        Steer(std::nullopt);
        return;
    }
    // Stand so that the plant sits in the middle of the watering sphere ahead of the nozzle.
    const float distance =
        SteerTowards(position, target->GetTransform().GetPosition(), reach + HandReach);
    if (Stuck(distance)) {
        Skip(*target);
        m_target.Reset();
    }
}

} // namespace Tovel
