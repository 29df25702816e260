/*
 * Makes the game's sounds in code instead of loading them. Each recipe fills a Synth with tones
 * and noise bursts, sets the final level and returns a named clip; the crowd recipes also draw
 * random voices from Dice through AddVoices(). Synthesise() runs the recipes and gathers a full
 * set, the four longest on worker threads if asked to. Shared() holds the one set for the whole
 * program, and Prepare() can start making it in the background; the two meet in the future held by
 * Pending(), so Prepare() helps only if it comes before the first Shared().
 */
#include "game/presentation/GameSounds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/audio/Synth.h"

using engine::Envelope;
using engine::FilterKind;
using engine::NoiseBurst;
using engine::Synth;
using engine::Tone;
using engine::Wave;

namespace {

// Frequency in hertz of a MIDI note in equal temperament: note 69 is 440 Hz and twelve steps
// double it. Note(81) gives 880, and Note(88) is 440 * 2^(19/12), about 1319.
float Note(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// The recipes' own draws (crowd voices, applause): fixed seeds, so every run sounds the same
// and the game's random state is left alone.
class Dice {
public:
    // The seed must not be zero: the shifts and xors in Range() would keep a zero state at zero,
    // and each draw would return lo.
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    // One xorshift step, then the remainder by 100000 as a fraction from 0 to 0.99999, scaled to
    // lo..hi. A remainder of 50000 in Range(170, 400) gives 285. Each call moves the state on, so
    // adding, dropping or reordering a draw changes the later ones and with them the sound.
    float Range(float lo, float hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return lo + (hi - lo) * static_cast<float>(state_ % 100000u) / 100000.0f;
    }

private:
    // Unsigned, so the left shifts drop their high bits by rule instead of overflowing.
    std::uint32_t state_;
};

// The Synth takes length in seconds, channels and noise seed. The tone carries the pitch and the
// quieter noise adds the breath; both end at 0.72 s, inside the 0.75 s clip.
GameSounds::Clip Whistle() {
    Synth s(0.75f, 1, 11);
    // The pea in the whistle flips the pitch between two tones about 26 times a second.
    s.Add(Tone{.duration = 0.72f,
               .freq = 2850,
               .amplitude = 0.5f,
               .env = {.attack = 0.025f, .release = 0.09f},
               .partials = {1, 0.12f, 0.04f, 0},
               .vibratoHz = 5,
               .vibratoDepth = 0.004f,
               .trillHz = 26,
               .trillRatio = 1.12f});
    s.Add(NoiseBurst{.duration = 0.72f,
                     .amplitude = 0.12f,
                     .env = {.attack = 0.02f, .release = 0.09f},
                     .cutoff = 3000,
                     .resonance = 2});
    s.Normalize(0.8f);
    return s.ToClip("whistle");
}

GameSounds::Clip Kick() {
    Synth s(0.3f, 1, 12);
    // The fast fall from 160 to 48 Hz in the first 0.07 s is heard as a thump and not as a note.
    // The noise after it lasts only 25 ms and marks the moment of contact.
    s.Add(Tone{.duration = 0.3f,
               .freq = 160,
               .freqEnd = 48,
               .glideTime = 0.07f,
               .amplitude = 0.9f,
               .env = {.attack = 0.001f, .release = 0.05f, .decayRate = 14}});
    s.Add(NoiseBurst{.duration = 0.025f,
                     .amplitude = 0.4f,
                     .env = {.attack = 0.0005f, .release = 0.005f, .decayRate = 120},
                     .filter = FilterKind::Lowpass,
                     .cutoff = 3500});
    // Saturation changes the level, so it comes before Normalize, which has the last word on
    // loudness. Swapping them would leave the clip at another level than the one given.
    s.Saturate(1.5f);
    s.Normalize(0.9f);
    return s.ToClip("kick");
}

GameSounds::Clip Slide() {
    Synth s(0.45f, 1, 13);
    // The scrape: its cutoff drops from 900 to 400 Hz, so it dulls as the slide slows. The second
    // burst is a low rumble below it that stops 0.1 s earlier.
    s.Add(NoiseBurst{.duration = 0.45f,
                     .amplitude = 0.5f,
                     .env = {.attack = 0.03f, .release = 0.1f, .decayRate = 5},
                     .cutoff = 900,
                     .cutoffEnd = 400,
                     .resonance = 0.8f});
    s.Add(NoiseBurst{.duration = 0.35f,
                     .amplitude = 0.25f,
                     .env = {.attack = 0.01f, .release = 0.1f, .decayRate = 6},
                     .filter = FilterKind::Lowpass,
                     .cutoff = 300});
    s.Normalize(0.7f);
    return s.ToClip("slide");
}

GameSounds::Clip EnemyHit() {
    Synth s(0.35f, 1, 14);
    // Three layers make the hit: a falling thump for weight, a short noise for the slap, and a
    // softer triangle tone that enters 20 ms later, so that it follows the impact instead of
    // blurring it.
    s.Add(Tone{.duration = 0.3f,
               .freq = 110,
               .freqEnd = 60,
               .glideTime = 0.1f,
               .amplitude = 0.8f,
               .env = {.attack = 0.001f, .release = 0.05f, .decayRate = 12}});
    s.Add(NoiseBurst{.duration = 0.12f,
                     .amplitude = 0.4f,
                     .env = {.attack = 0.001f, .release = 0.03f, .decayRate = 30},
                     .cutoff = 1200,
                     .resonance = 1});
    s.Add(Tone{.start = 0.02f,
               .duration = 0.22f,
               .freq = 230,
               .freqEnd = 150,
               .amplitude = 0.2f,
               .wave = Wave::Triangle,
               .env = {.attack = 0.02f, .release = 0.08f}});
    s.Normalize(0.85f);
    return s.ToClip("enemy hit");
}

GameSounds::Clip GoalHit() {
    Synth s(0.7f, 1, 15);
    // The ball's thump comes first; the net starts 10 ms after it and runs to 0.66 s, well past
    // the thump's end at 0.35 s.
    s.Add(Tone{.duration = 0.35f,
               .freq = 90,
               .freqEnd = 50,
               .glideTime = 0.12f,
               .amplitude = 0.8f,
               .env = {.attack = 0.001f, .release = 0.08f, .decayRate = 8}});
    // The net: a rattling rustle that settles.
    s.Add(NoiseBurst{.start = 0.01f,
                     .duration = 0.65f,
                     .amplitude = 0.45f,
                     .env = {.attack = 0.01f, .release = 0.25f, .decayRate = 5},
                     .cutoff = 2600,
                     .cutoffEnd = 1400,
                     .resonance = 0.7f,
                     .wobbleHz = 18,
                     .wobbleDepth = 0.35f});
    s.Normalize(0.85f);
    return s.ToClip("goal hit");
}

GameSounds::Clip Button() {
    Synth s(0.07f, 1, 16);
    // The two tones lie an octave apart, and the upper one stops first. With decay rates this
    // steep they are heard as a click, not as a pitch.
    s.Add(Tone{.duration = 0.04f,
               .freq = 1800,
               .amplitude = 0.5f,
               .env = {.attack = 0.0005f, .release = 0.01f, .decayRate = 120}});
    s.Add(Tone{.duration = 0.06f,
               .freq = 900,
               .amplitude = 0.3f,
               .env = {.attack = 0.0005f, .release = 0.015f, .decayRate = 80}});
    s.Add(NoiseBurst{.duration = 0.01f,
                     .amplitude = 0.15f,
                     .env = {.attack = 0.0002f, .release = 0.004f},
                     .cutoff = 4000});
    s.Normalize(0.6f);
    return s.ToClip("button click");
}

GameSounds::Clip ClockTick() {
    // The clip is a full second although the last layer ends at 0.06 s: the silence is what spaces
    // the ticks. Looped, it ticks once a second, and a shorter clip would tick faster.
    Synth s(1.0f, 1, 17);
    s.Add(Tone{.duration = 0.05f,
               .freq = 2000,
               .amplitude = 0.6f,
               .env = {.attack = 0.0005f, .release = 0.01f, .decayRate = 90},
               .partials = {1, 0, 0.3f, 0}});
    s.Add(Tone{.duration = 0.06f,
               .freq = 900,
               .amplitude = 0.4f,
               .env = {.attack = 0.0005f, .release = 0.015f, .decayRate = 60}});
    s.Add(NoiseBurst{.duration = 0.006f,
                     .amplitude = 0.2f,
                     .env = {.attack = 0.0002f, .release = 0.002f},
                     .cutoff = 5000});
    s.Normalize(0.6f);
    return s.ToClip("clock tick");
}

GameSounds::Clip PowerSnatch() {
    Synth s(0.4f, 1, 18);
    // The sweep climbs from 300 to 1400 Hz in 0.3 s and holds there for its last 0.05 s. The high
    // ping below starts at 0.25 s, just before the top is reached, and ends with the clip at 0.4
    // s.
    s.Add(Tone{.duration = 0.35f,
               .freq = 300,
               .freqEnd = 1400,
               .glideTime = 0.3f,
               .amplitude = 0.5f,
               .env = {.attack = 0.01f, .release = 0.08f},
               .partials = {1, 0.3f, 0, 0},
               .vibratoHz = 30,
               .vibratoDepth = 0.03f});
    s.Add(Tone{.start = 0.25f,
               .duration = 0.15f,
               .freq = 2800,
               .amplitude = 0.12f,
               .env = {.attack = 0.002f, .release = 0.05f, .decayRate = 20}});
    s.Normalize(0.7f);
    return s.ToClip("power snatch");
}

GameSounds::Clip Freeze() {
    Synth s(1.3f, 1, 19);
    // A cluster of high bell-like partials (E major, high up) entering one after another.
    const float notes[] = {Note(88), Note(92), Note(95), Note(100), Note(104), Note(107)};
    // The bound must match the size of notes. Entries are 50 ms apart, so the sixth comes in at
    // 0.25 s, and the decay rate grows from 3.0 to 5.0, which lets the higher notes die away
    // sooner than the lower ones.
    for (int i = 0; i < 6; ++i) {
        s.Add(Tone{.start = 0.05f * static_cast<float>(i),
                   .duration = 1.1f,
                   .freq = notes[i],
                   .amplitude = 0.18f,
                   .env = {.attack = 0.004f,
                           .release = 0.3f,
                           .decayRate = 3.0f + 0.4f * static_cast<float>(i)},
                   .partials = {1, 0, 0.2f, 0},
                   .partialDecay = 6,
                   .vibratoHz = 7,
                   .vibratoDepth = 0.004f});
    }
    // An airy hiss over the bells; the rising highpass cutoff takes away its lower part, so it
    // gets thinner as it fades.
    s.Add(NoiseBurst{.duration = 1.2f,
                     .amplitude = 0.12f,
                     .env = {.attack = 0.15f, .release = 0.6f, .decayRate = 1.5f},
                     .filter = FilterKind::Highpass,
                     .cutoff = 4000,
                     .cutoffEnd = 9000});
    s.Normalize(0.7f);
    return s.ToClip("freeze");
}

GameSounds::Clip Tornado() {
    Synth s(1.6f, 1, 20);
    // The wind is two gusts: this one opens up from 300 to 1800 Hz, and the next starts at 1800
    // and closes to 450. They overlap from 0.6 to 0.9 s, so the sound passes its peak without a
    // gap. The third layer is a steady rumble under both.
    s.Add(NoiseBurst{.duration = 0.9f,
                     .amplitude = 0.6f,
                     .env = {.attack = 0.4f, .release = 0.3f, .shape = 0.5f},
                     .cutoff = 300,
                     .cutoffEnd = 1800,
                     .resonance = 1.5f,
                     .wobbleHz = 5,
                     .wobbleDepth = 0.3f});
    s.Add(NoiseBurst{.start = 0.6f,
                     .duration = 1.0f,
                     .amplitude = 0.6f,
                     .env = {.attack = 0.3f, .release = 0.6f, .shape = 0.5f},
                     .cutoff = 1800,
                     .cutoffEnd = 450,
                     .resonance = 1.5f,
                     .wobbleHz = 5,
                     .wobbleDepth = 0.3f});
    s.Add(NoiseBurst{.duration = 1.6f,
                     .amplitude = 0.3f,
                     .env = {.attack = 0.4f, .release = 0.6f},
                     .filter = FilterKind::Lowpass,
                     .cutoff = 200});
    s.Normalize(0.75f);
    return s.ToClip("tornado");
}

GameSounds::Clip Bomb() {
    Synth s(1.8f, 1, 21);
    // The body of the blast sinks from 70 to 28 Hz. The long noise darkens from 6000 to 150 Hz
    // like a rolling echo, and the brief highpass burst adds the crack at the start.
    s.Add(Tone{.duration = 1.6f,
               .freq = 70,
               .freqEnd = 28,
               .glideTime = 0.5f,
               .amplitude = 1.0f,
               .env = {.attack = 0.002f, .release = 0.3f, .decayRate = 3}});
    s.Add(NoiseBurst{.duration = 1.8f,
                     .amplitude = 0.8f,
                     .env = {.attack = 0.002f, .release = 0.4f, .decayRate = 2.5f},
                     .filter = FilterKind::Lowpass,
                     .cutoff = 6000,
                     .cutoffEnd = 150});
    s.Add(NoiseBurst{.duration = 0.3f,
                     .amplitude = 0.3f,
                     .env = {.attack = 0.001f, .release = 0.1f, .decayRate = 15},
                     .filter = FilterKind::Highpass,
                     .cutoff = 3000});
    // The strongest drive of the recipes, and the highest final level too. The saturation adds
    // overtones to the very low tone, which helps it to be heard on small speakers.
    s.Saturate(2.5f);
    s.Normalize(0.95f);
    return s.ToClip("bomb");
}

GameSounds::Clip Shield() {
    Synth s(1.6f, 1, 22);
    // One envelope for the three tones, so they swell and fade as a single hum.
    const Envelope hum{.attack = 0.15f, .release = 0.5f};
    s.Add(Tone{.duration = 1.6f,
               .freq = 110,
               .amplitude = 0.3f,
               .env = hum,
               .partials = {1, 0.5f, 0.3f, 0.15f},
               .vibratoHz = 4,
               .vibratoDepth = 0.003f});
    // A second voice a little sharp: the slow beating gives the hum its throb.
    s.Add(Tone{.duration = 1.6f,
               .freq = 111.5f,
               .amplitude = 0.3f,
               .env = hum,
               .partials = {1, 0.5f, 0.3f, 0.15f}});
    s.Add(Tone{.duration = 1.6f,
               .freq = 880,
               .amplitude = 0.05f,
               .env = hum,
               .vibratoHz = 6,
               .vibratoDepth = 0.01f});
    s.Normalize(0.6f);
    return s.ToClip("shield");
}

GameSounds::Clip Coin() {
    Synth s(0.6f, 1, 23);
    // Two rising notes, about 988 and then 1319 Hz. The second starts at 0.07 s while the first
    // still sounds until 0.09, so there is no hole between them.
    s.Add(Tone{.duration = 0.09f,
               .freq = Note(83),
               .amplitude = 0.5f,
               .env = {.attack = 0.001f, .release = 0.02f},
               .partials = {1, 0, 0.25f, 0}});
    s.Add(Tone{.start = 0.07f,
               .duration = 0.5f,
               .freq = Note(88),
               .amplitude = 0.5f,
               .env = {.attack = 0.001f, .release = 0.1f, .decayRate = 6},
               .partials = {1, 0, 0.25f, 0}});
    // 2.76 is not a whole multiple of the note, so this overtone, near 3639 Hz, sounds like struck
    // metal. It fades faster than the note it sits on.
    s.Add(Tone{.start = 0.07f,
               .duration = 0.3f,
               .freq = Note(88) * 2.76f,
               .amplitude = 0.12f,
               .env = {.attack = 0.001f, .release = 0.05f, .decayRate = 14}});
    s.Normalize(0.7f);
    return s.ToClip("coin");
}

// Many murmuring voices: short sung syllables at random pitches, through one formant.
void AddVoices(Synth& into, Dice& dice, int count, float from, float to, float lowHz, float highHz,
               float pitchEnd, Wave wave, float duration, FilterKind filter, float formant,
               std::uint32_t seed) {
    // The voices get a buffer of their own, with the length and channels of the target, because
    // the formant filter works on a whole Synth: run on the target itself, it would also colour
    // the layers already there.
    Synth voices(static_cast<float>(into.frames()) / Synth::kSampleRate, into.channels(), seed);
    for (int i = 0; i < count; ++i) {
        // Kept in a variable because the end pitch depends on it: 200 Hz with a pitchEnd of 1.3
        // glides to 260.
        const float base = dice.Range(lowHz, highHz);
        // The initialisers in braces are evaluated in the order written, so the draws fall the
        // same way with every compiler. A voice can last the full duration from a start close to
        // 'to', so the caller keeps their sum inside the clip; the cheer's 0.3 + 2.3 fits in 2.8
        // s.
        voices.Add(Tone{.start = dice.Range(from, to),
                        .duration = duration * dice.Range(0.8f, 1.0f),
                        .freq = base,
                        .freqEnd = base * pitchEnd,
                        .glideTime = duration * dice.Range(0.3f, 0.7f),
                        .amplitude = 0.05f,
                        .wave = wave,
                        .env = {.attack = duration * 0.12f, .release = duration * 0.45f},
                        .vibratoHz = dice.Range(4, 7),
                        .vibratoDepth = 0.018f,
                        .pan = dice.Range(-0.8f, 0.8f)});
    }
    voices.Filter(filter, formant, 0.7f);
    into.Mix(voices);
}

GameSounds::Clip CrowdCheer() {
    Synth s(2.8f, 2, 24);
    // Dice has its own seed, apart from the Synth's noise seed. AddVoices() takes it by reference,
    // so the claps below go on from where the voices stopped; a different number of voices would
    // also move the claps.
    Dice dice(240);
    // "Aaah": two vowel formants of noise that swell and rise in pitch as the cheer builds.
    const Envelope swell{.attack = 0.4f, .release = 1.4f};
    s.Add(NoiseBurst{.duration = 2.8f,
                     .amplitude = 0.55f,
                     .env = swell,
                     .cutoff = 650,
                     .cutoffEnd = 1050,
                     .resonance = 1.0f,
                     .decorrelated = true});
    s.Add(NoiseBurst{.duration = 2.8f,
                     .amplitude = 0.25f,
                     .env = swell,
                     .cutoff = 1700,
                     .cutoffEnd = 2300,
                     .resonance = 1.4f,
                     .decorrelated = true});
    s.Add(NoiseBurst{.duration = 2.8f,
                     .amplitude = 0.25f,
                     .env = swell,
                     .filter = FilterKind::Lowpass,
                     .cutoff = 380,
                     .decorrelated = true});
    AddVoices(s, dice, 18, 0, 0.3f, 170, 400, 1.3f, Wave::Saw, 2.3f, FilterKind::Bandpass, 1000,
              241);
    // Applause: short bright claps scattered through the middle of the cheer.
    for (int i = 0; i < 70; ++i) {
        // The last clap can start just before 2.2 s, in time to be heard before the cheer has died
        // down. Random level and pan keep the claps from sounding like one pair of hands.
        s.Add(NoiseBurst{.start = dice.Range(0.3f, 2.2f),
                         .duration = 0.03f,
                         .amplitude = dice.Range(0.05f, 0.11f),
                         .env = {.attack = 0.001f, .release = 0.01f, .decayRate = 150},
                         .filter = FilterKind::Highpass,
                         .cutoff = 1500,
                         .pan = dice.Range(-0.9f, 0.9f)});
    }
    s.Normalize(0.8f);
    return s.ToClip("crowd cheer");
}

GameSounds::Clip CrowdGroan() {
    Synth s(2.4f, 2, 25);
    // The same build as the cheer, turned downwards: the cutoff falls, and a pitchEnd of 0.72
    // takes a 300 Hz voice down to 216. The attack is 0.15 s against the cheer's 0.4, so the groan
    // comes at once.
    Dice dice(250);
    // "Oooh": a darker vowel whose pitch sinks as the crowd's hopes do.
    const Envelope swell{.attack = 0.15f, .release = 1.5f};
    s.Add(NoiseBurst{.duration = 2.4f,
                     .amplitude = 0.5f,
                     .env = swell,
                     .cutoff = 620,
                     .cutoffEnd = 330,
                     .resonance = 1.2f,
                     .decorrelated = true});
    s.Add(NoiseBurst{.duration = 2.4f,
                     .amplitude = 0.3f,
                     .env = swell,
                     .filter = FilterKind::Lowpass,
                     .cutoff = 300,
                     .decorrelated = true});
    AddVoices(s, dice, 16, 0, 0.2f, 220, 360, 0.72f, Wave::Saw, 2.1f, FilterKind::Lowpass, 700,
              251);
    s.Normalize(0.75f);
    return s.ToClip("crowd groan");
}

GameSounds::Clip Ambience() {
    // Rendered a second long and folded back onto its start, so the murmur loops seamlessly.
    constexpr float kLoop = 6.0f, kFold = 0.75f;
    Synth s(kLoop + kFold, 2, 26);
    Dice dice(260);
    // Attack and release are zero in the noise layers, since a fade at either end would be heard
    // as a dip each time the loop comes round.
    s.Add(NoiseBurst{.duration = kLoop + kFold,
                     .amplitude = 0.35f,
                     .env = {.attack = 0, .release = 0},
                     .cutoff = 450,
                     .resonance = 0.45f,
                     .wobbleHz = 0.25f,
                     .wobbleDepth = 0.2f,
                     .decorrelated = true});
    s.Add(NoiseBurst{.duration = kLoop + kFold,
                     .amplitude = 0.2f,
                     .env = {.attack = 0, .release = 0},
                     .filter = FilterKind::Lowpass,
                     .cutoff = 250,
                     .resonance = 0.5f,
                     .decorrelated = true});
    s.Add(NoiseBurst{.duration = kLoop + kFold,
                     .amplitude = 0.08f,
                     .env = {.attack = 0, .release = 0},
                     .cutoff = 1400,
                     .resonance = 0.8f,
                     .wobbleHz = 0.4f,
                     .wobbleDepth = 0.3f,
                     .decorrelated = true});
    // The latest start is 6.75 - 0.65 = 6.1 s and a syllable lasts at most 0.6 s, so it is over by
    // 6.7 s and the end of the buffer cuts none off.
    AddVoices(s, dice, 30, 0, kLoop + kFold - 0.65f, 140, 320, 1.05f, Wave::Triangle, 0.6f,
              FilterKind::Bandpass, 600, 261);
    // 6.75 s go in and the fold uses up the last 0.75, which leaves a 6 s loop. It comes before
    // Normalize so that the level is set on the sound as it will be played.
    s.LoopCrossfade(kFold);
    s.Normalize(0.5f);
    return s.ToClip("stadium ambience");
}

GameSounds::Clip Music() {
    // 100 beats a minute, eight bars of 4/4: C G Am F | C G F G, the last bar leading back to
    // the first. Soft pads, a round bass, a plucked arpeggio and a light kit.
    constexpr float kBeat = 0.6f, kBar = 4 * kBeat;
    constexpr int kBars = 8;
    // MIDI notes, a row for each bar, with inversions picked so that the voices move little: C is
    // 60 64 67 and the G after it 59 62 67. roots holds the bass note of the same bar, so the two
    // tables change together.
    const int chords[kBars][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65},
                                  {60, 64, 67}, {59, 62, 67}, {57, 60, 65}, {59, 62, 67}};
    const int roots[kBars] = {36, 43, 45, 41, 36, 43, 41, 43};

    // The pad of each distinct chord is rendered once and laid in wherever the chord comes;
    // its two slightly detuned voices per note give it movement without a vibrato.
    auto pad = [&](const int(&chord)[3]) {
        // Half a second longer than the bar, so each pad fades out under the start of the next
        // one.
        Synth p(kBar + 0.5f, 2, 28);
        for (int n = 0; n < 3; ++n) {
            for (float detune : {-1.0f, 1.0f}) {
                // The detuning is 0.25 percent down and up, which makes 438.9 and 441.1 Hz of a
                // 440 Hz note. The lower voice is panned to one side and the upper to the other.
                p.Add(Tone{.duration = kBar + 0.5f,
                           .freq = Note(chord[n]) * (1 + 0.0025f * detune),
                           .amplitude = 0.055f,
                           .env = {.attack = 0.35f, .release = 0.6f},
                           .partials = {1, 0.22f, 0, 0},
                           .pan = 0.35f * detune});
            }
        }
        return p;
    };
    // The key points at a row of chords, which lives as long as this list does.
    std::vector<std::pair<const int*, Synth>> pads;

    // Eight bars of 2.4 s make exactly 19.2 s, with no spare time at the end. The last pad starts
    // at 16.8 s and runs to 19.7, so wrapping must be on before anything is laid in.
    Synth s(kBar * kBars, 2, 27);
    s.SetWrap(true);  // the last bar's tails ring on into the first
    for (int bar = 0; bar < kBars; ++bar) {
        const float t0 = kBar * static_cast<float>(bar);
        auto same = [&](const auto& entry) {
            // Compares the three notes and not the pointers, since a repeated chord stands in
            // another row. Only four pads are rendered for the eight bars.
            return std::equal(entry.first, entry.first + 3, chords[bar]);
        };
        auto found = std::find_if(pads.begin(), pads.end(), same);
        if (found == pads.end()) {
            pads.emplace_back(chords[bar], pad(chords[bar]));
            // The insertion may move the vector's storage and makes the old end iterator invalid,
            // so found is set anew.
            found = pads.end() - 1;
        }
        s.Mix(found->second, 1, t0);
        // Bass: root on 1, 2-and, 3 and a short fifth on 4-and.
        const struct {
            // beat counts in beats from the start of the bar, length is in seconds and offset in
            // semitones. The last entry plays at 3.5 * 0.6 = 2.1 s into the bar, and on a root of
            // 36 its offset of 7 gives note 43.
            float beat, length;
            int offset;
        } bass[] = {{0, 0.5f, 0}, {1.5f, 0.25f, 0}, {2, 0.5f, 0}, {3.5f, 0.2f, 7}};
        for (const auto& b : bass) {
            s.Add(Tone{.start = t0 + b.beat * kBeat,
                       .duration = b.length,
                       .freq = Note(roots[bar] + b.offset),
                       .amplitude = 0.22f,
                       .env = {.attack = 0.005f, .release = 0.06f, .decayRate = 2.5f},
                       .partials = {1, 0.35f, 0.12f, 0},
                       .partialDecay = 3});
        }
        // Arpeggio an octave above the pad: quarters in the first half, eighths in the second.
        const bool eighths = bar >= kBars / 2;
        // Indices into the chord's three notes. Quarters use only the first four: a C bar plays 72
        // 76 79 76. Four steps of 0.6 s or eight of 0.3 fill the same 2.4 s bar.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        const int steps = eighths ? 8 : 4;
        for (int i = 0; i < steps; ++i) {
            const float step = eighths ? kBeat / 2 : kBeat;
            s.Add(Tone{.start = t0 + step * static_cast<float>(i),
                       .duration = 0.45f,
                       .freq = Note(chords[bar][pattern[i]] + 12),
                       .amplitude = 0.07f,
                       .env = {.attack = 0.003f, .release = 0.1f, .decayRate = 4.5f},
                       .partials = {1, 0.35f, 0.12f, 0.05f},
                       .partialDecay = 5,
                       .pan = i % 2 == 0 ? -0.25f : 0.25f});
        }
        for (int beat = 0; beat < 4; ++beat) {
            const float tb = t0 + kBeat * static_cast<float>(beat);
            // Counting from zero, the even beats are the first and third and get the bass drum;
            // the second and fourth get a snare made of noise and a short 185 Hz body.
            if (beat % 2 == 0) {
                s.Add(Tone{.start = tb,
                           .duration = 0.35f,
                           .freq = 110,
                           .freqEnd = 45,
                           .glideTime = 0.06f,
                           .amplitude = 0.42f,
                           .env = {.attack = 0.001f, .release = 0.05f, .decayRate = 10}});
            } else {
                s.Add(NoiseBurst{.start = tb,
                                 .duration = 0.18f,
                                 .amplitude = 0.16f,
                                 .env = {.attack = 0.001f, .release = 0.05f, .decayRate = 22},
                                 .cutoff = 1900,
                                 .resonance = 0.7f});
                s.Add(Tone{.start = tb,
                           .duration = 0.12f,
                           .freq = 185,
                           .amplitude = 0.08f,
                           .env = {.attack = 0.001f, .release = 0.03f, .decayRate = 28}});
            }
            // The hi-hat plays twice a beat, 0.3 s apart, and a little louder between the beats
            // than on them, which gives the light kit its lift.
            for (int half = 0; half < 2; ++half) {
                s.Add(NoiseBurst{.start = tb + kBeat / 2 * static_cast<float>(half),
                                 .duration = 0.05f,
                                 .amplitude = half == 0 ? 0.045f : 0.06f,
                                 .env = {.attack = 0.0005f, .release = 0.02f, .decayRate = 70},
                                 .filter = FilterKind::Highpass,
                                 .cutoff = 7500,
                                 .pan = 0.3f});
            }
        }
    }
    s.Saturate(1.1f);
    s.Normalize(0.6f);
    return s.ToClip("background music");
}

// Two short low tones: a tap heard but not taken.
GameSounds::Clip Refused() {
    Synth s(0.26f, 1, 16);
    // The first tone ends at 0.1 s and the second starts at 0.13; the short gap is what makes them
    // two knocks instead of one.
    for (const float start : {0.0f, 0.13f}) {
        s.Add(Tone{.start = start,
                   .duration = 0.1f,
                   .freq = 170,
                   .amplitude = 0.5f,
                   .env = {.attack = 0.002f, .release = 0.03f, .decayRate = 12}});
    }
    s.Normalize(0.6f);
    return s.ToClip("refused");
}

}  // namespace

