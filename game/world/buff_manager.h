#pragma once

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/data/buff.h"
#include "game/data/singleton.h"

#include <cstdint>

namespace Tovel {

// Starts, extends and ends the timed buffs kept in the saved data and tells the game panel. The
// money buff doubles the Soft paid by blooms and trades; the task buff makes task spots work
// twice as fast. Buffs run down while the game runs and while it is away.
class BuffManager final : public Singleton<BuffManager> {
public:
    enum class BuffMode { Set = 0, Additive = 1 };

    static constexpr float BuffedMultiplier = 2.0f;

    static inline Engine::Event<BuffType> onBuffEnd;
    static inline Engine::Event<BuffType, bool> onBuffStart;
    static inline Engine::Event<BuffType, bool> onBuffUpdate;
    static inline Engine::Event<const Buff&> onBuffTick;

    // Extends (Additive), restarts (Set) or starts the buff of that type.
    void AddBuff(BuffType buffType, float duration, float totalDuration, BuffMode mode);
    static bool HasBuffOfType(BuffType type);
    // The first current buff of that type, or null.
    static Buff* GetBuffOfType(BuffType type);
    // BuffedMultiplier while a buff of that type runs, else 1.
    static float Multiplier(BuffType type);
    // The amount, doubled (saturating) while the money buff runs.
    static std::uint64_t SoftPaid(std::uint64_t amount);

    bool isInit() const { return m_isInit; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void ResetClassState();

private:
    void Init();
    Engine::Routine AnnounceRestoredBuffs();
    // Runs the buffs down by `seconds`; ends those that went below 0.
    void RunDown(float seconds);

    bool m_isInit = false;
    Engine::ConnectionList m_connections;
    static inline std::uint32_t s_timeAwayApplied = 0;
};

} // namespace Tovel
