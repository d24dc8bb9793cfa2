#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Engine {

// Groups that sources play into, each with a volume in decibels, chained to a parent group so
// that the master's volume scales everything under it. A group's volume can be exposed under a
// parameter name, which is how the game sets it.
class AudioMixer {
public:
    using GroupId = int;
    static constexpr GroupId NoGroup = -1;
    // At or below this the group is silent.
    static constexpr float SilentDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;

    // A group of that name already there is returned as it is.
    GroupId AddGroup(std::string name, GroupId parent = NoGroup);
    GroupId FindGroup(std::string_view name) const;

    // Exposes the group's volume as the named parameter (a second exposure renames nothing: the
    // first group keeps the name).
    void ExposeVolume(std::string parameter, GroupId group);
    // False for an unknown parameter. Decibels are clamped to SilentDecibels..MaxDecibels; a
    // value that is not a number is ignored.
    bool SetFloat(std::string_view parameter, float decibels);
    std::optional<float> GetFloat(std::string_view parameter) const;

    // The group's linear gain: its volume times that of every group above it; 1 for NoGroup.
    float Gain(GroupId group) const;

    static float DecibelsToGain(float decibels);

private:
    struct Group {
        std::string name;
        GroupId parent = NoGroup;
        float decibels = 0.0f;
    };
    struct Parameter {
        std::string name;
        GroupId group = NoGroup;
    };

    const Parameter* FindParameter(std::string_view name) const;
    bool IsGroup(GroupId group) const {
        return group >= 0 && group < static_cast<GroupId>(m_groups.size());
    }

    std::vector<Group> m_groups;
    std::vector<Parameter> m_parameters;
};

} // namespace Tovel::Engine
