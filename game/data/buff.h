#pragma once

#include <cstdint>
#include <string_view>

namespace Tovel {

enum class BuffType : std::int32_t {
    Money = 0,
    Task = 1,
};

// A timed bonus kept in the saved data while it runs.
struct Buff {
    static constexpr std::string_view typeName = "Buff";

    float duration = 0.0f;
    float totalDuration = 0.0f;
    float remaingDuration = 0.0f; // spelled as stored in the save file
    BuffType buffType = BuffType::Money;
    bool unlockUnlimited = false;

    template <typename F>
    void VisitFields(F&& field) {
        field("duration", duration);
        field("totalDuration", totalDuration);
        field("remaingDuration", remaingDuration);
        field("buffType", buffType);
        field("unlockUnlimited", unlockUnlimited);
    }

    bool operator==(const Buff&) const = default;
};

} // namespace Tovel
