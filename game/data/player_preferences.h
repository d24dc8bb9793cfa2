#pragma once

#include "engine/platform/key_value_store.h"

#include <string_view>

namespace Tovel {

// Keys of the player's preferences in the key-value store. The texts are what stores written by
// earlier versions hold, so they never change.
namespace PlayerPrefKey {
inline constexpr std::string_view SoundActive = "muM46mbgv4674mblh353";
inline constexpr std::string_view VibrationActive = "kb457hfj343jbj3535l2";
inline constexpr std::string_view JoystickVisible = "kb457hfj343jbj3535l3";
inline constexpr std::string_view SfxVolume = "35ljnmh3546754jkbj078jh";
inline constexpr std::string_view MusicVolume = "445484dgyom4842wq6dkkqwp";
inline constexpr std::string_view EnableNotifications = "yqsui3zh85uu6ss4sp9q6m";
inline constexpr std::string_view FirstTimeOEPopup = "cuq36g7c744j3xfu60t2vsxq";
// Reserved: nothing reads or writes it.
inline constexpr std::string_view Language = "vlmzi4137cfneS867790uynsq";
} // namespace PlayerPrefKey

// The player's preferences as kept in the key-value store, beside the save file. Flags are
// stored as the integers 1 and 0 (any other integer reads as true), volumes as floats; a key
// that is missing, or holds another type, keeps its default.
struct PlayerPrefDatas {
    bool soundActive = true;
    bool vibrationActive = true;
    bool joystickVisible = false;
    float sfxVolume = 1.0f;
    float musicVolume = 1.0f;
    bool enableNotifications = true;
    bool firstTimeOEPopup = true;

    static PlayerPrefDatas LoadDatas(const Engine::KeyValueStore& store);
    // Sets all seven keys; the store reaches the disk when it is saved.
    void SaveDatas(Engine::KeyValueStore& store) const;
};

} // namespace Tovel
