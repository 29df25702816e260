#pragma once
// The device that plays nothing: the AudioSystem's own state is all there is, which keeps
// tests and headless runs exact and independent of any sound card.

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
    AudioBackend kind() const override { return AudioBackend::Null; }
    void ReserveChannels(int) override {}
    void Play(int, const AudioClipPtr&, bool) override {}
    void Stop(int) override {}
    void SetChannelPaused(int, bool) override {}
    void SetAllPaused(bool) override {}
    void SetChannelVolume(int, float) override {}
    void SetMasterVolume(float) override {}
};

}  // namespace engine
