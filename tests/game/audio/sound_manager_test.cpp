/*
 * Plays short made-up clips through a real SoundManager and checks its sources, its mixer levels,
 * its saved settings and the list of started sounds. A play takes a free source from the pool, or
 * makes one, and a timer gives it back when the clip's length has passed, so many tests simply
 * advance the clock to just before and just after that moment. Volumes are set as linear factors
 * but held by the mixer in decibels. While it lives, the manager also serves as the game's global
 * sound player. The last test uses the library synthesised at start-up instead of the small one.
 */
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/platform/atomic_file.h"
#include "game/audio/sound_manager.h"
#include "game/audio/synth_sound_library.h"
#include "tests/support/game_fixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace Tovel {
namespace {

using Engine::AudioSource;
using Engine::LogLevel;

// A constant level of 0.5 at 8000 samples a second, so the length follows from the sample count:
// 1.0 s is 8000 samples. The clip's name matters, as a one-off source's object is named after it.
AudioClipRef Flat(std::string name, float seconds) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = 8000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 8000.0f), 0.5f);
    return clip;
}

class SoundManagerTest : public Testing::GameFixture {
protected:
    // A library with a one-second effect, a short UI click and a music loop.
    static std::shared_ptr<SoundLibrairyInfo> SmallLibrary() {
        // Each entry is filled in before the next is added, so no reference from AddNewSound is
        // used after the library has grown.
        auto library = std::make_shared<SoundLibrairyInfo>();
        SoundInfo& beep = library->AddNewSound(SoundManagerTracks::Sfx);
        beep.SetName("Beep");
        beep.SetClip(Flat("beep", 1.0f));
        SoundInfo& click = library->AddNewSound(SoundManagerTracks::UI);
        click.SetName("ClickBtn");
        click.SetClip(Flat("click", 0.1f));
        SoundInfo& music = library->AddNewSound(SoundManagerTracks::Music);
        music.SetName("Loop");
        music.SetClip(Flat("loop", 2.0f));
        music.SetType(SoundInfo::Loop);
        return library;
    }

    SoundManager& MakeManager(std::shared_ptr<const SoundLibrairyInfo> library = SmallLibrary(),
                              bool poolCanExpand = true) {
        Engine::GameObject& object = GetEngine().CreateGameObject("SoundManager");
        // Inactive until PoolCanExpand is set, so the manager starts with the library and the pool
        // rule the test asked for.
        object.SetActive(false);
        SoundManager& manager = object.AddComponent<SoundManager>(std::move(library));
        manager.PoolCanExpand = poolCanExpand;
        object.SetActive(true);
        return manager;
    }

    const SoundInfo* Find(SoundManager& manager, std::string_view name) {
        return manager.soundLibrary->Find(name);
    }
    // The mixer belongs to the engine's audio system, not to the manager, so its levels outlast a
    // destroyed manager.
    Engine::AudioMixer& Mixer() { return Engine::AudioSystem::Of(GetEngine()).Mixer(); }
};

// No time passes between the plays, so the one-second beeps overlap and no source comes free.
// Names count from 0, which makes AudioSourcePool_10 the eleventh source.
TEST_F(SoundManagerTest, ElevenOneShotsGrowThePoolByOneWhenItMayExpand) {
    SoundManager& manager = MakeManager();
    const SoundInfo* beep = Find(manager, "Beep");
    for (int i = 0; i < 11; ++i) {
        ASSERT_NE(manager.PlaySound(beep), nullptr);
    }
    EXPECT_EQ(manager.pool().Sources().size(), 11u);
    EXPECT_NE(GetEngine().FindGameObject("AudioSourcePool_10"), nullptr);
    EXPECT_EQ(GetLog().Count(LogLevel::Error), 0u);
    EXPECT_EQ(manager.sounds().size(), 11u);
}