GameSounds GameSounds::Synthesise(bool parallel) {
    // The long clips run on worker threads while this one makes the short ones; each recipe
    // writes only its own buffers.
    const auto policy = parallel ? std::launch::async : std::launch::deferred;
    // With the deferred policy nothing runs yet: each recipe is worked out on this thread when its
    // get() is called below. The recipes share no Dice, so the draws are the same in either mode.
    auto music = std::async(policy, Music);
    auto ambience = std::async(policy, Ambience);
    auto cheer = std::async(policy, CrowdCheer);
    auto groan = std::async(policy, CrowdGroan);
    GameSounds set;
    set.button = Button();
    set.kick = Kick();
    set.slide = Slide();
    set.enemyHit = EnemyHit();
    set.goalHit = GoalHit();
    set.whistle = Whistle();
    set.clockTick = ClockTick();
    set.powerSnatch = PowerSnatch();
    set.freeze = Freeze();
    set.tornado = Tornado();
    set.bomb = Bomb();
    set.shield = Shield();
    set.coin = Coin();
    set.refused = Refused();
    // get() waits for the worker and passes on an exception thrown in the recipe. By now the short
    // clips are done, so the waiting overlaps with useful work.
    set.bgMusic = music.get();
    set.ambience = ambience.get();
    set.crowdCheering = cheer.get();
    set.crowdDisapp = groan.get();
    return set;
}

