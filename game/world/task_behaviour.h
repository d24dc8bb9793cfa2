#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_listener.h"
#include "game/data/enum_names.h"
#include "game/economy/currency.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Tovel {

class Character;
class TaskDisplay;
struct CurrencyAsset;

// A work spot: a character standing still in its zone for timeBeforeTaskStarts starts working
// it; after TaskFullTime of work the spot pays currencyTypeRewarded (or pays along the way with
// progressive reward), then cools down for TaskFullCooldown. One character works at a time; the
// others queue in the zone in the order they came in. Moving, even inside the zone, interrupts
// the work.
//
//   Ready --(active character still long enough)--> Doing --(work done)--> Done
//   Doing --(active character moved or left)--> Ready (work kept only with progressive reward)
//   Done --(cooldown over)--> Ready
class TaskBehaviour : public Engine::Component, public Engine::ITriggerListener {
public:
    enum class TaskSize : std::int32_t { SmallTask = 0, MediumTask = 1, BigTask = 2 };
    enum class TaskState : std::int32_t { Ready = 0, Doing = 1, Done = 2 };

    // Raised on each step of work done by the player.
    static inline Engine::Event<> onPlayerTaskProgress;
    // Reserved, never raised.
    static inline Engine::Event<const Currency&> onPlayerTaskDone;

    bool taskOnlyForAI = false;
    bool displayTaskIndicator = true;
    TaskSize m_taskSize = TaskSize::SmallTask;
    bool m_displayTaskRewards = true;
    const CurrencyAsset* currencyTypeRewarded = nullptr;
    Engine::Handle<TaskDisplay> m_taskDisplay;
    Engine::Handle<Engine::GameObject> m_taskTargetTFM;
    Engine::Handle<Engine::GameObject> m_aiTransformTarget;

    // (old state, new state), raised before the new state is stored.
    Engine::Event<TaskState, TaskState> OnTaskStateChanged;

    // ---- Properties ----
    Engine::GameObject* targetTFM() const { return m_taskTargetTFM.Get(); }
    // Where a worker walks to: the authored point, else the spot itself.
    Engine::GameObject& aiTransformTarget() const;
    Character* activeCharacter() const;
    void SetActiveCharacter(Character* character);
    TaskState TaskStatus() const { return m_taskStatus; }
    void SetTaskStatus(TaskState state);
    float TaskCurrentTimer() const { return m_taskCurrentTimer; }
    void SetTaskCurrentTimer(float value);
    float TaskCurrentCooldown() const { return m_taskCurrentCooldown; }
    void SetTaskCurrentCooldown(float value);
    // Entries of the idle-arcade arrays at m_taskSize; a missing entry reads as 0.
    float TaskFullTime() const;
    float TaskFullCooldown() const;
    std::uint64_t baseTaskReward() const;
    // base - 1 (never below 0) and base + 1 (never past the largest amount).
    std::uint64_t minTaskReward() const;
    std::uint64_t maxTaskReward() const;
    // base - 1, base or base + 1 with equal chance, drawn at each read; never below 0.
    std::uint64_t taskReward() const;
    const std::vector<Engine::Handle<Character>>& characters() const { return m_characters; }
    std::uint64_t currentTaskRewardGained() const { return m_currentTaskRewardGained; }
    float currentTaskRewardTick() const { return m_currentTaskRewardTick; }
    float startTaskTimer() const { return m_startTaskTimer; }
    bool isWorking() const { return static_cast<bool>(m_taskRoutine); }

    bool IsAvailableOrDoing() const;
    // Twice as fast while the task buff runs.
    virtual float ComputeTaskSpeedMultiplier() const;
    virtual bool CharacterCanDoTask(const Character& /*character*/) const { return true; }
    void OnTaskStart() { SetTaskStatus(TaskState::Doing); }
    void OnTaskProgress(Engine::GameObject& characterTransform);
    void OnTaskCancel();
    void OnTaskDone();
    void AddCurrency(const Currency& reward);
    void ResetTaskTimer();
    void Init();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnVolumeEnter(Engine::Collider& other) override;
    void OnVolumeLeave(Engine::Collider* other) override;

private:
    Engine::Routine TaskRoutine();
    bool UsesProgressiveReward() const;
    void Follow(Character* character);
    void CharacterLeft(Character* character);

    float m_startTaskTimer = 0.0f;
    std::uint64_t m_currentTaskRewardGained = 0;
    float m_currentTaskRewardTick = 0.0f;
    // The reward drawn for this round with progressive reward: what a whole round pays.
    std::uint64_t m_currentTaskReward = 0;
    std::vector<Engine::Handle<Character>> m_characters;
    Engine::Handle<Character> m_activeCharacter;
    Engine::RoutineHandle m_taskRoutine;
    TaskState m_taskStatus = TaskState::Ready;
    float m_taskCurrentTimer = 0.0f;
    float m_taskCurrentCooldown = 0.0f;
    Engine::Connection m_activeMove;
};

inline constexpr std::array<EnumEntry<TaskBehaviour::TaskSize>, 3> kTaskSizeNames{{
    {"SmallTask", TaskBehaviour::TaskSize::SmallTask},
    {"MediumTask", TaskBehaviour::TaskSize::MediumTask},
    {"BigTask", TaskBehaviour::TaskSize::BigTask},
}};
constexpr std::span<const EnumEntry<TaskBehaviour::TaskSize>> EnumEntries(TaskBehaviour::TaskSize) {
    return kTaskSizeNames;
}

} // namespace Tovel