TEST_F(SoundManagerTest, AnExhaustedFixedPoolFallsBackToAOneOffSourceRemovedAfterTheClip) {
    SoundManager& manager = MakeManager(SmallLibrary(), false);
    const SoundInfo* beep = Find(manager, "Beep");
    // Keeps the ten pooled sources busy, so the next play finds none free.
    for (int i = 0; i < 10; ++i) {
        manager.PlaySound(beep);
    }
    AudioSource* extra = manager.PlaySound(beep);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetGameObject().GetName(), "Audio_beep");
    EXPECT_TRUE(GetLog().Contains("An additional Audio Source has been created in run time",
                                  LogLevel::Error));
    EXPECT_EQ(manager.pool().Sources().size(), 10u);
    Advance(0.5);
    EXPECT_NE(GetEngine().FindGameObject("Audio_beep"), nullptr);
    // Now 1.1 s after the start, past the one-second clip, and the extra object has been removed
    // rather than kept for reuse.
    Advance(0.6);
    EXPECT_EQ(GetEngine().FindGameObject("Audio_beep"), nullptr);
    Step(1);
    EXPECT_EQ(manager.sounds().size(), 0u) << "every sound has ended and left the list";
}

TEST_F(SoundManagerTest, RangesApplyOnlyWithTheirFlagsAndWeightsPickTheirCandidate) {
    auto library = SmallLibrary();
    SoundInfo& ranged = library->AddNewSound(SoundManagerTracks::Sfx);
    ranged.SetName("Ranged");
    ranged.SetClip(Flat("ranged", 1.0f));
    ranged.SetVolume({0.2f, 0.9f});
    ranged.SetPitch({0.5f, 2.0f});
    SoundManager& manager = MakeManager(library);
    AudioSource* source = manager.PlaySound(Find(manager, "Ranged"), 0.5f, 1.0f);
    ASSERT_NE(source, nullptr);
    // Without its random flag the range is not drawn from: 0.9 times 0.5 gives 0.45. The pitch
    // likewise comes out at 1.0, neither end of its range.
    EXPECT_FLOAT_EQ(source->volume, 0.45f) << "the fixed volume y times the multiplier";
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);

    SoundInfo weighted;
    weighted.SetClip(Flat("plain", 0.1f));
    weighted.AddClip();
    weighted.AddClip();
    weighted.randomClips[0] = Flat("first", 0.1f);
    weighted.randomClips[1] = Flat("second", 0.1f);
    // The weights lie end to end: a roll from 0 to 1 picks the first clip and one from 1 to 4 the
    // second, so 0.5 and 2.0 fall on different clips.
    weighted.weights = {1.0f, 3.0f};
    EXPECT_EQ(weighted.PickClip(0.5f)->name, "first");
    EXPECT_EQ(weighted.PickClip(2.0f)->name, "second");
    // The clip's weight goes with it. If the 1.0 stayed behind, the weights would no longer line
    // up with the clips.
    weighted.RemoveClip(0);
    EXPECT_EQ(weighted.PickClip(0.5f)->name, "second");
    weighted.RemoveClip(0);
    EXPECT_EQ(weighted.PickClip(0.5f)->name, "plain") << "no candidates: the plain clip";

    SoundLibrairyInfo shelf;
    shelf.AddNewSound(SoundManagerTracks::UI).SetName("a");
    shelf.AddNewSound(SoundManagerTracks::Music).SetName("b");
    shelf.AddNewSound(SoundManagerTracks::UI).SetName("c");
    // Moves "b" to the UI track after "a" and "c" were put there, so an order by time of joining
    // would place it last. The result must follow the library instead.
    shelf.allSounds[1].SetTrack(SoundManagerTracks::UI);
    ASSERT_EQ(shelf.GetAllTrackSound(SoundManagerTracks::UI).size(), 3u);
    shelf.RemoveSound(shelf.allSounds[0]);
    const std::vector<const SoundInfo*> ui = shelf.GetAllTrackSound(SoundManagerTracks::UI);
    ASSERT_EQ(ui.size(), 2u);
    EXPECT_EQ(ui[0]->name, "b") << "in library order";
}

