#pragma once
// The sound card through SDL2_mixer: one mixer channel per AudioSource channel, the device
// opened at 44.1 kHz, 16-bit stereo (SDL converts to whatever the hardware wants). Each clip is
// turned into device-format PCM once, the first time it plays, and kept while a source or a
// channel still holds it. Only one SdlAudioDevice can be open at a time.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    // nullptr, with the reason in error, when no output device can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    // For a thread of our own that called Open: frees what SDL keeps for the calling thread
    // (its error text), which SDL would otherwise only free for threads it started itself.
    static void ForgetThread();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    AudioBackend kind() const override { return AudioBackend::Sdl; }
    void ReserveChannels(int count) override;
    void Play(int channel, const AudioClipPtr& clip, bool loop) override;
    void Stop(int channel) override;
    void SetChannelPaused(int channel, bool paused) override;
    void SetAllPaused(bool paused) override;
    void SetChannelVolume(int channel, float volume) override;
    void SetMasterVolume(float volume) override;

    // Whether the mixer is playing something on channel (paused counts), for diagnostics.
    bool MixerPlaying(int channel) const;
    std::size_t CachedClipCount() const { return chunks_.size(); }

private:
    // A clip in device format; the mixer reads pcm directly, so it lives as long as chunk.
    struct Converted {
        AudioClipPtr clip;
        std::vector<std::int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    SdlAudioDevice() = default;
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    // Frees converted clips that nothing holds any more.
    void DropUnused();
    void ApplyPause(int channel);
    bool Valid(int channel) const { return channel >= 0 && channel < channelCount_; }

    std::vector<std::unique_ptr<Converted>> chunks_;
    std::vector<const AudioClip*> lastClip_;  // per channel: what was last started there
    std::vector<bool> paused_;                // per channel
    bool allPaused_ = false;
    int channelCount_ = 0;
};

}  // namespace engine
