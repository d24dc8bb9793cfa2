/*
 * Renders the sound effects and the music loop in code and files each clip in a new library under
 * its name, track and volume. Small recipe functions build a raw clip by mixing tones, blips and
 * noise at offsets in seconds; Finished then names it and sets its peak, and Add turns it into a
 * library entry. Because the peak is set last, the gains inside a recipe only balance its layers
 * against each other, while loudness comes from the peak and the entry's volume.
 */
#include "game/audio/synth_sound_library.h"

#include "engine/math/maths.h"

#include <cmath>
#include <initializer_list>

namespace Tovel {

namespace {

using Engine::AudioClip;
using Engine::ClipSynth::Partial;
namespace Synth = Engine::ClipSynth;

// Low enough to be cheap to make, high enough for these bright, short sounds.
constexpr int Rate = 22050;

// Semitones from A4 (440 Hz).
float Pitch(int semitones) {
    // Equal temperament: twelve steps double the frequency, so 12 gives 880 Hz, -12 gives 220 Hz
    // and 3 gives about 523 Hz, the C above.
    return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

// A struck metal coin: inharmonic upper partials that die fast.
constexpr Partial Bell[] = {
    {1.0f, 1.0f, 6.0f}, {2.0f, 0.35f, 10.0f}, {3.01f, 0.18f, 16.0f}, {4.2f, 0.08f, 24.0f}};
// A plucked string, for arpeggios and the bass.
constexpr Partial Pluck[] = {{1.0f, 1.0f, 7.0f}, {2.0f, 0.45f, 12.0f}, {3.0f, 0.2f, 18.0f}};
// A soft, held pad.
constexpr Partial Pad[] = {{1.0f, 1.0f, 0.7f}, {2.0f, 0.25f, 1.2f}, {3.0f, 0.08f, 2.0f}};
// A short knock of wood, the button tick.
constexpr Partial Wood[] = {{1.0f, 1.0f, 45.0f}, {2.4f, 0.5f, 70.0f}, {4.1f, 0.2f, 90.0f}};

// One note of a short tune: its start and length in seconds, its pitch in semitones from A4, and
// its level relative to the other notes.
struct NoteAt {
    float at;
    int semitones;
    float seconds;
    float gain;
};

// The clip starts empty with only its rate set, and grows as notes are mixed in. Notes may
// overlap, since each is rendered whole and added at its own start time.
AudioClip Notes(std::span<const Partial> timbre, std::initializer_list<NoteAt> notes) {
    AudioClip clip;
    clip.sampleRate = Rate;
    for (const NoteAt& note : notes) {
        Synth::MixInto(clip, Synth::Tone(Pitch(note.semitones), note.seconds, timbre, 1.0f, Rate),
                       note.at, note.gain);
    }
    return clip;
}

// Shapes a clip's level by sin(π t')^2 with t' = t^skew: skew < 1 peaks early, > 1 late.
void Swell(AudioClip& clip, float skew) {
    // An empty clip never enters the loop, so the division by n is never reached with zero.
    const auto n = static_cast<float>(clip.samples.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        // The peak lies where t^skew is one half: skew 1.6 puts it about 65% of the way through,
        // skew 0.6 about 31%. Both ends come out at or near zero, so the clip starts and stops
        // without a click.
        const float t = std::pow(static_cast<float>(i) / n, skew);
        const float s = std::sin(Engine::Maths::Pi * t);
        clip.samples[i] *= s * s;
    }
}

// Takes the clip by value, so a recipe's result can be moved in. Normalising must follow all
// mixing, or later layers would push the level past the peak.
AudioClip Finished(AudioClip clip, std::string_view name, float peak) {
    clip.name = std::string(name);
    Synth::Normalize(clip, peak);
    return clip;
}

// The two directions mirror each other: opening sweeps up from 320 to 760 Hz and swells late,
// closing sweeps down and swells early. The swell comes after the mix so that it shapes noise and
// sweep together.
AudioClip Swoosh(bool opening) {
    AudioClip clip = Synth::Noise(0.28f, 0.8f, 0.0f, 1.0f, opening ? 11u : 12u, Rate);
    Synth::MixInto(clip,
                   opening ? Synth::Blip(320.0f, 760.0f, 0.26f, 0.25f, Rate)
                           : Synth::Blip(760.0f, 320.0f, 0.26f, 0.25f, Rate),
                   0.0f);
    Swell(clip, opening ? 1.6f : 0.6f);
    return clip;
}

// The seed varies only the noise; the low thump falling from 120 to 60 Hz is the same in each
// variant, which keeps them recognisable as one sound.
AudioClip Footstep(std::uint32_t seed) {
    AudioClip clip = Synth::Noise(0.09f, 0.94f, 45.0f, 0.8f, seed, Rate);
    Synth::MixInto(clip, Synth::Blip(120.0f, 60.0f, 0.07f, 0.6f, Rate), 0.0f);
    return clip;
}

AudioClip Splash() {
    AudioClip clip = Synth::Noise(0.6f, 0.72f, 6.0f, 0.7f, 21u, Rate);
    // Bubbles rising through the splash.
    constexpr float times[] = {0.03f, 0.1f, 0.16f, 0.24f, 0.31f, 0.4f};
    // Paired by index with the times above, so both arrays need the same length. Each bubble
    // sweeps up to 2.2 times its low, the first from 480 to 1056 Hz, and the last ends at 0.45 s,
    // inside the 0.6 s of noise.
    constexpr float lows[] = {480.0f, 620.0f, 540.0f, 700.0f, 580.0f, 660.0f};
    for (std::size_t i = 0; i < std::size(times); ++i) {
        Synth::MixInto(clip, Synth::Blip(lows[i], lows[i] * 2.2f, 0.05f, 0.35f, Rate), times[i]);
    }
    return clip;
}

// Eight bars at 100 beats a minute over C, A minor, F and G, two bars each: a soft pad, a
// plucked bass on the first and third beats, and a bell melody on the pentatonic scale. Notes
// that ring past the end are folded back to the start, so the loop joins without a seam.
AudioClip Theme() {
    // 60 seconds / 100 beats = 0.6 s, so the 32 beats last 19.2 s.
    constexpr float beat = 0.6f;
    constexpr int beats = 32;
    // The root comes first in each row, because the bass below is taken from entry 0.
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    // Semitones from A4 on the scale of C (mostly its pentatonic C D E G A), one entry per
    // eighth note; 99 rests.
    constexpr int melody[64] = {3,  99, 7, 10, 99, 7,  5,  99, 3, 99, 7, 10, 12, 99, 10, 99,
                                7,  99, 3, 7,  99, 12, 10, 99, 3, 99, 5, 7,  99, 3,  0,  99,
                                -2, 99, 3, 5,  99, 3,  0,  99, 3, 99, 0, -2, 99, 0,  3,  99,
                                5,  99, 7, 10, 99, 7,  5,  99, 2, 99, 5, 7,  99, 10, 7,  99};
    AudioClip tune;
    tune.sampleRate = Rate;
    for (int c = 0; c < 4; ++c) {
        // Each chord holds for eight beats, so chord 2 (F) starts at 16 * 0.6 = 9.6 s.
        const float start = static_cast<float>(c * 8) * beat;
        for (const int tone : chords[c]) {
            for (int bar = 0; bar < 2; ++bar) {
                Synth::MixInto(tune, Synth::Tone(Pitch(tone), 4.0f * beat, Pad, 1.0f, Rate),
                               start + static_cast<float>(bar * 4) * beat, 0.12f);
            }
        }
        // Steps 0, 2, 4 and 6 are the first and third beats of both bars. The bass plays the
        // chord's root an octave down.
        for (int b = 0; b < 8; b += 2) {
            Synth::MixInto(tune, Synth::Tone(Pitch(chords[c][0] - 12), beat, Pluck, 1.0f, Rate),
                           start + static_cast<float>(b) * beat, 0.35f);
        }
    }
    // An eighth note is half a beat, 0.3 s, so entry 5 sounds at 1.5 s. Even entries fall on the
    // beat and are played a little louder.
    for (int e = 0; e < 64; ++e) {
        if (melody[e] != 99) {
            Synth::MixInto(tune, Synth::Tone(Pitch(melody[e]), 0.9f, Bell, 1.0f, Rate),
                           static_cast<float>(e) * 0.5f * beat, e % 2 == 0 ? 0.22f : 0.16f);
        }
    }
    const auto length = static_cast<std::size_t>(static_cast<float>(beats) * beat * Rate);
    // The bell at entry 62 starts at 18.6 s and rings for 0.9 s, 0.3 s past the end; that tail is
    // added to the opening samples. The fold has to run before the resize, which cuts the tail
    // off.
    for (std::size_t i = length; i < tune.samples.size(); ++i) {
        tune.samples[i % length] += tune.samples[i];
    }
    tune.samples.resize(length);
    return tune;
}

// Gives the entry one fixed volume by using the same value for both ends of the range. The
// returned reference lets a caller refine the entry; callers here finish with it before adding the
// next sound.
SoundInfo& Add(SoundLibrairyInfo& library, std::string_view name, SoundManagerTracks track,
               AudioClip clip, float volume) {
    SoundInfo& sound = library.AddNewSound(track);
    sound.SetName(std::string(name));
    sound.SetClip(std::make_shared<const AudioClip>(std::move(clip)));
    sound.SetVolume({volume, volume});
    return sound;
}

} // namespace

// Builds a new library on each call and returns it as read-only, so all changes to entries have to
// happen in here.
std::shared_ptr<const SoundLibrairyInfo> BuildSynthSoundLibrary() {
    auto library = std::make_shared<SoundLibrairyInfo>();
    constexpr SoundManagerTracks Sfx = SoundManagerTracks::Sfx;
    constexpr SoundManagerTracks UI = SoundManagerTracks::UI;

    SoundInfo& footstep =
        Add(*library, "Footstep", Sfx, Finished(Footstep(3), "Footstep", 0.5f), 0.5f);
    footstep.SetType(SoundInfo::RandomClip | SoundInfo::RandomPitch | SoundInfo::RandomVolume);
    // Replaces the fixed volume given to Add with a range, which goes with the random flags set
    // above.
    footstep.SetVolume({0.4f, 0.55f});
    footstep.SetPitch({0.9f, 1.12f});
    for (const std::uint32_t seed : {3u, 5u, 8u}) {
        // AddClip makes the slot that back() then fills, so it has to come first in each round.
        footstep.AddClip();
        footstep.randomClips.back() =
            std::make_shared<const AudioClip>(Finished(Footstep(seed), "Footstep", 0.5f));
    }
    AudioClip bop = Synth::Blip(620.0f, 340.0f, 0.14f, 0.6f, Rate);
    // The plucked G (about 392 Hz) lasts 0.25 s against the blip's 0.14 s, leaving a short tail
    // after the drop in pitch.
    Synth::MixInto(bop, Notes(Pluck, {{0.0f, -2, 0.25f, 0.4f}}), 0.0f);
    Add(*library, "Bop", Sfx, Finished(std::move(bop), "Bop", 0.6f), 0.8f);
    Add(*library, "WaterSplash", Sfx, Finished(Splash(), "WaterSplash", 0.55f), 0.8f);

    Add(*library, "ClaimBtn", UI,
        Finished(Notes(Bell, {{0.0f, 10, 0.3f, 0.8f}, {0.1f, 17, 0.5f, 1.0f}}), "ClaimBtn", 0.6f),
        0.8f);
    AudioClip cashIn = Synth::Noise(0.05f, 0.3f, 60.0f, 0.5f, 31u, Rate);
    // The first bell enters at 0.05 s, just as the noise burst ends.
    Synth::MixInto(cashIn, Notes(Bell, {{0.05f, 22, 0.3f, 0.8f}, {0.12f, 27, 0.5f, 1.0f}}), 0.0f);
    Add(*library, "CashIn", UI, Finished(std::move(cashIn), "CashIn", 0.6f), 0.8f);
    Add(*library, "Collect", UI,
        Finished(Notes(Bell, {{0.0f, 14, 0.18f, 0.8f}, {0.07f, 19, 0.35f, 1.0f}}), "Collect",
                 0.55f),
        0.7f);
    // Steps 3, 7, 10 and 15 climb a C major chord from C to the C above, with the last note
    // longest and loudest.
    Add(*library, "FinishTask", UI,
        Finished(Notes(Pluck, {{0.0f, 3, 0.3f, 0.8f},
                               {0.08f, 7, 0.3f, 0.8f},
                               {0.16f, 10, 0.3f, 0.8f},
                               {0.24f, 15, 0.6f, 1.0f}}),
                 "FinishTask", 0.6f),
        0.8f);
    // Climbs one octave of the C pentatonic scale, a note every 0.04 s, each louder than the one
    // before.
    Add(*library, "TileUnlock", UI,
        Finished(Notes(Bell, {{0.0f, 15, 0.2f, 0.6f},
                              {0.04f, 17, 0.2f, 0.65f},
                              {0.08f, 19, 0.2f, 0.7f},
                              {0.12f, 22, 0.2f, 0.75f},
                              {0.16f, 24, 0.25f, 0.8f},
                              {0.2f, 27, 0.5f, 1.0f}}),
                 "TileUnlock", 0.6f),
        0.8f);
    AudioClip upgrade = Synth::Blip(330.0f, 880.0f, 0.18f, 0.5f, Rate);
    // Offsets add up: the note is at 0 in its own clip and lands at 0.15 s here, overlapping the
    // end of the 0.18 s sweep.
    Synth::MixInto(upgrade, Notes(Bell, {{0.0f, 19, 0.45f, 1.0f}}), 0.15f, 0.8f);
    Add(*library, "UpgradeBtn", UI, Finished(std::move(upgrade), "UpgradeBtn", 0.6f), 0.8f);
    Add(*library, "ClickBtn", UI,
        Finished(Synth::Tone(1400.0f, 0.06f, Wood, 1.0f, Rate), "ClickBtn", 0.45f), 0.8f);
    // The same chord as FinishTask, but with notes 0.06 s apart instead of 0.08 and a lower peak
    // and volume.
    Add(*library, "CurrencyGain", UI,
        Finished(Notes(Pluck, {{0.0f, 3, 0.4f, 0.7f},
                               {0.06f, 7, 0.4f, 0.7f},
                               {0.12f, 10, 0.4f, 0.75f},
                               {0.18f, 15, 0.6f, 0.9f}}),
                 "CurrencyGain", 0.5f),
        0.6f);
    Add(*library, "CollectBetter", UI,
        Finished(Notes(Bell, {{0.0f, 19, 0.25f, 0.7f},
                              {0.05f, 22, 0.25f, 0.75f},
                              {0.1f, 24, 0.25f, 0.8f},
                              {0.15f, 27, 0.3f, 0.9f},
                              {0.2f, 31, 0.5f, 1.0f}}),
                 "CollectBetter", 0.6f),
        0.8f);
    Add(*library, "SwooshOpen", UI, Finished(Swoosh(true), "SwooshOpen", 0.35f), 0.8f);
    Add(*library, "SwooshClose", UI, Finished(Swoosh(false), "SwooshClose", 0.35f), 0.8f);
    Add(*library, "CurrencyReceived", UI,
        Finished(Notes(Bell, {{0.0f, 12, 0.2f, 1.0f}}), "CurrencyReceived", 0.45f), 0.6f);

    SoundInfo& theme = Add(*library, GameThemeName, SoundManagerTracks::Music,
                           Finished(Theme(), GameThemeName, 0.5f), 0.6f);
    // Repeats without a gap in the tails because Theme has already folded them into its start.
    theme.SetType(SoundInfo::Loop);
    return library;
}

} // namespace Tovel
