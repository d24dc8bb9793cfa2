/*
 * Runs a work spot through its rounds: Ready, Doing, Done, then Ready again after the cooldown.
 * Characters entering the zone are queued in m_characters and one of them is active; TaskRoutine
 * counts down the start delay for it and then calls OnTaskProgress once a frame. That moves the
 * work timer through SetTaskCurrentTimer, which ends the round at the full time and starts the
 * cooldown that Update runs down. SetTaskCurrentCooldown opens the next round on reaching 0. The
 * reward goes out through AddCurrency, either bit by bit during the work or whole in OnTaskDone.
 */
#include "game/world/task_behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/maths.h"
#include "game/app/application_manager.h"
#include "game/audio/haptic_player.h"
#include "game/characters/character.h"
#include "game/characters/character_movement.h"
#include "game/data/currency_asset.h"
#include "game/data/game_datas.h"
#include "game/economy/currency_transactions.h"
#include "game/economy/inventory.h"
#include "game/world/buff_manager.h"
#include "game/world/player_trigger.h"
#include "game/world/stack_manager.h"
#include "game/world/task_display.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovel {

namespace {

// A size outside the table gives a zero value, so an unset time or reward reads as 0: index 3 in a
// table of 3 entries is already outside.
template <typename T>
T EntryAt(const std::vector<T>& values, TaskBehaviour::TaskSize size) {
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(size));
    return static_cast<std::int32_t>(size) >= 0 && index < values.size() ? values[index] : T{};
}

// NaN counts as 0, so no timer can get stuck on it.
float ClampTime(float value, float maximum) {
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    return std::min(value, std::max(maximum, 0.0f));
}

const IdleArcadeSettings& Settings() {
    return ApplicationManager::config().idleArcade;
}

} // namespace

// ---- Properties ----

Engine::GameObject& TaskBehaviour::aiTransformTarget() const {
    Engine::GameObject* target = m_aiTransformTarget.Get();
    return target != nullptr ? *target : GetGameObject();
}

Character* TaskBehaviour::activeCharacter() const {
    return m_activeCharacter.Get();
}

// Naming the same character again changes nothing, so its start delay keeps running. A real change
// clears the old one's in-task flag and begins the delay anew.
void TaskBehaviour::SetActiveCharacter(Character* character) {
    if (m_activeCharacter.Get() == character) {
        return;
    }
    if (Character* previous = m_activeCharacter.Get()) {
        previous->SetIsInTask(false);
    }
    m_activeCharacter = character;
    m_startTaskTimer = Settings().timeBeforeTaskStarts;
}

// Listeners are told before m_taskStatus changes, so during the event the member still holds the
// old state and the new one is the argument.
void TaskBehaviour::SetTaskStatus(TaskState state) {
    if (state == m_taskStatus) {
        return;
    }
    OnTaskStateChanged.Raise(m_taskStatus, state);
    m_taskStatus = state;
}

float TaskBehaviour::TaskFullTime() const {
    const float time = EntryAt(Settings().taskFullTimeArray, m_taskSize);
    return time > 0.0f ? time : 0.0f;
}

float TaskBehaviour::TaskFullCooldown() const {
    const float time = EntryAt(Settings().taskCooldownTimeArray, m_taskSize);
    return time > 0.0f ? time : 0.0f;
}

std::uint64_t TaskBehaviour::baseTaskReward() const {
    return EntryAt(Settings().taskRewardAmountArray, m_taskSize);
}

std::uint64_t TaskBehaviour::minTaskReward() const {
    return Engine::Maths::SaturatingSub(baseTaskReward(), 1);
}

std::uint64_t TaskBehaviour::maxTaskReward() const {
    return Engine::Maths::SaturatingAdd(baseTaskReward(), 1);
}

// The minus case is separate because the amount is unsigned: a base of 0 stays 0 instead of
// wrapping round to a huge reward.
std::uint64_t TaskBehaviour::taskReward() const {
    const int offset = GetEngine().GetRandom().Range(-1, 2);
    const std::uint64_t base = baseTaskReward();
    return offset < 0 ? Engine::Maths::SaturatingSub(base, 1)
                      : Engine::Maths::SaturatingAdd(base, static_cast<std::uint64_t>(offset));
}

