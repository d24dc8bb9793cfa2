/*
 * Ages the timed buffs in the saved data and raises events as they start, change, tick and end.
 * Interaction requests reach AddBuff through an event connected in Awake; Init, run once the game
 * data are ready, opens the way for RunDown, which both Update and the time-away callback feed.
 * The static queries read the same saved list and report no buff until it is available.
 */
#include "game/world/buff_manager.h"

#include "engine/math/maths.h"
#include "game/app/application_manager.h"
#include "game/data/game_datas.h"
#include "game/world/interact_behaviour.h"
#include "game/world/time_away.h"

#include <algorithm>
#include <array>

namespace Tovel {

namespace {

// Null until both the application and the game data are initialised. The pointer leads to the
// saved list itself, so edits through it change the save and need SetDirty.
std::vector<Buff>* CurrentBuffs() {
    if (!ApplicationManager::isInitialized() || !GameDatas::IsInitialized()) {
        return nullptr;
    }
    return &ApplicationManager::datas().currentBuffs();
}

} // namespace

void BuffManager::Awake() {
    Singleton<BuffManager>::Awake();
    // A second instance must stop here, or each request would be applied twice.
    if (!IsInstance()) {
        return;
    }
    m_connections +=
        TaskSpeedInteractEvent::onTaskSpeedInteract.Connect([this](const BuffRequest& request) {
            AddBuff(request.type, request.duration, request.totalDuration,
                    request.additive ? BuffMode::Additive : BuffMode::Set);
        });
    // The callback may run after this manager is gone, so it holds a handle and checks it instead
    // of capturing a raw pointer.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<BuffManager>(this)] {
        if (BuffManager* manager = self.Get()) {
            manager->Init();
        }
    });
}

void BuffManager::OnDestroy() {
    // The connected lambdas capture a raw this, so they must not stay connected past destruction.
    m_connections.Clear();
}

void BuffManager::Init() {
    m_isInit = true;
    m_connections +=
        ConnectTimeAway(s_timeAwayApplied, [this](float seconds) { RunDown(seconds); });
    StartRoutine(AnnounceRestoredBuffs());
}

Engine::Routine BuffManager::AnnounceRestoredBuffs() {
    // Waiting for the end of the frame lets listeners that connect later in this frame still hear
    // of the restored buffs. The false flag tells these from new buffs, which AddBuff announces
    // with true.
    co_await Engine::EndOfFrame{};
    for (const BuffType type : {BuffType::Money, BuffType::Task}) {
        if (HasBuffOfType(type)) {
            onBuffStart.Raise(type, false);
        }
    }
}

void BuffManager::Update() {
    if (m_isInit) {
        RunDown(GetTime().GetDeltaTime());
    }
}

void BuffManager::RunDown(float seconds) {
    std::vector<Buff>* buffs = CurrentBuffs();
    if (buffs == nullptr || buffs->empty()) {
        return;
    }
    // The time left is saved with the rest, so a quit keeps what ran down.
    ApplicationManager::datas().SetDirty(true);
    // Backwards, so removing an entry shifts only those already visited.
    for (std::size_t i = buffs->size(); i-- > 0;) {
        Buff& buff = (*buffs)[i];
        if (buff.unlockUnlimited) {
            onBuffTick.Raise(buff);
            continue;
        }
        buff.remaingDuration -= seconds;
        // A buff at exactly 0 still counts: 0.5 left minus 0.5 stays in the list and ends on the
        // next step that takes time off.
        if (buff.remaingDuration < 0.0f) {
            // Copied because the removal invalidates the reference, while the event still needs
            // the type.
            const Buff ended = buff;
            ApplicationManager::datas().RemoveBuff(ended);
            onBuffEnd.Raise(ended.buffType);
            // A listener may have changed the list.
            if (i > buffs->size()) {
                // If the buff at index 3 of 4 ends and a listener empties the list, i drops from 3
                // to 0 and the loop stops instead of indexing past the end.
                i = buffs->size();
            }
            continue;
        }
        onBuffTick.Raise(buff);
    }
}

// Keeps one buff per type by changing the existing one; totalDuration is used only for a new buff.
// With 20 left of a full length of 60, adding 30 gives 50 of 90, while setting 30 gives 30 of 60.
// An unlimited buff keeps its times, but the update is still raised.
void BuffManager::AddBuff(BuffType buffType, float duration, float totalDuration, BuffMode mode) {
    std::vector<Buff>* buffs = CurrentBuffs();
    if (buffs == nullptr) {
        return;
    }
    if (Buff* buff = GetBuffOfType(buffType)) {
        if (!buff->unlockUnlimited) {
            if (mode == BuffMode::Additive) {
                buff->duration += duration;
                buff->remaingDuration += duration;
                // The display's full length grows with it, so the badge's fill stays within 0..1.
                buff->totalDuration += duration;
            } else {
                buff->duration = duration;
                buff->remaingDuration = duration;
                // A reset to more than the badge's full length would overfill it.
                buff->totalDuration = std::max(buff->totalDuration, duration);
            }
        }
        ApplicationManager::datas().SetDirty(true);
        onBuffUpdate.Raise(buffType, true);
        return;
    }
    Buff buff;
    buff.duration = duration;
    buff.totalDuration = totalDuration;
    buff.remaingDuration = duration;
    buff.buffType = buffType;
    ApplicationManager::datas().AddBuff(buff);
    onBuffStart.Raise(buffType, true);
}

bool BuffManager::HasBuffOfType(BuffType type) {
    return GetBuffOfType(type) != nullptr;
}

// The result points into the saved vector, so adding or removing a buff can leave it dangling; use
// it at once.
Buff* BuffManager::GetBuffOfType(BuffType type) {
    std::vector<Buff>* buffs = CurrentBuffs();
    if (buffs == nullptr) {
        return nullptr;
    }
    for (Buff& buff : *buffs) {
        if (buff.buffType == type) {
            return &buff;
        }
    }
    return nullptr;
}

float BuffManager::Multiplier(BuffType type) {
    return HasBuffOfType(type) ? BuffedMultiplier : 1.0f;
}

std::uint64_t BuffManager::SoftPaid(std::uint64_t amount) {
    return HasBuffOfType(BuffType::Money) ? Engine::Maths::SaturatingAdd(amount, amount) : amount;
}

// The events are static and outlive any manager, so their listeners must be dropped here and have
// to connect again afterwards.
void BuffManager::ResetClassState() {
    onBuffEnd.Clear();
    onBuffStart.Clear();
    onBuffUpdate.Clear();
    onBuffTick.Clear();
    s_timeAwayApplied = 0;
}

} // namespace Tovel
