#pragma once
// A sound held in memory: interleaved PCM frames (mono or stereo) at a sample rate, with a
// name for logs and diagnostics. Samples are kept as 16-bit PCM, what the sound card plays: half
// the memory of floats for the same sound (the game's clips add up to over forty seconds). Clips
// are immutable once made and shared between the sources that play them (std::shared_ptr<const
// AudioClip>), so a source can never outlive its data.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // Samples are interleaved (L R L R ... for stereo), within [-1, 1] (clipped there). Returns
    // nullptr with an error line when the layout is unusable (channels other than 1 or 2, a
    // rate that is not positive, a sample count that is not whole frames). Non-finite samples
    // are replaced by silence, with a warning, so a bad clip cannot poison the mix.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int channels = 1, int sampleRate = kSampleRate);
    // frames of silence.
    static std::shared_ptr<AudioClip> Silence(std::string name, std::size_t frames,
                                              int channels = 1, int sampleRate = kSampleRate);
    // 16-bit PCM, scaled to [-1, 1).
    static std::shared_ptr<AudioClip> FromInt16(std::string name,
                                                std::span<const std::int16_t> samples,
                                                int channels = 1, int sampleRate = kSampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return pcm_.size() / static_cast<std::size_t>(channels_); }
    // Seconds.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    // Every sample as a float in [-1, 1] (a copy, for checks and tools).
    std::vector<float> samples() const;
    float Sample(std::size_t frame, int channel) const {
        return Decode(
            pcm_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)]);
    }
    // The largest absolute sample value.
    float Peak() const;

    // Stereo 16-bit frames at the given rate: mono is duplicated, other rates are resampled
    // linearly, samples outside [-1, 1] are clipped. What an output device plays.
    std::vector<std::int16_t> ToStereoInt16(int outputRate = kSampleRate) const;

private:
    AudioClip(std::string name, std::vector<std::int16_t> pcm, int channels, int sampleRate)
        : name_(std::move(name)),
          pcm_(std::move(pcm)),
          channels_(channels),
          sampleRate_(sampleRate) {}
    static std::shared_ptr<AudioClip> Checked(std::string name, std::vector<std::int16_t> pcm,
                                              std::size_t count, int channels, int sampleRate);
    static float Decode(std::int16_t s) {
        return s <= -32767 ? -1.0f : static_cast<float>(s) / 32767.0f;
    }

    std::string name_;
    std::vector<std::int16_t> pcm_;
    int channels_;
    int sampleRate_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
