#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kTableSize = 4096;
constexpr float kRate = static_cast<float>(Synth::kSampleRate);

// One sine cycle with a guard entry, read with linear interpolation: accurate to about 1e-6,
// and far cheaper than std::sin for the millions of samples of a music loop.
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) {
            t[static_cast<std::size_t>(i)] =
                static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
        }
        return t;
    }();
    return table;
}

// phase in cycles, [0, 1).
inline float TableSin(const std::array<float, kTableSize + 1>& t, float phase) {
    const float x = phase * kTableSize;
    const int i = std::clamp(static_cast<int>(x), 0, kTableSize - 1);
    const float f = x - static_cast<float>(i);
    const auto u = static_cast<std::size_t>(i);
    return t[u] + (t[u + 1] - t[u]) * f;
}

// The fraction of a phase in cycles. Truncation rather than std::floor, which is a library
// call on the baseline instruction set and showed up in every block.
inline float Wrap(float phase) {
    phase -= static_cast<float>(static_cast<std::int64_t>(phase));
    if (phase < 0) {
        phase += 1.0f;
    }
    return phase >= 1.0f ? 0.0f : phase;
}

// Equal-power pan gains; a mono buffer takes the left one as 1.
void PanGains(int channels, float pan, float& left, float& right) {
    if (channels == 1) {
        left = 1;
        right = 0;
        return;
    }
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    left = std::cos(a) * std::numbers::sqrt2_v<float>;
    right = std::sin(a) * std::numbers::sqrt2_v<float>;
}

// Zero-delay-feedback state-variable filter: stable at any cutoff, so cutoffs can glide.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float a1 = 0, a2 = 0, a3 = 0, k = 1;

    void Set(float cutoff, float resonance) {
        const float fc = std::clamp(cutoff, 10.0f, kRate * 0.45f);
        const float g = std::tan(std::numbers::pi_v<float> * fc / kRate);
        k = 1.0f / std::max(resonance, 0.05f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Process(float x, FilterKind kind) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (kind) {
            case FilterKind::Lowpass:
                return v2;
            case FilterKind::Highpass:
                return x - k * v1 - v2;
            case FilterKind::Bandpass:
                return k * v1;  // unity gain at the centre
            case FilterKind::None:
                break;
        }
        return x;
    }
};

float Shaped(float x, float shape) {
    return shape == 1.0f ? x : std::pow(x, shape);
}

}  // namespace

float Envelope::Level(float t, float duration) const {
    if (t < 0 || t >= duration) {
        return 0;
    }
    float level;
    if (attack > 0 && t < attack) {
        level = Shaped(t / attack, shape);
    } else {
        const float td = t - attack;
        level = decay > 0 && td < decay ? 1 + (sustain - 1) * (td / decay) : sustain;
    }
    const float rel = std::min(release, duration);
    if (rel > 0 && t > duration - rel) {
        level *= Shaped((duration - t) / rel, shape);
    }
    return level;
}

Synth::Synth(float seconds, int channels, std::uint32_t seed)
    : frames_(static_cast<std::size_t>(std::max(0.0f, seconds) * kRate)),
      channels_(channels == 2 ? 2 : 1),
      rng_(seed == 0 ? 0x9e3779b9u : seed),
      mute_(silent_) {
    if (channels != 1 && channels != 2) {
        Log::Error(Str("synth: ", channels, " channels asked for; using mono"));
    }
    if (!mute_) {
        samples_.assign(frames_ * static_cast<std::size_t>(channels_), 0.0f);
    }
}

float Synth::Noise() {
    // xorshift32: cheap, and private to this buffer so the game's random draws are untouched.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(static_cast<std::int32_t>(rng_)) * (1.0f / 2147483648.0f);
}

void Synth::Write(std::size_t frame, float left, float right) {
    if (frame >= frames_) {
        if (!wrap_) {
            return;
        }
        frame %= frames_;
    }
    // Branch-free for both layouts: a mono buffer gets right (always 0 there) on the same
    // sample as left.
    const auto stride = static_cast<std::size_t>(channels_);
    float* p = samples_.data() + frame * stride;
    p[0] += left;
    p[stride - 1] += right;
}

