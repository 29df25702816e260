/*
 * Keeps a table of output channels, each held by at most one source, and forwards pause, mute and
 * volume to the current device. Sources claim an entry through Attach and give it up through
 * Detach, while FrameEnd moves the playing ones on. The table and the pause, mute and volume
 * fields are the authoritative state, so a device can be replaced while running: Adopt replays
 * them onto the new one. device_ is set before the constructor ends and is used without null
 * checks from then on.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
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

AudioSystem::AudioSystem(AudioBackend backend, bool openInBackground) {
    // The null device goes in first so that every call works while the worker runs. The worker
    // touches only its own Opened value, which reaches this object through the future.
    if (backend != AudioBackend::Null && openInBackground) {
        device_ = std::make_unique<NullAudioDevice>();
        opening_ = std::async(std::launch::async, [] {
            Opened opened;
            opened.device = SdlAudioDevice::Open(opened.error);
            // Runs after Open has stored its error text in opened.error, so the reason survives
            // the cleanup.
            SdlAudioDevice::ForgetThread();
            return opened;
        });
        Log::Debug("audio: opening the sound card in the background");
        return;
    }
    if (backend != AudioBackend::Null) {
        std::string error;
        std::unique_ptr<AudioDevice> device = SdlAudioDevice::Open(error);
        Adopt(std::move(device), error);
        return;
    }
    device_ = std::make_unique<NullAudioDevice>();
    Log::Debug(Str("audio: ", AudioBackendName(device_->kind()), " back end"));
}

// Serves both ways of opening. From the constructor device_ is still null and there is no state to
// carry over; from FinishOpening the null device is in place and its state has to be replayed.
void AudioSystem::Adopt(std::unique_ptr<AudioDevice> device, const std::string& error) {
    if (!device) {
        Log::Warning(Str("no sound output (", error, "); the game runs silent"));
        if (!device_) {
            device_ = std::make_unique<NullAudioDevice>();
        }
        Log::Debug(Str("audio: ", AudioBackendName(device_->kind()), " back end"));
        return;
    }
    const bool replacing = device_ != nullptr;
    device_ = std::move(device);
    Log::Debug(Str("audio: ", AudioBackendName(device_->kind()), " back end"));
    if (!replacing) {
        return;
    }
    // Bring the card up to the state the null back end kept.
    device_->ReserveChannels(static_cast<int>(channels_.size()));
    ApplyMaster();
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        AudioSource* s = channels_[ch].Get();
        // Paused loops are included: they are started and then paused again, so that a later
        // resume finds something on the channel.
        if (s == nullptr || !(s->isPlaying() || s->isPaused()) || !s->loop() || !s->clip()) {
            continue;
        }
        const int channel = static_cast<int>(ch);
        // The volume is set before Play so that the loop does not start at the wrong level.
        device_->SetChannelVolume(channel, s->mute() ? 0.0f : s->volume());
        device_->Play(channel, s->clip(), true);
        if (s->isPaused()) {
            device_->SetChannelPaused(channel, true);
        }
    }
    // A newly opened device knows nothing of the system pause, so it has to be told again.
    if (paused_) {
        device_->SetAllPaused(true);
    }
}

void AudioSystem::FinishOpening() {
    if (opening_.valid()) {
        // get() blocks until the worker is done and leaves the future invalid, which turns
        // opening() false and stops FrameEnd from polling.
        Opened opened = opening_.get();
        Adopt(std::move(opened.device), opened.error);
    }
}

AudioSystem::~AudioSystem() {
    if (opening_.valid()) {
        opening_.wait();  // the worker must not outlive the system; its device closes with it
    }
    // Sources normally go first (the engine destroys objects before systems); any left over
    // forget their channel so they never reach a device that is gone.
    for (auto& ref : channels_) {
        if (AudioSource* source = ref.Get()) {
            source->channel_ = -1;
        }
    }
}

// A source keeps its channel only while the table entry still refers to it. Otherwise it takes the
// lowest free entry: with 0 and 2 held it gets 1. With 0 to 2 all held the table grows, the device
// is asked for 4 channels and the source gets 3.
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

// Stops the channel only if the entry still carries this source's handle, so an outdated number
// cannot cut off another source that has taken the channel since.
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
    // Must come before the clamp, because std::clamp would let NaN through.
    if (!std::isfinite(volume)) {
        Log::Error("audio: master volume must be a number between 0 and 1; unchanged");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMaster();
}

void AudioSystem::ApplyMaster() {
    // Muting leaves volume_ alone, so unmuting restores the level, including one set while muted.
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
    // A zero wait only polls, so the frame is not held up. This comes before the pause check so
    // that the card is adopted even while the system is paused.
    if (opening_.valid() &&
        opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        FinishOpening();
    }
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
