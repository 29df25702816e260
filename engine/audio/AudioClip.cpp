/*
 * Builds audio clips held as 16-bit samples and converts them back to floats or to 16-bit stereo
 * at a wanted output rate. Create, FromInt16 and Silence all end in Checked, so the clips they
 * return have one or two channels, a positive rate and whole frames. The conversions rely on that
 * and do not test it again.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Clamping first keeps the result in range: 2.0 gives 32767 and -1.0 gives -32767. Halves round
// away from zero, so 0.5 becomes 16384. NaN must be filtered out by the caller.
std::int16_t Encode(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Checked(std::string name, std::vector<std::int16_t> pcm,
                                              std::size_t count, int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        Log::Error(Str("audio clip '", name, "': ", channels,
                       " channels; only mono (1) and stereo (2) clips can be played"));
        return nullptr;
    }
    if (sampleRate <= 0) {
        Log::Error(Str("audio clip '", name, "': sample rate ", sampleRate, " is not positive"));
        return nullptr;
    }
    // Only stereo can fail here, since any count divides by 1: five samples are refused with two
    // channels. Zero samples pass and make an empty clip.
    if (count % static_cast<std::size_t>(channels) != 0) {
        Log::Error(
            Str("audio clip '", name, "': ", count, " samples do not make whole stereo frames"));
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(pcm), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int sampleRate) {
    // Skips the conversion for a channel count that Checked refuses; the call is made for its log
    // message and null result.
    if (channels != 1 && channels != 2) {
        return Checked(std::move(name), {}, samples.size(), channels, sampleRate);
    }
    std::size_t bad = 0;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // pcm starts zeroed, so a skipped sample is silent.
        if (!std::isfinite(samples[i])) {
            ++bad;
        } else {
            pcm[i] = Encode(samples[i]);
        }
    }
    // name is copied, not moved, because the warning below still needs it.
    std::shared_ptr<AudioClip> clip =
        Checked(name, std::move(pcm), samples.size(), channels, sampleRate);
    if (clip && bad != 0) {
        Log::Warning(Str("audio clip '", name, "': ", bad, " non-finite samples made silent"));
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                std::span<const std::int16_t> samples, int channels,
                                                int sampleRate) {
    return Checked(std::move(name), std::vector<std::int16_t>(samples.begin(), samples.end()),
                   samples.size(), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, std::size_t frames, int channels,
                                              int sampleRate) {
    // A negative count cast to size_t would ask for a huge vector, so 1 is used for the size.
    // Checked still gets the real value and refuses it.
    const std::size_t count = frames * static_cast<std::size_t>(channels > 0 ? channels : 1);
    return Checked(std::move(name), std::vector<std::int16_t>(count), count, channels, sampleRate);
}

std::vector<float> AudioClip::samples() const {
    std::vector<float> out(pcm_.size());
    std::transform(pcm_.begin(), pcm_.end(), out.begin(), Decode);
    return out;
}

float AudioClip::Peak() const {
    int peak = 0;
    for (std::int16_t s : pcm_) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // FromInt16 can store -32768, whose magnitude divides to just over 1, hence the cap. An empty
    // clip gives 0.
    return std::min(1.0f, static_cast<float>(peak) / 32767.0f);
}

std::vector<std::int16_t> AudioClip::ToStereoInt16(int outputRate) const {
    const std::size_t inFrames = frames();
    if (inFrames == 0 || outputRate <= 0) {
        return {};
    }
    if (outputRate == sampleRate_) {
        // The stored samples as they are, mono duplicated.
        if (channels_ == 2) {
            return pcm_;
        }
        std::vector<std::int16_t> out(pcm_.size() * 2);
        for (std::size_t i = 0; i < pcm_.size(); ++i) {
            out[2 * i] = out[2 * i + 1] = pcm_[i];
        }
        return out;
    }
    // Input frames per output frame: 22050 Hz played at 44100 Hz gives 0.5, so 100 frames become
    // 200.
    const double step = static_cast<double>(sampleRate_) / outputRate;
    const auto outFrames = static_cast<std::size_t>(std::ceil(inFrames / step));
    std::vector<std::int16_t> out(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = i * step;
        const auto a = std::min(static_cast<std::size_t>(pos), inFrames - 1);
        // The last positions can lie beyond the final input frame. In that example output frame
        // 199 sits at 99.5, so a and b are both 99 and the last sample is held.
        const std::size_t b = std::min(a + 1, inFrames - 1);
        const auto frac = static_cast<float>(pos - static_cast<double>(a));
        for (int c = 0; c < 2; ++c) {
            // Mono feeds both output sides from channel 0.
            const int from = channels_ == 1 ? 0 : c;
            const float v = Sample(a, from) + (Sample(b, from) - Sample(a, from)) * frac;
            out[i * 2 + static_cast<std::size_t>(c)] = Encode(v);
        }
    }
    return out;
}

}  // namespace engine
