#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

const char* AudioBackendName(AudioBackend backend) {
    switch (backend) {
        case AudioBackend::Auto:
            return "auto";
        case AudioBackend::Null:
            return "null";
        case AudioBackend::Sdl:
            return "SDL";
    }
    return "unknown";
}

AudioSystem::AudioSystem(AudioBackend backend) {
    if (backend != AudioBackend::Null) {
        std::string error;
        device_ = SdlAudioDevice::Open(error);
        if (!device_) {
            Log::Warning(Str("no sound output (", error, "); the game runs silent"));
        }
    }
    if (!device_) {
        device_ = std::make_unique<NullAudioDevice>();
    }
    Log::Debug(Str("audio: ", AudioBackendName(device_->kind()), " back end"));
}

AudioSystem::~AudioSystem() {
    // Sources normally go first (the engine destroys objects before systems); any left over
    // forget their channel so they never reach a device that is gone.
    for (auto& ref : channels_) {
        if (AudioSource* source = ref.Get()) {
            source->channel_ = -1;
        }
    }
}

int AudioSystem::Attach(AudioSource& source) {
    if (source.channel_ >= 0 && source.channel_ < static_cast<int>(channels_.size()) &&
        channels_[static_cast<std::size_t>(source.channel_)] == &source) {
        return source.channel_;
    }
    auto free = std::find_if(channels_.begin(), channels_.end(),
                             [](const Ref<AudioSource>& r) { return !r; });
    if (free == channels_.end()) {
        channels_.emplace_back();
        free = channels_.end() - 1;
        device_->ReserveChannels(static_cast<int>(channels_.size()));
    }
    *free = Ref<AudioSource>(source);
    source.channel_ = static_cast<int>(free - channels_.begin());
    return source.channel_;
}

void AudioSystem::Detach(AudioSource& source) {
    const int ch = source.channel_;
    if (ch >= 0 && ch < static_cast<int>(channels_.size()) &&
        channels_[static_cast<std::size_t>(ch)].Id() == source.Handle()) {
        device_->Stop(ch);
        channels_[static_cast<std::size_t>(ch)].Reset();
    }
    source.channel_ = -1;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    device_->SetAllPaused(paused);
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    ApplyMaster();
}

void AudioSystem::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Error("audio: master volume must be a number between 0 and 1; unchanged");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMaster();
}

void AudioSystem::ApplyMaster() {
    device_->SetMasterVolume(muted_ ? 0.0f : volume_);
}

std::vector<AudioChannelState> AudioSystem::Channels() const {
    std::vector<AudioChannelState> out;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        const AudioSource* s = channels_[ch].Get();
        if (s == nullptr) {
            continue;
        }
        AudioChannelState state;
        state.channel = static_cast<int>(ch);
        state.object = s->gameObject().name();
        state.clip = s->clip() ? s->clip()->name() : std::string();
        state.playing = s->isPlaying();
        state.paused = s->isPaused();
        state.loop = s->loop();
        state.mute = s->mute();
        state.volume = s->volume();
        state.time = s->time();
        out.push_back(std::move(state));
    }
    return out;
}

int AudioSystem::PlayingCount() const {
    return static_cast<int>(
        std::count_if(channels_.begin(), channels_.end(), [](const Ref<AudioSource>& r) {
            const AudioSource* s = r.Get();
            return s != nullptr && s->isPlaying();
        }));
}

void AudioSystem::FrameEnd(float /*dt*/) {
    if (paused_) {
        return;
    }
    // Real time: sounds keep their pace whatever the game's time scale.
    const double seconds = Time::unscaledDeltaTime();
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (AudioSource* s = channels_[ch].Get(); s != nullptr && s->isPlaying()) {
            s->Advance(seconds);
        }
    }
}

}  // namespace engine
