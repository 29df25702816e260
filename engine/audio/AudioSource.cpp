/*
 * Keeps a source's playback state and clock, and mirrors changes to the channel it holds on the
 * audio device. Play starts the clock at zero and attaches to the AudioSystem; Advance then moves
 * position_ and decides when the clip ends or wraps, without asking the device. A negative
 * channel_ means there is no channel to address, so pausing, stopping and volume changes stay
 * local.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem* AudioSource::FindSystem() {
    AudioSystem* system =
        Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
    if (system == nullptr && !warnedNoSystem_) {
        warnedNoSystem_ = true;
        Log::Warning(Str("audio source on '", gameObject().name(),
                         "': the engine has no AudioSystem (AddSystem<AudioSystem>()); it stays "
                         "silent and never advances"));
    }
    return system;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) {
        return;
    }
    if (state_ != State::Stopped) {
        Stop();
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // clamp would let NaN through, so it is refused here along with the infinities.
    if (!std::isfinite(volume)) {
        Log::Error(Str("audio source on '", gameObject().name(),
                       "': volume must be a number between 0 and 1; unchanged"));
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    // Nothing to send yet; Play passes the current volume when it takes a channel.
    if (channel_ < 0) {
        return;
    }
    if (AudioSystem* system = FindSystem()) {
        system->device().SetChannelVolume(channel_, mute_ ? 0.0f : volume_);
    }
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning(Str("audio source on '", gameObject().name(), "': Play without a clip"));
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning(Str("audio source on '", gameObject().name(),
                         "': Play on a disabled or inactive source is ignored"));
        return;
    }
    // Set before the system lookup, so a source without a system still ends up Playing, at
    // position 0.
    state_ = State::Playing;
    position_ = 0;
    deviceLooping_ = loop_;
    AudioSystem* system = FindSystem();
    if (system == nullptr) {
        return;
    }
    const int ch = system->Attach(*this);
    // Sent before the start, so the first samples do not sound at the channel's earlier volume.
    system->device().SetChannelVolume(ch, mute_ ? 0.0f : volume_);
    system->device().Play(ch, clip_, loop_);
}

void AudioSource::Stop() {
    // After a one-shot ends in Advance the state is already Stopped, so a later Stop, such as the
    // one from OnDisable, leaves the device to finish the tail.
    const bool wasStopped = state_ == State::Stopped;
    state_ = State::Stopped;
    position_ = 0;
    if (!wasStopped && channel_ >= 0) {
        if (AudioSystem* system = FindSystem()) {
            system->device().Stop(channel_);
        }
    }
}

void AudioSource::Pause() {
    if (state_ != State::Playing) {
        return;
    }
    state_ = State::Paused;
    if (channel_ >= 0) {
        if (AudioSystem* system = FindSystem()) {
            system->device().SetChannelPaused(channel_, true);
        }
    }
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) {
        return;
    }
    state_ = State::Playing;
    if (channel_ >= 0) {
        if (AudioSystem* system = FindSystem()) {
            system->device().SetChannelPaused(channel_, false);
        }
    }
}

void AudioSource::Advance(double seconds) {
    const double length = clip_ ? clip_->length() : 0.0;
    position_ += seconds;
    if (position_ < length) {
        return;
    }
    // A zero length ends here even when looping, because fmod by zero gives NaN.
    if (!loop_ || length <= 0) {
        // The device plays a one-shot out by itself (it started a little later than this
        // clock, so halting it here would clip the tail); only a device loop needs stopping.
        const bool deviceLoops = deviceLooping_;
        state_ = State::Stopped;
        position_ = 0;
        if (deviceLoops && channel_ >= 0) {
            if (AudioSystem* system = FindSystem()) {
                system->device().Stop(channel_);
            }
        }
        return;
    }
    // Keeps the overshoot: a 0.5 s clip at 0.4 advanced by 0.3 reaches 0.7 and continues at 0.2.
    position_ = std::fmod(position_, length);
    if (!deviceLooping_) {
        // Looping was switched on after the start: the device played the clip once, so it
        // starts again, looping this time.
        if (AudioSystem* system = FindSystem()) {
            system->device().Play(channel_, clip_, true);
        }
        // Keeps later wraps from restarting the clip on the device again.
        deviceLooping_ = true;
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (channel_ < 0) {
        return;
    }
    // Looks the system up directly, since FindSystem could log its warning if the system is
    // already gone.
    if (AudioSystem* system =
            Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr) {
        system->Detach(*this);
    }
    channel_ = -1;
}

}  // namespace engine