bool TaskBehaviour::UsesProgressiveReward() const {
    return Settings().useProgressiveReward;
}

bool TaskBehaviour::IsAvailableOrDoing() const {
    return m_taskStatus != TaskState::Done && GetGameObject().IsActiveInHierarchy();
}

void TaskBehaviour::SetTaskCurrentTimer(float value) {
    const float fullTime = TaskFullTime();
    m_taskCurrentTimer = ClampTime(value, fullTime);
    TaskDisplay* display = m_taskDisplay.Get();
    // The display shows what is left of the work: 2 s into 8 s gives 1 - 2 / 8 = 0.75. A
    // progressive spot's display isn't moved here.
    if (display != nullptr && !UsesProgressiveReward()) {
        display->ShowProgressionDisplay(true).SetProgression(
            fullTime > 0.0f ? 1.0f - m_taskCurrentTimer / fullTime : 1.0f);
    }
    // A spot without a work time can never be finished: finishing it would start a round that
    // is over at once, again and again.
    if (fullTime > 0.0f && m_taskCurrentTimer >= fullTime) {
        // The round is closed and paid before the cooldown is set, because a cooldown of 0 opens
        // the next round inside that call and puts the timer back to 0.
        SetTaskStatus(TaskState::Done);
        OnTaskDone();
        SetTaskCurrentCooldown(TaskFullCooldown());
        if (display != nullptr) {
            display->ShowProgressionDisplay(false);
        }
    }
}

// Above 0 the value is just stored. At 0 a new round begins at once, which is why ResetTaskTimer
// and OnTaskCancel pass 0 to start over.
void TaskBehaviour::SetTaskCurrentCooldown(float value) {
    m_taskCurrentCooldown = ClampTime(value, TaskFullCooldown());
    if (m_taskCurrentCooldown > 0.0f) {
        return;
    }
    if (UsesProgressiveReward()) {
        m_currentTaskReward = taskReward();
        // Time per unit of reward: 6 s for 3 units gives 2 s. For a reward of 0 the tick is
        // infinite, so the number of ticks works out as 0 without a division by zero.
        m_currentTaskRewardTick = m_currentTaskReward > 0
                                      ? TaskFullTime() / static_cast<float>(m_currentTaskReward)
                                      : std::numeric_limits<float>::infinity();
        m_currentTaskRewardGained = 0;
        if (TaskDisplay* display = m_taskDisplay.Get()) {
            display->ShowProgressionDisplay(true).SetProgression(1.0f);
        }
    }
    SetTaskStatus(TaskState::Ready);
    // 0 is below any full time that can finish a round, so the two setters don't call each other
    // endlessly.
    SetTaskCurrentTimer(0.0f);
}

// ---- Life ----

void TaskBehaviour::Awake() {
    if (displayTaskIndicator && !m_taskDisplay) {
        if (TaskDisplayPool* pool = TaskDisplayPool::Instance()) {
            m_taskDisplay = pool->GetElement(nullptr);
        }
    }
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<TaskBehaviour>(this)] {
        if (TaskBehaviour* task = self.Get()) {
            task->Init();
        }
    });
}

float TaskBehaviour::ComputeTaskSpeedMultiplier() const {
    return BuffManager::Multiplier(BuffType::Task);
}

void TaskBehaviour::Init() {
    if (!(EntryAt(Settings().taskFullTimeArray, m_taskSize) > 0.0f)) {
        Engine::Log::Error(Describe() + ": no work time above 0 for task size " +
                           std::to_string(static_cast<std::int32_t>(m_taskSize)) +
                           " in taskFullTimeArray; the task can never be finished");
    }
    ResetTaskTimer();
    if (TaskDisplay* display = m_taskDisplay.Get()) {
        const std::string type = currencyTypeRewarded != nullptr ? currencyTypeRewarded->name : "";
        display->InitTaskDisplay(Currency(type, baseTaskReward()), targetTFM(),
                                 m_displayTaskRewards);
    }
}

void TaskBehaviour::ResetTaskTimer() {
    m_startTaskTimer = Settings().timeBeforeTaskStarts;
    SetTaskCurrentCooldown(0.0f);
}