// Both renderers work in blocks: pitch, envelope and filter tuning are worked out at each
// block's edges and ramped linearly inside; a block is rendered into a small local buffer and
// then added to the output in one run. That keeps the per-sample work to a table read and a
// multiply-add (the whole sound set has to be ready at start-up).
constexpr std::size_t kBlock = 32;

std::size_t Synth::Clamp(std::size_t first, std::size_t count) const {
    if (wrap_ || first >= frames_) {
        return wrap_ ? count : 0;
    }
    return std::min(count, frames_ - first);
}

void Synth::Accumulate(std::size_t frame, const float* __restrict left,
                       const float* __restrict right, std::size_t n, float gainL, float gainR) {
    while (n > 0) {
        if (frame >= frames_) {
            if (!wrap_) {
                return;
            }
            frame %= frames_;
        }
        const std::size_t run = std::min(n, frames_ - frame);
        if (channels_ == 1) {
            float* __restrict out = samples_.data() + frame;
            for (std::size_t i = 0; i < run; ++i) {
                out[i] += left[i] * gainL;
            }
        } else {
            float* __restrict out = samples_.data() + frame * 2;
            for (std::size_t i = 0; i < run; ++i) {
                out[2 * i] += left[i] * gainL;
                out[2 * i + 1] += right[i] * gainR;
            }
        }
        frame += run;
        left += run;
        right += run;
        n -= run;
    }
}

namespace {

constexpr double kPhaseScale = 4294967296.0 / Synth::kSampleRate;  // Hz -> phase step

// A block of one non-sine waveform from a 32-bit phase (a full turn = 2^32, so it wraps by
// itself), scaled by a linear ramp of level.
void RenderShape(float* out, std::size_t n, Wave wave, std::uint32_t& phase, std::uint32_t inc,
                 float level, float slope) {
    switch (wave) {
        case Wave::Sine:
            break;  // rendered by the rotors
        case Wave::Triangle:
            for (std::size_t i = 0; i < n; ++i) {
                const float x = static_cast<float>(phase) * 2.3283064e-10f;  // [0, 1)
                out[i] = (1 - 4 * std::fabs(x - 0.5f)) * (level + slope * static_cast<float>(i));
                phase += inc;
            }
            break;
        case Wave::Saw:
            for (std::size_t i = 0; i < n; ++i) {
                const float v =
                    static_cast<float>(static_cast<std::int32_t>(phase)) * 4.656613e-10f;
                out[i] = v * (level + slope * static_cast<float>(i));
                phase += inc;
            }
            break;
        case Wave::Square:
            for (std::size_t i = 0; i < n; ++i) {
                out[i] =
                    (phase < 0x80000000u ? 1.0f : -1.0f) * (level + slope * static_cast<float>(i));
                phase += inc;
            }
            break;
    }
}

// Four floats worked as one (GCC and Clang vector extensions: SSE on x86, NEON on ARM, plain
// code elsewhere).
typedef float Lanes __attribute__((vector_size(16)));

// Sine harmonics as rotating unit vectors: a sample costs a few multiplies instead of a table
// read. Each harmonic runs four lanes, lane l holding the phase of sample i + l, and one step
// turns all four by four samples, so the four lanes are worked at once. The step is set when
// the pitch moves (between blocks) and the lengths are renormalised at each block so rounding
// never builds up.
struct Rotors {
    Lanes re[4];  // per harmonic
    Lanes im[4];
    float c4[4], s4[4];  // four samples' turn, per harmonic

    Rotors() {
        for (int k = 0; k < 4; ++k) {
            re[k] = Lanes{1, 1, 1, 1};
            im[k] = Lanes{0, 0, 0, 0};
        }
    }

