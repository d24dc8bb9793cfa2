/*
 * Checks how player preferences travel between a PlayerPrefDatas value and a key-value store.
 * LoadDatas fills in a default for a key that is absent or of another type, and SaveDatas writes
 * the fields back under fixed keys. Each test gets a fresh store in its own temporary folder, so
 * no values carry over between tests.
 */
#include "game/data/player_preferences.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class PlayerPrefDatasTest : public ::testing::Test {
protected:
    // Must stay declared before m_store: members are built in this order, and the store's path
    // comes from the folder.
    Testing::TempFolder m_folder;
    Engine::KeyValueStore m_store{m_folder / "preferences.json"};
};

// Flags are stored as integers and volumes as floats, so the two groups are checked with different
// getters. Language is in neither, as SaveDatas does not write it.
constexpr std::string_view FlagKeys[] = {
    PlayerPrefKey::SoundActive,      PlayerPrefKey::VibrationActive,
    PlayerPrefKey::JoystickVisible,  PlayerPrefKey::EnableNotifications,
    PlayerPrefKey::FirstTimeOEPopup,
};
constexpr std::string_view VolumeKeys[] = {PlayerPrefKey::SfxVolume, PlayerPrefKey::MusicVolume};

// If one of these texts changed, a value saved under the old text would no longer be found and its
// default would be used.
TEST(PlayerPrefKey, KeysAreTheStoredTexts) {
    EXPECT_EQ(PlayerPrefKey::SoundActive, "muM46mbgv4674mblh353");
    EXPECT_EQ(PlayerPrefKey::VibrationActive, "kb457hfj343jbj3535l2");
    EXPECT_EQ(PlayerPrefKey::JoystickVisible, "kb457hfj343jbj3535l3");
    EXPECT_EQ(PlayerPrefKey::SfxVolume, "35ljnmh3546754jkbj078jh");
    EXPECT_EQ(PlayerPrefKey::MusicVolume, "445484dgyom4842wq6dkkqwp");
    EXPECT_EQ(PlayerPrefKey::EnableNotifications, "yqsui3zh85uu6ss4sp9q6m");
    EXPECT_EQ(PlayerPrefKey::FirstTimeOEPopup, "cuq36g7c744j3xfu60t2vsxq");
    EXPECT_EQ(PlayerPrefKey::Language, "vlmzi4137cfneS867790uynsq");
}

TEST_F(PlayerPrefDatasTest, EmptyStoreGivesDefaultsAndTheFirstSaveWritesAllSevenKeys) {
    const PlayerPrefDatas datas = PlayerPrefDatas::LoadDatas(m_store);
    EXPECT_TRUE(datas.soundActive);
    EXPECT_TRUE(datas.vibrationActive);
    EXPECT_FALSE(datas.joystickVisible);
    EXPECT_EQ(datas.sfxVolume, 1.0f);
    EXPECT_EQ(datas.musicVolume, 1.0f);
    EXPECT_TRUE(datas.enableNotifications);
    EXPECT_TRUE(datas.firstTimeOEPopup);

    datas.SaveDatas(m_store);
    for (const std::string_view key : FlagKeys) {
        EXPECT_TRUE(m_store.HasKey(key)) << key;
        // The fallback -1 differs from both stored flag values, so a missing or mistyped key
        // cannot pass as 0 or 1.
        EXPECT_EQ(m_store.GetInt(key, -1), key == PlayerPrefKey::JoystickVisible ? 0 : 1) << key;
    }
    for (const std::string_view key : VolumeKeys) {
        EXPECT_EQ(m_store.GetFloat(key, -1.0f), 1.0f) << key << " is stored as a float";
        EXPECT_EQ(m_store.GetInt(key, -1), -1) << key << " is not an integer";
    }
    EXPECT_FALSE(m_store.HasKey(PlayerPrefKey::Language));
}

TEST_F(PlayerPrefDatasTest, StoredValuesAreReadBackThroughTheFile) {
    // Each field is set to something other than its default, so a field that was not saved or not
    // loaded would show.
    PlayerPrefDatas datas;
    datas.soundActive = false;
    datas.vibrationActive = false;
    datas.joystickVisible = true;
    datas.sfxVolume = 0.25f;
    datas.musicVolume = 0.5f;
    datas.enableNotifications = false;
    datas.firstTimeOEPopup = false;
    datas.SaveDatas(m_store);
    ASSERT_TRUE(m_store.Save());

    // A second store opened on the same path sees only what Save put in the file.
    const PlayerPrefDatas read =
        PlayerPrefDatas::LoadDatas(Engine::KeyValueStore(m_store.FilePath()));
    EXPECT_FALSE(read.soundActive);
    EXPECT_FALSE(read.vibrationActive);
    EXPECT_TRUE(read.joystickVisible);
    EXPECT_EQ(read.sfxVolume, 0.25f);
    EXPECT_EQ(read.musicVolume, 0.5f);
    EXPECT_FALSE(read.enableNotifications);
    EXPECT_FALSE(read.firstTimeOEPopup);
}

// Loading reduces the integer to a bool, so the original number is lost on the next save: 2 and -7
// both come back as 1.
TEST_F(PlayerPrefDatasTest, AnyNonZeroIntegerIsTrueAndIsWrittenBackAsOne) {
    m_store.SetInt(PlayerPrefKey::SoundActive, 2);
    m_store.SetInt(PlayerPrefKey::JoystickVisible, -7);
    const PlayerPrefDatas datas = PlayerPrefDatas::LoadDatas(m_store);
    EXPECT_TRUE(datas.soundActive);
    EXPECT_TRUE(datas.joystickVisible);
    datas.SaveDatas(m_store);
    EXPECT_EQ(m_store.GetInt(PlayerPrefKey::SoundActive), 1);
    EXPECT_EQ(m_store.GetInt(PlayerPrefKey::JoystickVisible), 1);
}

// Each stored value would give a different result if it were converted: 0.0 would turn sound off,
// the text 1 would show the joystick, and integer 0 would mute the music.
TEST_F(PlayerPrefDatasTest, KeyOfTheWrongTypeKeepsTheDefault) {
    m_store.SetFloat(PlayerPrefKey::SoundActive, 0.0f);
    m_store.SetString(PlayerPrefKey::JoystickVisible, "1");
    m_store.SetInt(PlayerPrefKey::MusicVolume, 0);
    const PlayerPrefDatas datas = PlayerPrefDatas::LoadDatas(m_store);
    EXPECT_TRUE(datas.soundActive);
    EXPECT_FALSE(datas.joystickVisible);
    EXPECT_EQ(datas.musicVolume, 1.0f);
}

} // namespace
} // namespace Tovel