void TaskBehaviour::Update() {
    // The cooldown runs here, not in TaskRoutine, so it goes on with nobody in the zone.
    if (m_taskStatus == TaskState::Done) {
        SetTaskCurrentCooldown(m_taskCurrentCooldown - GetTime().GetDeltaTime());
    }
}

void TaskBehaviour::OnDestroy() {
    m_activeMove.Disconnect();
    if (TaskDisplayPool* pool = TaskDisplayPool::Instance()) {
        pool->HideElement(m_taskDisplay.Get());
    }
}

// ---- Characters in the zone ----

void TaskBehaviour::Follow(Character* character) {
    // The old connection goes first, so that only the active character's movement cancels the
    // work; others in the zone can move about without disturbing it.
    m_activeMove.Disconnect();
    SetActiveCharacter(character);
    if (character == nullptr) {
        return;
    }
    if (CharacterMovement* movement = character->characterMovement()) {
        m_activeMove = movement->onCharacterMove.Connect([this] { OnTaskCancel(); });
    }
}

// A character is listed once however many of its colliders enter. The first becomes active and
// later ones wait in order of arrival.
void TaskBehaviour::OnVolumeEnter(Engine::Collider& other) {
    Character* character = CharacterOf<Character>(other);
    if (character == nullptr ||
        std::find(m_characters.begin(), m_characters.end(), Engine::Handle<Character>(character)) !=
            m_characters.end()) {
        return;
    }
    m_characters.emplace_back(character);
    if (m_activeCharacter.Get() == nullptr) {
        Follow(character);
    }
    if (!m_taskRoutine) {
        m_taskRoutine = StartRoutine(TaskRoutine());
    }
}

void TaskBehaviour::OnVolumeLeave(Engine::Collider* other) {
    // A character destroyed inside leaves without a collider: every dead entry goes.
    CharacterLeft(other != nullptr ? CharacterOf<Character>(*other) : nullptr);
}

void TaskBehaviour::CharacterLeft(Character* character) {
    const bool activeLeft =
        m_activeCharacter.Get() == nullptr || m_activeCharacter.Get() == character;
    std::erase_if(m_characters, [character](const Engine::Handle<Character>& entry) {
        return !entry || entry.Get() == character;
    });
    if (!activeLeft) {
        return;
    }
    // The cancel comes before the handover, so the next in line finds a spot that is no longer
    // Doing and goes through the start delay.
    OnTaskCancel();
    Follow(m_characters.empty() ? nullptr : m_characters.front().Get());
}

Engine::Routine TaskBehaviour::TaskRoutine() {
    while (true) {
        std::erase_if(m_characters, [](const Engine::Handle<Character>& entry) { return !entry; });
        if (m_characters.empty()) {
            // Cleared so that OnVolumeEnter can start a new routine for the next arrival.
            m_taskRoutine = {};
            co_return;
        }
        if (Character* character = m_activeCharacter.Get()) {
            if (m_taskStatus == TaskState::Ready) {
                if (m_startTaskTimer <= 0.0f) {
                    OnTaskStart();
                } else {
                    m_startTaskTimer -= GetTime().GetDeltaTime();
                }
            } else if (m_taskStatus == TaskState::Doing) {
                character->SetIsInTask(true);
                OnTaskProgress(character->GetGameObject());
            }
        }
        co_await Engine::NextFrame{};
    }
}

// ---- Work ----