    // cycles: the fundamental's phase step per sample (< 0.5). Lane 0 is the phase of the
    // next sample; the other lanes are laid out from it.
    void SetStep(float cycles, int count) {
        const auto& t = SineTable();
        for (int k = 0; k < count; ++k) {
            const float turn = Wrap(cycles * static_cast<float>(k + 1));
            const float c1 = TableSin(t, Wrap(turn + 0.25f));
            const float s1 = TableSin(t, turn);
            const float c2 = c1 * c1 - s1 * s1, s2 = 2 * c1 * s1;
            c4[k] = c2 * c2 - s2 * s2;
            s4[k] = 2 * c2 * s2;
            for (int l = 1; l < 4; ++l) {
                re[k][l] = re[k][l - 1] * c1 - im[k][l - 1] * s1;
                im[k][l] = re[k][l - 1] * s1 + im[k][l - 1] * c1;
            }
        }
    }
    void Renormalise(int count) {
        for (int k = 0; k < count; ++k) {
            // One Newton step towards 1 / length: the drift per block is tiny.
            const Lanes scale = 1.5f - 0.5f * (re[k] * re[k] + im[k] * im[k]);
            re[k] *= scale;
            im[k] *= scale;
        }
    }
    // n is rounded up to whole steps of four; out must have room for that.
    template <int Count>
    void Render(float* out, std::size_t n, const float* amp, float level, float slope) {
        Lanes lr[Count], li[Count];
        float lc[Count], ls[Count], la[Count];
        for (int k = 0; k < Count; ++k) {
            lr[k] = re[k], li[k] = im[k], lc[k] = c4[k], ls[k] = s4[k], la[k] = amp[k];
        }
        Lanes gain = level + slope * Lanes{0, 1, 2, 3};
        const float gainStep = 4 * slope;
        for (std::size_t i = 0; i < n; i += 4) {
            Lanes v = la[0] * li[0];
            for (int k = 1; k < Count; ++k) {
                v += la[k] * li[k];
            }
            for (int k = 0; k < Count; ++k) {
                const Lanes r = lr[k] * lc[k] - li[k] * ls[k];
                li[k] = lr[k] * ls[k] + li[k] * lc[k];
                lr[k] = r;
            }
            v *= gain;
            gain += gainStep;
            __builtin_memcpy(out + i, &v, sizeof v);
        }
        for (int k = 0; k < Count; ++k) {
            re[k] = lr[k], im[k] = li[k];
        }
    }
};

}  // namespace

void Synth::Add(const Tone& tone) {
    if (mute_) {
        return;
    }
    if (!(tone.duration > 0) || !(tone.freq > 0) || !std::isfinite(tone.start) || tone.start < 0 ||
        frames_ == 0) {
        return;
    }
    const auto& table = SineTable();
    const auto first = static_cast<std::size_t>(std::lround(tone.start * kRate));
    const std::size_t count = Clamp(first, static_cast<std::size_t>(tone.duration * kRate));
    float gainL, gainR;
    PanGains(channels_, tone.pan, gainL, gainR);

    const bool glide = tone.freqEnd > 0 && tone.freqEnd != tone.freq;
    const float glideSeconds = tone.glideTime > 0 ? tone.glideTime : tone.duration;
    const double blockSeconds = static_cast<double>(kBlock) / kRate;
    const double glideStep =
        glide ? std::pow(static_cast<double>(tone.freqEnd) / tone.freq, blockSeconds / glideSeconds)
              : 1.0;
    const float decayStep = std::exp(-tone.env.decayRate * static_cast<float>(blockSeconds));
    // The harmonics in use (up to the fundamental's multiple of the last non-zero one).
    int partialCount = 1;
    for (int k = 0; k < 4; ++k) {
        if (tone.partials[static_cast<std::size_t>(k)] != 0) {
            partialCount = k + 1;
        }
    }
    std::array<float, 4> partialLevel = tone.partials;
    std::array<float, 4> partialStep{};
    for (std::size_t k = 0; k < 4; ++k) {
        partialStep[k] =
            std::exp(-tone.partialDecay * static_cast<float>(k) * static_cast<float>(blockSeconds));
    }

    double freq = tone.freq;
    std::uint32_t phase = 0;
    Rotors rotors;
    float lastCycles = -1;
    float vibPhase = 0, trillPhase = 0, decay = 1;
    float level = tone.env.Level(0, tone.duration) * tone.amplitude;
    std::array<float, kBlock> block{};
    for (std::size_t b = 0; b < count; b += kBlock) {
        const std::size_t n = std::min(kBlock, count - b);
        auto f = static_cast<float>(freq);
        if (tone.vibratoHz > 0) {
            f *= 1 + tone.vibratoDepth * TableSin(table, vibPhase);
            vibPhase = Wrap(vibPhase + tone.vibratoHz * static_cast<float>(blockSeconds));
        }
        if (tone.trillHz > 0) {
            const float flip = std::clamp(0.5f + 2.0f * TableSin(table, trillPhase), 0.0f, 1.0f);
            f *= 1 + (tone.trillRatio - 1) * flip;
            trillPhase = Wrap(trillPhase + tone.trillHz * static_cast<float>(blockSeconds));
        }
        f = std::min(f, kRate * 0.5f);
        decay *= decayStep;
        const auto blockEnd = static_cast<float>(b + n) / kRate;
        const float target = tone.env.Level(blockEnd, tone.duration) * decay * tone.amplitude;
        const float slope = (target - level) / static_cast<float>(n);
        if (tone.wave == Wave::Sine) {
            const float cycles = f / kRate;
            if (cycles != lastCycles) {
                rotors.SetStep(cycles, partialCount);
                lastCycles = cycles;
            }
            switch (partialCount) {
                case 1:
                    rotors.Render<1>(block.data(), n, partialLevel.data(), level, slope);
                    break;
                case 2:
                    rotors.Render<2>(block.data(), n, partialLevel.data(), level, slope);
                    break;
                case 3:
                    rotors.Render<3>(block.data(), n, partialLevel.data(), level, slope);
                    break;
                default:
                    rotors.Render<4>(block.data(), n, partialLevel.data(), level, slope);
                    break;
            }
            rotors.Renormalise(partialCount);
        } else {
            RenderShape(block.data(), n, tone.wave, phase,
                        static_cast<std::uint32_t>(f * kPhaseScale), level, slope);
        }
        Accumulate(first + b, block.data(), block.data(), n, gainL, gainR);
        level = target;
        for (std::size_t k = 0; k < 4; ++k) {
            partialLevel[k] *= partialStep[k];
        }
        if (glide && static_cast<float>(b) / kRate < glideSeconds) {
            freq *= glideStep;
        }
    }
}