TEST_F(SoundManagerTest, SoundsPlayOnTheirTracksGroupAndFromTheirOptions) {
    SoundManager& manager = MakeManager();
    // The location travels with the options and ends up as the source's position; full spatial
    // blend, linear rolloff and a reach of 5 come with the three-dimensional preset.
    PlaySoundOptions options = PlaySoundOptions::ThreeDimensional();
    options.Location = {3.0f, 0.0f, 4.0f};
    AudioSource* click = manager.PlaySound(Find(manager, "ClickBtn"), options);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->outputGroup, manager.settingsInfo->UIAudioMixerGroup);
    EXPECT_EQ(click->GetTransform().GetPosition(), (Engine::Vector3{3.0f, 0.0f, 4.0f}));
    EXPECT_FLOAT_EQ(click->spatialBlend, 1.0f);
    EXPECT_EQ(click->rolloffMode, Engine::AudioRolloff::Linear);
    EXPECT_FLOAT_EQ(click->maxDistance, 5.0f);
    AudioSource* music = manager.PlaySound(Find(manager, "Loop"));
    EXPECT_EQ(music->outputGroup, manager.settingsInfo->MusicAudioMixerGroup);
    EXPECT_TRUE(music->loop);
    // The track groups sit under the master group.
    ASSERT_TRUE(Mixer().SetFloat("MasterVolume", -6.0206f));
    EXPECT_NEAR(Mixer().Gain(manager.settingsInfo->MusicAudioMixerGroup), 0.5f, 1e-3f);

    // A null sound and an unknown key are both survivable: nothing plays and a warning is logged.
    EXPECT_EQ(manager.PlaySound(nullptr), nullptr);
    EXPECT_TRUE(GetLog().Contains("Trying to play null SoundInfo.", LogLevel::Warning));
    manager.PlayUISound("Missing", 1.0f, 1.0f);
    EXPECT_TRUE(GetLog().Contains("Key Missing has not been found in selected sound library",
                                  LogLevel::Warning));
}

TEST_F(SoundManagerTest, TrackVolumesGoToTheMixerInDecibelsAndUnmutingRestoresTheVolume) {
    SoundManager& manager = MakeManager();
    SoundManagerSettingsInfo& info = *manager.settingsInfo;
    info.SetTrackVolume(SoundManagerTracks::Sfx, 0.0f);
    // Zero has no finite value in decibels, so the volume is raised to 0.0001, and 20 *
    // log10(0.0001) is -80.
    EXPECT_FLOAT_EQ(*Mixer().GetFloat("SfxVolume"), -80.0f);
    EXPECT_FLOAT_EQ(info.Settings.SfxVolume, 0.0001f);

    manager.SetVolumeTrack(SoundManagerTracks::Music, 0.5f);
    EXPECT_NEAR(*Mixer().GetFloat("MusicVolume"), -6.0206f, 1e-3f);
    manager.MuteTrack(SoundManagerTracks::Music);
    EXPECT_FALSE(manager.IsTrackOn(SoundManagerTracks::Music));
    EXPECT_FLOAT_EQ(*Mixer().GetFloat("MusicVolume"), -80.0f);
    // Muting overwrites the mixer level with -80, so the earlier level has to be stored for
    // unmuting: -6.0206 dB turns back into 0.5.
    EXPECT_NEAR(info.Settings.MutedMusicVolume, -6.0206f, 1e-3f) << "kept in decibels";
    manager.UnmuteTrack(SoundManagerTracks::Music);
    EXPECT_TRUE(manager.IsTrackOn(SoundManagerTracks::Music));
    EXPECT_NEAR(*Mixer().GetFloat("MusicVolume"), -6.0206f, 1e-3f)
        << "back to where it was, not to silence nor full level";
    EXPECT_NEAR(manager.TrackVolume(SoundManagerTracks::Music), 0.5f, 1e-4f);
}

