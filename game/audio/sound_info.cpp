/*
 * Edits and searches the sound library and makes the weighted choice among a sound's clips.
 * Candidates and weights are parallel lists paired by index; the sum and the pick walk them in the
 * same way, so a draw below TotalWeight lands on a candidate.
 */
#include "game/audio/sound_info.h"

#include <algorithm>

namespace Tovel {

void SoundInfo::AddClip() {
    randomClips.emplace_back();
    weights.push_back(1.0f);
}

void SoundInfo::RemoveClip(std::size_t i) {
    if (i < randomClips.size()) {
        randomClips.erase(randomClips.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (i < weights.size()) {
        weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

float SoundInfo::TotalWeight() const {
    float total = 0.0f;
    for (std::size_t i = 0; i < randomClips.size() && i < weights.size(); ++i) {
        // A negative weight counts as 0, here and in PickClip.
        total += std::max(weights[i], 0.0f);
    }
    return total;
}

AudioClipRef SoundInfo::PickClip(float r) const {
    float running = 0.0f;
    for (std::size_t i = 0; i < randomClips.size() && i < weights.size(); ++i) {
        running += std::max(weights[i], 0.0f);
        // With weights 1, 0 and 3, a draw of 0.5 gives the first clip and 1.0 gives the third; the
        // comparison is strict, so weight 0 is never picked.
        if (running > r) {
            return randomClips[i];
        }
    }
    return clip;
}

std::vector<const SoundInfo*> SoundLibrairyInfo::GetAllTrackSound(SoundManagerTracks track) const {
    std::vector<const SoundInfo*> found;
    for (const SoundInfo& sound : allSounds) {
        if (sound.track == track) {
            found.push_back(&sound);
        }
    }
    return found;
}

SoundInfo& SoundLibrairyInfo::AddNewSound(SoundManagerTracks track) {
    // Growing the vector may move its elements, which invalidates pointers from Find and
    // GetAllTrackSound.
    SoundInfo& sound = allSounds.emplace_back();
    sound.track = track;
    return sound;
}

void SoundLibrairyInfo::RemoveSound(const SoundInfo& sound) {
    // Matches by address, so a copy of a sound removes nothing.
    std::erase_if(allSounds, [&sound](const SoundInfo& s) { return &s == &sound; });
}

const SoundInfo* SoundLibrairyInfo::Find(std::string_view name) const {
    const auto found = std::find_if(allSounds.begin(), allSounds.end(),
                                    [name](const SoundInfo& s) { return s.name == name; });
    return found != allSounds.end() ? &*found : nullptr;
}

} // namespace Tovel