void Synth::Add(const NoiseBurst& noise) {
    if (mute_) {
        return;
    }
    if (!(noise.duration > 0) || !std::isfinite(noise.start) || noise.start < 0 || frames_ == 0) {
        return;
    }
    const auto& table = SineTable();
    const auto first = static_cast<std::size_t>(std::lround(noise.start * kRate));
    const auto total = static_cast<std::size_t>(noise.duration * kRate);
    const std::size_t count = Clamp(first, total);
    float gainL, gainR;
    PanGains(channels_, noise.pan, gainL, gainR);
    const bool split = channels_ == 2 && noise.decorrelated;

    const bool glide = noise.cutoffEnd > 0 && noise.cutoffEnd != noise.cutoff;
    const double blockSeconds = static_cast<double>(kBlock) / kRate;
    const double glideStep =
        glide ? std::pow(static_cast<double>(noise.cutoffEnd) / noise.cutoff,
                         static_cast<double>(kBlock) /
                             static_cast<double>(std::max<std::size_t>(total, 1)))
              : 1.0;
    const bool moving = glide || noise.wobbleHz > 0;

    Svf left, right;
    left.Set(noise.cutoff, noise.resonance);
    right = left;
    const float decayStep = std::exp(-noise.env.decayRate * static_cast<float>(blockSeconds));
    double cutoff = noise.cutoff;
    float wobblePhase = 0, decay = 1;
    float level = noise.env.Level(0, noise.duration) * noise.amplitude;
    std::array<float, kBlock> blockL{}, blockR{};
    for (std::size_t b = 0; b < count; b += kBlock) {
        const std::size_t n = std::min(kBlock, count - b);
        if (moving) {
            float c = static_cast<float>(cutoff);
            if (noise.wobbleHz > 0) {
                c *= 1 + noise.wobbleDepth * TableSin(table, wobblePhase);
                wobblePhase = Wrap(wobblePhase + noise.wobbleHz * static_cast<float>(blockSeconds));
            }
            left.Set(c, noise.resonance);
            right.a1 = left.a1, right.a2 = left.a2, right.a3 = left.a3, right.k = left.k;
            cutoff *= glideStep;
        }
        decay *= decayStep;
        const auto blockEnd = static_cast<float>(b + n) / kRate;
        const float target = noise.env.Level(blockEnd, noise.duration) * decay * noise.amplitude;
        const float slope = (target - level) / static_cast<float>(n);
        if (split) {
            // Both sides in one pass: the two filters' chains overlap in the processor.
            for (std::size_t i = 0; i < n; ++i) {
                const float gain = level + slope * static_cast<float>(i);
                blockL[i] = left.Process(Noise(), noise.filter) * gain;
                blockR[i] = right.Process(Noise(), noise.filter) * gain;
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                blockL[i] =
                    left.Process(Noise(), noise.filter) * (level + slope * static_cast<float>(i));
            }
        }
        Accumulate(first + b, blockL.data(), split ? blockR.data() : blockL.data(), n, gainL,
                   gainR);
        level = target;
    }
}

