/*
 * Stores volume groups in a vector and uses their indexes as ids. Parameters are names that lead
 * to a group, setting one writes that group's decibels, and the gain is computed on request by
 * walking up the parents. Groups are never removed, so an id stays valid for the life of the
 * mixer.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

AudioMixer::GroupId AudioMixer::AddGroup(std::string name, GroupId parent) {
    if (const GroupId existing = FindGroup(name); existing != NoGroup) {
        return existing;
    }
    // An unknown parent makes the new group a root.
    m_groups.push_back({std::move(name), IsGroup(parent) ? parent : NoGroup, 0.0f});
    return static_cast<GroupId>(m_groups.size()) - 1;
}

AudioMixer::GroupId AudioMixer::FindGroup(std::string_view name) const {
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [name](const Group& g) { return g.name == name; });
    return found != m_groups.end() ? static_cast<GroupId>(found - m_groups.begin()) : NoGroup;
}

void AudioMixer::ExposeVolume(std::string parameter, GroupId group) {
    // Only existing groups get a parameter, which lets SetFloat and GetFloat index without a check
    // of their own.
    if (IsGroup(group) && FindParameter(parameter) == nullptr) {
        m_parameters.push_back({std::move(parameter), group});
    }
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    const auto found = std::find_if(m_parameters.begin(), m_parameters.end(),
                                    [name](const Parameter& p) { return p.name == name; });
    // Points into the vector, so it must not be kept across a later ExposeVolume.
    return found != m_parameters.end() ? &*found : nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Parameter* found = FindParameter(parameter);
    if (found == nullptr) {
        return false;
    }
    // Clamping would let NaN through, hence the separate test; the call still reports the
    // parameter as found.
    if (!std::isnan(decibels)) {
        m_groups[static_cast<std::size_t>(found->group)].decibels =
            std::clamp(decibels, SilentDecibels, MaxDecibels);
    }
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const Parameter* found = FindParameter(parameter);
    if (found == nullptr) {
        return std::nullopt;
    }
    return m_groups[static_cast<std::size_t>(found->group)].decibels;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Every 20 dB is a factor of 10: 0 gives 1 and -20 gives 0.1. The floor gives exactly 0
    // instead of 0.0001.
    return decibels <= SilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::Gain(GroupId group) const {
    float gain = 1.0f;
    // The parent is always added before its children, so the chain ends.
    for (GroupId at = group; IsGroup(at); at = m_groups[static_cast<std::size_t>(at)].parent) {
        // A group at -20 dB under a master at -20 dB ends at 0.1 * 0.1 = 0.01, and one silent
        // group in the chain silences the result.
        gain *= DecibelsToGain(m_groups[static_cast<std::size_t>(at)].decibels);
    }
    return gain;
}

} // namespace Tovel::Engine
