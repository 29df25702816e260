#pragma once
// The output side of the AudioSystem: one numbered channel per AudioSource, each playing one
// clip at a time. The system keeps the authoritative state (what plays, where, paused or not)
// and forwards each change here; a device only makes it audible. Devices are used by the
// AudioSystem alone and on the main thread.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Which output an AudioSystem uses. Auto tries the sound card and falls back to Null when no
// device can be opened; Null plays nothing but keeps the same exact playback state, which is
// what tests and headless runs use.
enum class AudioBackend { Auto = 0, Null = 1, Sdl = 2 };

const char* AudioBackendName(AudioBackend backend);

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual AudioBackend kind() const = 0;

    // Makes channels 0 .. count-1 usable.
    virtual void ReserveChannels(int count) = 0;
    // Starts clip on channel from its beginning (replacing what played there); a looping
    // start repeats until Stop or the next Play.
    virtual void Play(int channel, const AudioClipPtr& clip, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    // A channel is silent and frozen while it or the whole device is paused.
    virtual void SetChannelPaused(int channel, bool paused) = 0;
    virtual void SetAllPaused(bool paused) = 0;
    // 0 .. 1.
    virtual void SetChannelVolume(int channel, float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