void TaskBehaviour::OnTaskProgress(Engine::GameObject& characterTransform) {
    if (m_taskStatus != TaskState::Doing) {
        return;
    }
    if (const Engine::GameObject* target = targetTFM()) {
        Engine::Transform& transform = characterTransform.GetTransform();
        Engine::Vector3 towards = target->GetTransform().GetPosition() - transform.GetPosition();
        towards.y = 0.0f;
        // Right above or below the target no level direction is left to normalise, so the
        // character keeps its rotation.
        if (towards.SqrMagnitude() > 1e-8f) {
            // Blends 0.3 of the target direction into the current one, so the turn is spread over
            // several frames.
            const Engine::Vector3 forward =
                Engine::Vector3::Lerp(transform.GetForward(), towards.Normalized(), 0.3f);
            if (forward.SqrMagnitude() > 1e-8f) {
                transform.SetRotation(Engine::Quaternion::LookRotation(forward));
            }
        }
    }
    // This may finish the round, so the state can be Done afterwards; while a cooldown runs the
    // timer stays at the full time and the reward check below still sees it.
    SetTaskCurrentTimer(m_taskCurrentTimer +
                        ComputeTaskSpeedMultiplier() * GetTime().GetDeltaTime());
    if (UsesProgressiveReward()) {
        // A whole round pays exactly what was drawn, whatever the rounding of the ticks.
        const std::uint64_t earned =
            m_taskCurrentTimer >= TaskFullTime() && TaskFullTime() > 0.0f
                ? m_currentTaskReward
                : std::min(m_currentTaskReward, Engine::Maths::SaturatingToU64(std::floor(
                                                    m_taskCurrentTimer / m_currentTaskRewardTick)));
        // Only the growth is paid. With a tick of 2 s, 4.5 s of work earns floor(2.25) = 2; if 1
        // was paid before, 1 more goes out. The total survives a cancel, so resumed work doesn't
        // pay the same unit twice.
        if (earned > m_currentTaskRewardGained) {
            const std::string type =
                currencyTypeRewarded != nullptr ? currencyTypeRewarded->name : "";
            AddCurrency(Currency(type, earned - m_currentTaskRewardGained));
            m_currentTaskRewardGained = earned;
        }
    }
    if (dynamic_cast<PlayerCharacter*>(m_activeCharacter.Get()) != nullptr) {
        onPlayerTaskProgress.Raise();
    }
}

// Moving or leaving restarts the start delay in any state. Work under way goes back to Ready: a
// progressive spot keeps its timer and paid total and resumes from there, any other begins again
// from 0.
void TaskBehaviour::OnTaskCancel() {
    m_startTaskTimer = Settings().timeBeforeTaskStarts;
    if (m_taskStatus != TaskState::Doing) {
        return;
    }
    if (UsesProgressiveReward()) {
        SetTaskStatus(TaskState::Ready);
    } else {
        SetTaskCurrentCooldown(0.0f);
    }
}

void TaskBehaviour::OnTaskDone() {
    Character* character = m_activeCharacter.Get();
    if (character != nullptr) {
        character->SetIsInTask(false);
    }
    if (dynamic_cast<PlayerCharacter*>(character) != nullptr) {
        HapticPlayer::PlayGlobalHaptic(HapticType::SoftImpact, false);
    }
    // A progressive spot has its reward paid by OnTaskProgress, so paying here too would double
    // it.
    if (!UsesProgressiveReward()) {
        AddCurrency(Currency(currencyTypeRewarded != nullptr ? currencyTypeRewarded->name : "",
                             taskReward()));
    }
}

void TaskBehaviour::AddCurrency(const Currency& reward) {
    Character* character = m_activeCharacter.Get();
    const bool toPlayer = dynamic_cast<PlayerCharacter*>(character) != nullptr;
    CurrencyAnimation animation = Settings().taskCurrencyAnimation;
    // A worker's pay never flies to the screen.
    if (!toPlayer && animation == CurrencyAnimation::WorldAndUI) {
        animation = CurrencyAnimation::WorldAndCharacter;
    }
    CurrencyExchangeParameters parameters;
    parameters.currencySent = reward;
    parameters.currencyReceived = reward;
    parameters.originTarget = FollowingUtility(targetTFM());
    parameters.stackOriginTarget = parameters.originTarget;
    // With nobody active the destination and the receiving inventory stay at their defaults.
    if (character != nullptr) {
        Inventory* inventory = character->inventory();
        parameters.destinationTarget = FollowingUtility(
            inventory != nullptr ? &inventory->GetGameObject() : &character->GetGameObject());
        // The pile has its own target, so stacked goods can land elsewhere than the inventory's
        // object; without a StackManager both are the same.
        const StackManager* stack = character->stackManager();
        parameters.stackDestinationTarget = stack != nullptr
                                                ? stack->GetFollowingUtility(reward.type)
                                                : parameters.destinationTarget;
        parameters.receiverInventory = inventory;
    }
    parameters.receivedCurrencyIsRatio = false;
    CurrencyTransactions::SendCurrency(animation, parameters, FeedbackFlags::None,
                                       toPlayer ? FeedbackFlags::Haptic | FeedbackFlags::Sound
                                                : FeedbackFlags::None);
}

} // namespace Tovel
