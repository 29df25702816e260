#pragma once
// Sound synthesis in code, so the game ships no sound files: a buffer of seconds (mono or
// stereo, 44.1 kHz) into which tones and filtered noise bursts are mixed, then shaped
// (saturation, normalising, a loop crossfade) and turned into an AudioClip.
//
//   engine::Synth s(0.3f);
//   s.Add(engine::Tone{.duration = 0.25f, .freq = 160, .freqEnd = 48, .glideTime = 0.07f,
//                      .env = {.attack = 0.001f, .decayRate = 14}});
//   s.Normalize(0.9f);
//   auto kick = s.ToClip("kick");
//
// Rendering is deterministic: noise comes from the buffer's own generator, seeded at
// construction, never from the engine's random state. With wrapping on, whatever runs past the
// end continues at the start, so a looping clip has no seam.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Triangle, Saw, Square };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// Loudness over one note of a given duration: a rise over attack, a fall over decay to the
// sustain level, and a fall to zero over the last release seconds; on top, an exponential
// fall of decayRate per second (plucks, bells, drums). Attack and release follow x^shape
// (0.5 keeps the power of two crossfaded noises constant).
struct Envelope {
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.02f;
    float decayRate = 0;
    float shape = 1;

    // t in seconds from the note's start; without the exponential part.
    float Level(float t, float duration) const;
};

struct Tone {
    float start = 0;  // seconds into the buffer
    float duration = 0.2f;
    float freq = 440;
    float freqEnd = 0;    // > 0: glide (exponential) from freq to freqEnd
    float glideTime = 0;  // seconds the glide takes; 0: the whole note
    float amplitude = 0.5f;
    Wave wave = Wave::Sine;
    Envelope env;
    // Sine only: amplitudes of harmonics 1..4; higher ones fade partialDecay per second faster.
    std::array<float, 4> partials{1, 0, 0, 0};
    float partialDecay = 0;
    float vibratoHz = 0;
    float vibratoDepth = 0;  // frequency ratio, 0.01 = 1 %
    // A trill: the pitch flips between freq and freq * trillRatio trillHz times a second.
    float trillHz = 0;
    float trillRatio = 1;
    float pan = 0;  // -1 left .. 1 right, stereo buffers only
};

struct NoiseBurst {
    float start = 0;
    float duration = 0.2f;
    float amplitude = 0.3f;
    Envelope env;
    FilterKind filter = FilterKind::Bandpass;
    float cutoff = 1000;     // Hz; the band's centre for a band-pass
    float cutoffEnd = 0;     // > 0: the cutoff glides (exponentially) to here over the burst
    float resonance = 0.7f;  // Q
    // A slow swing of the cutoff: wobbleDepth is a ratio (0.3 = +-30 %).
    float wobbleHz = 0;
    float wobbleDepth = 0;
    float pan = 0;
    // Stereo buffers: separate noise on each side, for width.
    bool decorrelated = false;
};

class Synth {
public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;

    explicit Synth(float seconds, int channels = 1, std::uint32_t seed = 1);

    // Silent synthesis: buffers keep their lengths (and loops their trimmed lengths) but no
    // sound is computed and no samples are kept. For a process with no sound card, where
    // clips are only timed. Set it before making any buffer; buffers made before keep sound.
    static void SetSilent(bool silent) { silent_ = silent; }
    static bool Silent() { return silent_; }

    void SetWrap(bool wrap) { wrap_ = wrap; }
    std::size_t frames() const { return frames_; }
    int channels() const { return channels_; }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

    void Add(const Tone& tone);
    void Add(const NoiseBurst& noise);
    // Mixes another buffer of the same channel count in at a start time and gain.
    void Mix(const Synth& other, float gain = 1, float start = 0);
    // Runs the whole buffer through a filter (state-variable, fixed cutoff).
    void Filter(FilterKind kind, float cutoff, float resonance = 0.7f);
    // Soft clipping, about tanh(drive x) / tanh(drive): weight without hard edges. Full scale
    // stays full scale; anything beyond is held there.
    void Saturate(float drive);
    void Gain(float gain);
    // Scales so the loudest sample is peak (a silent buffer stays silent).
    void Normalize(float peak);
    float Peak() const;
    // Makes the buffer loop seamlessly: the last seconds are faded into the beginning (equal
    // power) and cut off, so the buffer gets that much shorter.
    void LoopCrossfade(float seconds);

    // A clip of the buffer as it is now.
    std::shared_ptr<AudioClip> ToClip(std::string name) const;

private:
    static inline std::atomic<bool> silent_ = false;

    float Noise();
    // How many of count frames from first land in the buffer.
    std::size_t Clamp(std::size_t first, std::size_t count) const;
    // Adds value at a frame (wrapping or dropping what lies outside), panned.
    void Write(std::size_t frame, float left, float right);
    // Adds n frames from frame on, the same way.
    void Accumulate(std::size_t frame, const float* left, const float* right, std::size_t n,
                    float gainL, float gainR);

    std::vector<float> samples_;
    std::size_t frames_;
    int channels_;
    bool wrap_ = false;
    std::uint32_t rng_;
    bool mute_;  // made in silent mode: no samples kept, nothing computed
};

}  // namespace engine