namespace {

// The set Prepare() started making, picked up by the first Shared().
std::future<GameSounds>& Pending() {
    // Static inside the function, so it is built at first use. If the set is never picked up, the
    // future's destructor waits at program exit until the synthesis has finished.
    static std::future<GameSounds> pending;
    return pending;
}
// Set when Shared() has its set, so that a Prepare() coming after that does not start another
// synthesis.
std::atomic<bool> gSharedMade{false};

}  // namespace

void GameSounds::Prepare() {
    static std::once_flag once;
    // Later calls return without starting anything. Should std::async throw because no thread can
    // be started, the flag stays open and the next call tries again.
    std::call_once(once, [] {
        if (!gSharedMade) {
            Pending() = std::async(std::launch::async, [] { return Synthesise(); });
        }
    });
}

const GameSounds& GameSounds::Shared() {
    // The language runs this initialiser once, and other threads that call meanwhile wait for it.
    // The first call may therefore block for the whole synthesis, and later ones just return the
    // reference, which stays good until the program ends.
    static const GameSounds shared = [] {
        std::future<GameSounds>& pending = Pending();
        // get() empties the future, so it can be taken only once. If it throws, the static counts
        // as not yet initialised, and the next call finds no valid future and makes the set
        // itself.
        GameSounds set = pending.valid() ? pending.get() : Synthesise();
        gSharedMade = true;
        return set;
    }();
    return shared;
}

std::vector<GameSounds::Clip> GameSounds::All() const {
    // The list is kept by hand and names the same 18 clips that Synthesise() fills; a new clip has
    // to be added in both places.
    return {bgMusic, button,    kick,        slide,         enemyHit,    goalHit,
            whistle, clockTick, powerSnatch, freeze,        tornado,     bomb,
            shield,  coin,      ambience,    crowdCheering, crowdDisapp, refused};
}