// Two managers one after the other play the part of two runs of the game, with the data folder as
// their only link for the settings.
TEST_F(SoundManagerTest, SettingsSaveAndLoadBackAndAnUnreadableFileKeepsTheCurrentOnes) {
    {
        SoundManager& manager = MakeManager();
        // With this on, the volume and mute calls below write the file without an explicit save.
        manager.settingsInfo->Settings.AutoSave = true;
        manager.SetVolumeTrack(SoundManagerTracks::Sfx, 0.25f);
        manager.MuteTrack(SoundManagerTracks::Music);
        EXPECT_TRUE(std::filesystem::is_regular_file(GetDataDir() / "SavedData" / "SoundManager" /
                                                     "sound.settings"));
        // The block ends here so that nothing below can use the destroyed manager.
        Engine::Destroy(manager.GetGameObject());
        Step(1);
    }
    // A new run: the mixer starts at full level and the saved settings are applied at start.
    Mixer().SetFloat("SfxVolume", 0.0f);
    Mixer().SetFloat("MusicVolume", 0.0f);
    SoundManager& again = MakeManager();
    Step(1);
    // The saved 0.25 is 20 * log10(0.25), about -12.04 dB; the muted music comes back muted.
    EXPECT_NEAR(*Mixer().GetFloat("SfxVolume"), -12.041f, 1e-2f);
    EXPECT_FLOAT_EQ(*Mixer().GetFloat("MusicVolume"), -80.0f);
    EXPECT_FALSE(again.IsTrackOn(SoundManagerTracks::Music));

    const std::filesystem::path file = again.settingsInfo->SettingsFile();
    // Broken in two ways: a word where a number belongs and no closing brace. The temporary stream
    // closes at the end of the statement, so the text is on disk before it is loaded.
    std::ofstream(file) << "{ \"SfxVolume\": \"loud\" ";
    // Differs from the saved 0.25, so a load that changed anything would show.
    again.settingsInfo->Settings.SfxVolume = 0.7f;
    again.settingsInfo->LoadSoundSettings();
    EXPECT_FLOAT_EQ(again.settingsInfo->Settings.SfxVolume, 0.7f);
    EXPECT_TRUE(GetLog().Contains("unreadable", LogLevel::Warning));
    // Resetting also removes the file, so the next run has no old settings to read.
    again.settingsInfo->ResetSoundSettings();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The beep lasts 1 s: the music is still muted at 0.5 s and heard again at 1.1 s. It is muted
// rather than stopped, so it keeps its source and goes on.
TEST_F(SoundManagerTest, ASoloSoundMutesTheOthersUntilItsClipHasPlayed) {
    SoundManager& manager = MakeManager();
    AudioSource* music = manager.PlaySound(Find(manager, "Loop"));
    PlaySoundOptions solo;
    solo.SoloAllTracks = true;
    solo.AutoUnSoloOnEnd = true;
    AudioSource* beep = manager.PlaySound(Find(manager, "Beep"), solo);
    EXPECT_TRUE(music->mute);
    EXPECT_FALSE(beep->mute);
    Advance(0.5);
    EXPECT_TRUE(music->mute);
    Advance(0.6);
    EXPECT_FALSE(music->mute);
}

TEST_F(SoundManagerTest, StartedSoundsLeaveTheListWhenTheyEnd) {
    SoundManager& manager = MakeManager();
    AudioSource* music = manager.PlaySound(Find(manager, "Loop"));
    // Sixty clicks of 0.1 s, each over before the next begins. If ended sounds stayed listed, the
    // list would grow with play time.
    for (int i = 0; i < 60; ++i) {
        manager.PlayUISound("ClickBtn", 1.0f, 1.0f);
        Advance(0.2);
    }
    Advance(0.2);
    ASSERT_EQ(manager.sounds().size(), 1u) << "only the music plays on";
    EXPECT_EQ(manager.sounds().front().Source.Get(), music);
}

// The first beep starts at 0 with its timer due at 1.0 and is freed at 0.3; the second starts at
// 0.3 on the same source. At 1.1 the old timer is past and must have done nothing, and at 1.4 the
// second beep's own end at 1.3 has returned the source. A timer therefore has to belong to a play,
// not just to a source.
TEST_F(SoundManagerTest, AnEarlierPlaysTimerDoesNotCutShortTheSoundNowOnItsSource) {
    SoundManager& manager = MakeManager();
    const SoundInfo* beep = Find(manager, "Beep");
    AudioSource* first = manager.PlaySound(beep);
    Advance(0.3);
    manager.FreeSound(*first);
    AudioSource* second = manager.PlaySound(beep);
    ASSERT_EQ(second, first) << "the freed source is the first free one";
    Advance(0.8); // past the first play's timer
    EXPECT_TRUE(second->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(second->IsPlaying());
    Advance(0.3);
    EXPECT_FALSE(second->GetGameObject().IsActiveSelf()) << "its own timer returns it";
}

TEST_F(SoundManagerTest, PauseResumeFreeAndFadesActOnTheStartedSounds) {
    SoundManager& manager = MakeManager();
    AudioSource* music = manager.PlaySound(Find(manager, "Loop"));
    // Keeps the beep's source beyond the end of its clip, which the later fades rely on: more than
    // the clip's one second is not needed here, but the source must not be handed back underneath
    // them.
    PlaySoundOptions kept = PlaySoundOptions::Keep();
    kept.ID = 7;
    kept.Persistent = true;
    AudioSource* beep = manager.PlaySound(Find(manager, "Beep"), kept);
    EXPECT_EQ(manager.FindByID(7), beep);
    manager.PauseAllSounds();
    EXPECT_TRUE(music->IsPaused());
    EXPECT_TRUE(beep->IsPaused());
    manager.ResumeAllSounds();
    EXPECT_TRUE(music->IsPlaying());

    manager.FreeAllSoundsButPersistent();
    // A freed source is switched off, which is how these checks tell it from one in use.
    EXPECT_FALSE(music->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(beep->GetGameObject().IsActiveSelf());

    bool faded = false;
    manager.FadeAudioSource(*beep, 0.5f, 1.0f, 0.2f, Engine::Ease::Linear,
                            [&faded] { faded = true; });
    Advance(0.25);
    // Halfway through a linear fade from 1.0 to 0.2 the volume is 0.6; the tolerance allows for
    // the frame on which it is read.
    EXPECT_NEAR(beep->volume, 0.6f, 0.05f);
    Advance(0.3);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(beep->volume, 0.2f);
    // The Free mode hands the source back once the fade has reached silence, even though the sound
    // is persistent.
    manager.FadeOutAudioSource(*beep, 0.2f, SoundManager::SoundControlMode::Free,
                               Engine::Ease::Linear);
    Advance(0.3);
    EXPECT_FALSE(beep->GetGameObject().IsActiveSelf());
    manager.FreeAllSounds();
    EXPECT_TRUE(manager.sounds().empty());
}

// Three requests share queue 1 and are spaced by 0.25 s: one start straight away, still one after
// 0.2 s, two after 0.3 s with the third waiting. Once it has run dry the queue's entry is removed
// from the dictionary too.
TEST_F(SoundManagerTest, AQueueSpacesItsSoundsAndEndsAfterItsLongestInterval) {
    // Counts the voices started, which the manager's own list would not show for clicks that have
    // already ended.
    Engine::NullAudioBackend device;
    Engine::AudioSystem::Of(GetEngine()).SetBackend(&device);
    SoundManager& manager = MakeManager();
    const SoundInfo* click = Find(manager, "ClickBtn");
    manager.PlaySfxQueue(click, 1, 0.25f, 1.0f);
    manager.PlaySfxQueue(click, 1, 0.25f, 1.0f);
    manager.PlaySfxQueue(click, 1, 0.25f, 1.0f);
    Step(1);
    EXPECT_EQ(device.StartCount(), 1) << "the first at once";
    Advance(0.2);
    EXPECT_EQ(device.StartCount(), 1);
    Advance(0.1);
    EXPECT_EQ(device.StartCount(), 2);
    EXPECT_EQ(manager.sfxQueueDictionary().at(1).sfxQueue.size(), 1u);
    Advance(0.8);
    EXPECT_EQ(device.StartCount(), 3);
    EXPECT_TRUE(manager.sfxQueueDictionary().empty());
    EXPECT_EQ(device.ActiveVoices(), 0) << "each click has ended";
    // The device is a local variable, so the audio system must let go of it before the test
    // returns.
    Engine::AudioSystem::Of(GetEngine()).SetBackend(nullptr);
}

// Calls go through Sounds::Player(), as game code would make them, so the log proves that the
// manager has put itself in that place. A three-dimensional play is marked "3D" in its entry.
TEST_F(SoundManagerTest, WhileItLivesItIsTheGamesSoundPlayerAndLogsEachCall) {
    std::vector<std::string> calls;
    const Engine::Connection recording =
        SoundManager::onPlayerCall.Connect([&calls](const std::string& c) { calls.push_back(c); });
    SoundManager& manager = MakeManager();
    Sounds::Player().PlayUISound("ClickBtn", 1.0f, 1.0f);
    Sounds::Player().PlaySound("Beep", PlaySoundOptions::ThreeDimensional(), 1.0f, 1.0f);
    Sounds::Player().PauseAllSounds();
    EXPECT_EQ(calls, (std::vector<std::string>{"PlayUISound ClickBtn", "PlaySound Beep 3D",
                                               "PauseAllSounds"}));
    EXPECT_EQ(manager.sounds().size(), 2u);
    Engine::Destroy(manager.GetGameObject());
    Step(1);
    // The manager is gone, so this call must be accepted without adding a fourth entry.
    Sounds::Player().PlayUISound("ClickBtn", 1.0f, 1.0f);
    EXPECT_EQ(calls.size(), 3u) << "gone, the silent player is back";
}

// The library made at start-up: every key is there, on its track, audible, in range, and no
// two keys sound the same.
TEST_F(SoundManagerTest, TheSynthesisedLibraryHasEveryKeyEachDistinctAndTheThemeLoops) {
    const std::shared_ptr<const SoundLibrairyInfo> library = BuildSynthSoundLibrary();
    // The key slots read below are looked at only after this, and the missing warnings show that
    // no key went unmatched.
    SoundManager& manager = MakeManager(library);
    EXPECT_EQ(GetLog().Count(LogLevel::Warning), 0u);
    // The keys expected on the effects track; the others belong to the UI track.
    const std::set<std::string> sfx = {"Footstep", "Bop", "WaterSplash"};
    // Holds addresses of sample buffers that the library keeps alive, which avoids copying them.
    // The comparison below dereferences both sides, so it is the sound that is compared, not the
    // address.
    std::set<const std::vector<float>*> seen;
    for (const SoundKeys::Entry& key : SoundKeys::All()) {
        const SoundInfo* sound = *key.slot;
        ASSERT_NE(sound, nullptr) << key.name;
        EXPECT_EQ(sound->track,
                  sfx.contains(key.name) ? SoundManagerTracks::Sfx : SoundManagerTracks::UI)
            << key.name;
        ASSERT_TRUE(sound->clip && !sound->clip->Empty()) << key.name;
        const std::vector<float>& samples = sound->clip->samples;
        // The largest swing in either direction, since a waveform's deepest point may be negative.
        // Below 0.2 the effect would be too faint, above 0.7 too loud.
        const float peak =
            std::fabs(*std::max_element(samples.begin(), samples.end(), [](float a, float b) {
                return std::fabs(a) < std::fabs(b);
            }));
        EXPECT_GT(peak, 0.2f) << key.name;
        EXPECT_LE(peak, 0.7f) << key.name;
        EXPECT_LT(sound->clip->Length(), 1.0f) << key.name << " is an effect, not a tune";
        for (const std::vector<float>* other : seen) {
            EXPECT_NE(*other, samples) << key.name << " sounds like another key";
        }
        seen.insert(&samples);
        // The sounds are started without time passing, so the pool has to be allowed to grow, as
        // it is by default here.
        EXPECT_NE(manager.PlaySound(sound), nullptr) << key.name;
    }
    const SoundInfo* theme = library->Find(GameThemeName);
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->Has(SoundInfo::Loop));
    EXPECT_EQ(theme->track, SoundManagerTracks::Music);
    EXPECT_NEAR(theme->clip->Length(), 19.2f, 0.01f);
    const std::vector<float>& tune = theme->clip->samples;
    // On looping, the last sample is followed by the first, and a large step between them would be
    // heard as a click.
    EXPECT_LT(std::fabs(tune.front() - tune.back()), 0.05f) << "the loop joins without a jump";
}

} // namespace
} // namespace Tovel
