/*
 * Copies the player's preferences between a key-value store and a PlayerPrefDatas. Loading starts
 * from a default-constructed record and passes each member's current value as the fallback, so the
 * defaults live only in the struct. Loading and saving use the same keys, and a preference added
 * to one needs its line in the other.
 */
#include "game/data/player_preferences.h"

namespace Tovel {

namespace {

// The flag serves as its own fallback: a missing key hands back the 1 or 0 made from it and leaves
// it as it was.
void ReadFlag(const Engine::KeyValueStore& store, std::string_view key, bool& flag) {
    flag = store.GetInt(key, flag ? 1 : 0) != 0;
}

void WriteFlag(Engine::KeyValueStore& store, std::string_view key, bool flag) {
    store.SetInt(key, flag ? 1 : 0);
}

} // namespace

PlayerPrefDatas PlayerPrefDatas::LoadDatas(const Engine::KeyValueStore& store) {
    PlayerPrefDatas datas;
    ReadFlag(store, PlayerPrefKey::SoundActive, datas.soundActive);
    ReadFlag(store, PlayerPrefKey::VibrationActive, datas.vibrationActive);
    ReadFlag(store, PlayerPrefKey::JoystickVisible, datas.joystickVisible);
    datas.musicVolume = store.GetFloat(PlayerPrefKey::MusicVolume, datas.musicVolume);
    datas.sfxVolume = store.GetFloat(PlayerPrefKey::SfxVolume, datas.sfxVolume);
    ReadFlag(store, PlayerPrefKey::EnableNotifications, datas.enableNotifications);
    ReadFlag(store, PlayerPrefKey::FirstTimeOEPopup, datas.firstTimeOEPopup);
    return datas;
}

void PlayerPrefDatas::SaveDatas(Engine::KeyValueStore& store) const {
    WriteFlag(store, PlayerPrefKey::SoundActive, soundActive);
    WriteFlag(store, PlayerPrefKey::VibrationActive, vibrationActive);
    WriteFlag(store, PlayerPrefKey::JoystickVisible, joystickVisible);
    store.SetFloat(PlayerPrefKey::MusicVolume, musicVolume);
    store.SetFloat(PlayerPrefKey::SfxVolume, sfxVolume);
    WriteFlag(store, PlayerPrefKey::EnableNotifications, enableNotifications);
    WriteFlag(store, PlayerPrefKey::FirstTimeOEPopup, firstTimeOEPopup);
}

} // namespace Tovel
