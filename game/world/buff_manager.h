#pragma once

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/data/buff.h"
#include "game/data/singleton.h"

namespace Tovel {

// Runs the timed bonuses kept in the saved data: starts, extends and ends them and tells the
// heads-up display. Buffs run down on game time while the game runs, in any world.
class BuffManager final : public Singleton<BuffManager> {
public:
    enum class BuffMode { Set = 0, Additive = 1 };

    static inline Engine::Event<BuffType> onBuffEnd;
    static inline Engine::Event<BuffType, bool> onBuffStart;
    static inline Engine::Event<BuffType, bool> onBuffUpdate;
    static inline Engine::Event<const Buff&> onBuffTick;

    // A running buff of the type is extended (Additive) or reset (Set) unless unlimited;
    // otherwise a new one starts.
    void AddBuff(BuffType buffType, float duration, float totalDuration, BuffMode mode);
    static bool HasBuffOfType(BuffType type);
    // The first running buff of the type; null without one.
    static const Buff* GetBuffOfType(BuffType type);

    void Awake() override;
    void Update() override;

private:
    void Init();
    // Announces the buffs restored from the save once the frame's other set-ups are done.
    Engine::Routine AnnounceRestoredBuffs();

    bool m_isInit = false;
};

} // namespace Tovel
