#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// What gameplay asks of the sound system: play a library sound by name, play one of the UI
// keys with volume and pitch multipliers, pause and resume everything (while an ad shows).
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlaySound(std::string_view soundName) = 0;
    virtual void PlayUISound(std::string_view soundKey, float volumeMultiplier,
                             float pitchMultiplier) = 0;
    virtual void PauseAllSounds() = 0;
    virtual void ResumeAllSounds() = 0;
};

// The sound player the game plays through. Until a sound system is installed, a silent one
// keeps a list of what was asked, which is also what tests read.
class Sounds {
public:
    static ISoundPlayer& Player();
    // Null restores the built-in silent player.
    static void SetPlayer(std::unique_ptr<ISoundPlayer> player);
};

class SilentSoundPlayer final : public ISoundPlayer {
public:
    void PlaySound(std::string_view soundName) override { m_played.emplace_back(soundName); }
    void PlayUISound(std::string_view soundKey, float, float) override {
        m_played.emplace_back(soundKey);
    }
    void PauseAllSounds() override { m_paused = true; }
    void ResumeAllSounds() override { m_paused = false; }

    const std::vector<std::string>& Played() const { return m_played; }
    bool IsPaused() const { return m_paused; }

private:
    std::vector<std::string> m_played;
    bool m_paused = false;
};

} // namespace Tovel
