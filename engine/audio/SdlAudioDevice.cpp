#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool gDeviceOpen = false;
constexpr int kInitialChannels = 16;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (gDeviceOpen) {
        error = "the sound card is already in use by another audio system";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = Str("SDL audio: ", SDL_GetError());
        return nullptr;
    }
    // No format changes allowed: SDL converts for the hardware, so clips can be handed over
    // as 44.1 kHz 16-bit stereo as they are.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Str("SDL_mixer: ", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    gDeviceOpen = true;
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->ReserveChannels(kInitialChannels);
    return device;
}

void SdlAudioDevice::ForgetThread() {
    SDL_TLSCleanup();
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& c : chunks_) {
        Mix_FreeChunk(c->chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

void SdlAudioDevice::ReserveChannels(int count) {
    if (count <= channelCount_) {
        return;
    }
    int wanted = std::max(channelCount_, kInitialChannels);
    while (wanted < count) {
        wanted *= 2;
    }
    channelCount_ = Mix_AllocateChannels(wanted);
    lastClip_.resize(static_cast<std::size_t>(channelCount_), nullptr);
    paused_.resize(static_cast<std::size_t>(channelCount_), false);
    for (int ch = 0; ch < channelCount_; ++ch) {
        ApplyPause(ch);
    }
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip) {
    for (const auto& c : chunks_) {
        if (c->clip == clip) {
            return c->chunk;
        }
    }
    DropUnused();
    auto converted = std::make_unique<Converted>();
    converted->clip = clip;
    converted->pcm = clip->ToStereoInt16(AudioClip::kSampleRate);
    if (converted->pcm.empty()) {
        return nullptr;
    }
    converted->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(converted->pcm.data()),
                                         static_cast<Uint32>(converted->pcm.size() * 2));
    if (converted->chunk == nullptr) {
        Log::Warning(Str("audio clip '", clip->name(), "' cannot be played: ", Mix_GetError()));
        return nullptr;
    }
    Mix_Chunk* chunk = converted->chunk;
    chunks_.push_back(std::move(converted));
    return chunk;
}

void SdlAudioDevice::DropUnused() {
    std::erase_if(chunks_, [this](const std::unique_ptr<Converted>& c) {
        const bool held = c->clip.use_count() > 1 || std::find(lastClip_.begin(), lastClip_.end(),
                                                               c->clip.get()) != lastClip_.end();
        if (!held) {
            Mix_FreeChunk(c->chunk);  // halts any channel still playing it
        }
        return !held;
    });
}

void SdlAudioDevice::Play(int channel, const AudioClipPtr& clip, bool loop) {
    if (!Valid(channel) || !clip) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        Mix_HaltChannel(channel);
        return;
    }
    lastClip_[static_cast<std::size_t>(channel)] = clip.get();
    paused_[static_cast<std::size_t>(channel)] = false;
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning(Str("audio clip '", clip->name(), "' cannot be played: ", Mix_GetError()));
        return;
    }
    ApplyPause(channel);
}

void SdlAudioDevice::Stop(int channel) {
    if (Valid(channel)) {
        Mix_HaltChannel(channel);
        paused_[static_cast<std::size_t>(channel)] = false;
    }
}

void SdlAudioDevice::SetChannelPaused(int channel, bool paused) {
    if (Valid(channel)) {
        paused_[static_cast<std::size_t>(channel)] = paused;
        ApplyPause(channel);
    }
}

void SdlAudioDevice::SetAllPaused(bool paused) {
    allPaused_ = paused;
    for (int ch = 0; ch < channelCount_; ++ch) {
        ApplyPause(ch);
    }
}

void SdlAudioDevice::ApplyPause(int channel) {
    if (allPaused_ || paused_[static_cast<std::size_t>(channel)]) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}

void SdlAudioDevice::SetChannelVolume(int channel, float volume) {
    if (Valid(channel)) {
        Mix_Volume(channel, MixVolume(volume));
    }
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    Mix_MasterVolume(MixVolume(volume));
}

bool SdlAudioDevice::MixerPlaying(int channel) const {
    return Valid(channel) && Mix_Playing(channel) != 0;
}

}  // namespace engine
