#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tovel {

// The state of a choice giver; a remembered choice keeps the option that was taken.
enum class ChoiceState : std::int32_t {
    WaitingForChoice = 0,
    FirstOption = 1,
    SecondOption = 2,
    ThirdOption = 3,
};

// A choice taken by the player, remembered in the saved data for its remaining time.
struct Choice {
    static constexpr std::string_view typeName = "Choice";

    std::string choiceName;
    float remainingDuration = 0.0f;
    ChoiceState currentChoiceState = ChoiceState::WaitingForChoice;

    template <typename F>
    void VisitFields(F&& field) {
        field("choiceName", choiceName);
        field("remainingDuration", remainingDuration);
        field("currentChoiceState", currentChoiceState);
    }

    bool operator==(const Choice&) const = default;
};

} // namespace Tovel
