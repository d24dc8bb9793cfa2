#include "game/world/buff_manager.h"

#include "engine/core/engine.h"
#include "game/app/application_manager.h"

#include <algorithm>

namespace Tovel {

namespace {

Buff* FindBuff(BuffType type) {
    if (!GameDatas::IsInitialized()) {
        return nullptr;
    }
    std::vector<Buff>& buffs = ApplicationManager::datas().currentBuffs();
    const auto it = std::find_if(buffs.begin(), buffs.end(),
                                 [type](const Buff& b) { return b.buffType == type; });
    return it != buffs.end() ? &*it : nullptr;
}

} // namespace

void BuffManager::Awake() {
    Singleton<BuffManager>::Awake();
    if (!IsInstance()) {
        return;
    }
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<BuffManager>(this)] {
        if (BuffManager* manager = self.Get()) {
            manager->Init();
        }
    });
}

void BuffManager::Init() {
    m_isInit = true;
    StartRoutine(AnnounceRestoredBuffs());
}

Engine::Routine BuffManager::AnnounceRestoredBuffs() {
    co_await Engine::EndOfFrame{};
    for (const BuffType type : {BuffType::Money, BuffType::Task}) {
        if (HasBuffOfType(type)) {
            onBuffStart.Raise(type, false);
        }
    }
}

void BuffManager::Update() {
    if (!m_isInit || !GameDatas::IsInitialized()) {
        return;
    }
    GameDatas& datas = ApplicationManager::datas();
    std::vector<Buff>& buffs = datas.currentBuffs();
    const float dt = GetTime().GetDeltaTime();
    for (std::size_t i = buffs.size(); i-- > 0;) {
        Buff& buff = buffs[i];
        if (buff.unlockUnlimited) {
            onBuffTick.Raise(buff);
            continue;
        }
        buff.remaingDuration -= dt;
        if (buff.remaingDuration < 0.0f) {
            const Buff ended = buff;
            onBuffEnd.Raise(ended.buffType);
            datas.RemoveBuff(ended);
        } else {
            onBuffTick.Raise(buff);
        }
    }
}

void BuffManager::AddBuff(BuffType buffType, float duration, float totalDuration, BuffMode mode) {
    if (!GameDatas::IsInitialized()) {
        return;
    }
    if (Buff* buff = FindBuff(buffType)) {
        if (!buff->unlockUnlimited) {
            if (mode == BuffMode::Additive) {
                buff->duration += duration;
                buff->remaingDuration += duration;
            } else {
                buff->duration = duration;
                buff->remaingDuration = duration;
            }
        }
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
    return FindBuff(type) != nullptr;
}

const Buff* BuffManager::GetBuffOfType(BuffType type) {
    return FindBuff(type);
}

} // namespace Tovel