void Synth::Mix(const Synth& other, float gain, float start) {
    if (mute_ || other.mute_) {
        return;
    }
    if (start < 0 || !std::isfinite(start)) {
        return;
    }
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    for (std::size_t i = 0; i < other.frames_; ++i) {
        float l, r;
        if (other.channels_ == 2) {
            l = other.samples_[i * 2];
            r = other.samples_[i * 2 + 1];
        } else {
            l = r = other.samples_[i];
        }
        if (channels_ == 1) {
            l = (l + r) * 0.5f;
            r = 0;
        }
        Write(first + i, l * gain, r * gain);
    }
}

void Synth::Filter(FilterKind kind, float cutoff, float resonance) {
    if (mute_) {
        return;
    }
    for (int c = 0; c < channels_; ++c) {
        Svf svf;
        svf.Set(cutoff, resonance);
        for (std::size_t i = 0; i < frames_; ++i) {
            float& s =
                samples_[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
            s = svf.Process(s, kind);
        }
    }
}

void Synth::Saturate(float drive) {
    if (mute_) {
        return;
    }
    if (!(drive > 0)) {
        return;
    }
    // A rational tanh (within 2 % up to |x| = 3, exactly 1 beyond): far cheaper than std::tanh
    // over a music loop, and as smooth to the ear.
    auto softClip = [](float x) {
        x = std::clamp(x, -3.0f, 3.0f);
        return x * (27 + x * x) / (27 + 9 * x * x);
    };
    const float norm = 1.0f / softClip(drive);
    for (float& s : samples_) {
        s = std::clamp(softClip(s * drive) * norm, -1.0f, 1.0f);
    }
}

void Synth::Gain(float gain) {
    if (mute_) {
        return;
    }
    for (float& s : samples_) {
        s *= gain;
    }
}

float Synth::Peak() const {
    float peak = 0;
    for (float s : samples_) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

void Synth::Normalize(float peak) {
    if (mute_) {
        return;
    }
    const float current = Peak();
    if (current > 0) {
        Gain(peak / current);
    }
}

void Synth::LoopCrossfade(float seconds) {
    auto fade = static_cast<std::size_t>(std::max(0.0f, seconds) * kRate);
    fade = std::min(fade, frames_ / 2);
    if (fade == 0) {
        return;
    }
    const std::size_t length = frames_ - fade;
    const auto ch = static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < fade && !mute_; ++i) {
        const float in = std::sqrt(static_cast<float>(i) / static_cast<float>(fade));
        const float out = std::sqrt(1.0f - static_cast<float>(i) / static_cast<float>(fade));
        for (std::size_t c = 0; c < ch; ++c) {
            samples_[i * ch + c] =
                samples_[i * ch + c] * in + samples_[(length + i) * ch + c] * out;
        }
    }
    frames_ = length;
    if (!mute_) {
        samples_.resize(length * ch);
    }
}

std::shared_ptr<AudioClip> Synth::ToClip(std::string name) const {
    if (samples_.size() != frames_ * static_cast<std::size_t>(channels_)) {
        return AudioClip::Silence(std::move(name), frames_, channels_);  // made silent
    }
    return AudioClip::Create(std::move(name), samples_, channels_);
}

}  // namespace engine
