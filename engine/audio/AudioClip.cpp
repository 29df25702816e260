#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        Log::Error(Str("audio clip '", name, "': ", channels,
                       " channels; only mono (1) and stereo (2) clips can be played"));
        return nullptr;
    }
    if (sampleRate <= 0) {
        Log::Error(Str("audio clip '", name, "': sample rate ", sampleRate, " is not positive"));
        return nullptr;
    }
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error(Str("audio clip '", name, "': ", samples.size(),
                       " samples do not make whole stereo frames"));
        return nullptr;
    }
    std::size_t bad = 0;
    for (float& s : samples) {
        if (!std::isfinite(s)) {
            s = 0;
            ++bad;
        }
    }
    if (bad != 0) {
        Log::Warning(Str("audio clip '", name, "': ", bad, " non-finite samples made silent"));
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                std::span<const std::int16_t> samples, int channels,
                                                int sampleRate) {
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return Create(std::move(name), std::move(out), channels, sampleRate);
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples_) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

std::vector<std::int16_t> AudioClip::ToStereoInt16(int outputRate) const {
    const std::size_t inFrames = frames();
    if (inFrames == 0 || outputRate <= 0) {
        return {};
    }
    const double step = static_cast<double>(sampleRate_) / outputRate;
    const auto outFrames = static_cast<std::size_t>(std::ceil(inFrames / step));
    std::vector<std::int16_t> out(outFrames * 2);
    auto toInt = [](float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    };
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = i * step;
        const auto a = std::min(static_cast<std::size_t>(pos), inFrames - 1);
        const std::size_t b = std::min(a + 1, inFrames - 1);
        const auto frac = static_cast<float>(pos - static_cast<double>(a));
        for (int c = 0; c < 2; ++c) {
            const int from = channels_ == 1 ? 0 : c;
            const float v = Sample(a, from) + (Sample(b, from) - Sample(a, from)) * frac;
            out[i * 2 + static_cast<std::size_t>(c)] = toInt(v);
        }
    }
    return out;
}

}  // namespace engine
