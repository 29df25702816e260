/*
 * Plays clips through SDL2_mixer, whose functions are looked up at run time in a table that Open
 * checks before it touches the sound card. After that, Play fetches or builds a clip's converted
 * PCM, starts the mixer channel and then reapplies the pause state. Per-channel vectors remember
 * the last clip started and the channel's own pause flag; they grow together with the mixer's
 * channel count, so an index that passes Valid fits both. Converted clips stay cached until a
 * conversion of a new clip finds them unheld.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Set once the mixer device has opened and cleared as the last step of the destructor, so a second
// Open is refused for as long as a device exists.
bool gDeviceOpen = false;

// The mixer library is opened when a sound card is, not linked in: with the decoders it pulls in
// it cost the dynamic linker 23 M instructions before main, also on runs that play no sound.
struct Mixer {
    // decltype takes the signature from the header without evaluating the name, so no reference to
    // the library reaches the linker.
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_MasterVolume) MasterVolume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    std::string error;  // why it could not be opened; empty when it was
};

// The library's name with its ABI version, the one its development files link against.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// F is deduced from the field passed as out, so the cast follows that field's declared signature.
template <class F>
bool Resolve(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    return out != nullptr;
}

// The static is initialised once, on first call, and a failure is kept too: later calls return the
// same error without trying again. The && chain stops at the first missing function and leaves the
// later pointers null, so error must be checked before a pointer is called.
const Mixer& Mix() {
    static const Mixer mixer = [] {
        Mixer m;
        void* library = ::dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            m.error = Str("the mixer library could not be opened (",
                          why != nullptr ? why : kMixerLibrary, ")");
        } else if (!(Resolve(library, "Mix_OpenAudioDevice", m.OpenAudioDevice) &&
                     Resolve(library, "Mix_HaltChannel", m.HaltChannel) &&
                     Resolve(library, "Mix_FreeChunk", m.FreeChunk) &&
                     Resolve(library, "Mix_CloseAudio", m.CloseAudio) &&
                     Resolve(library, "Mix_AllocateChannels", m.AllocateChannels) &&
                     Resolve(library, "Mix_QuickLoad_RAW", m.QuickLoad_RAW) &&
                     Resolve(library, "Mix_PlayChannel", m.PlayChannel) &&
                     Resolve(library, "Mix_Pause", m.Pause) &&
                     Resolve(library, "Mix_Resume", m.Resume) &&
                     Resolve(library, "Mix_Volume", m.Volume) &&
                     Resolve(library, "Mix_MasterVolume", m.MasterVolume) &&
                     Resolve(library, "Mix_Playing", m.Playing))) {
            m.error = Str("the mixer library ", kMixerLibrary, " lacks a function it needs");
        }
        return m;
    }();
    return mixer;
}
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
    if (const std::string& why = Mix().error; !why.empty()) {
        error = Str("SDL_mixer: ", why);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = Str("SDL audio: ", SDL_GetError());
        return nullptr;
    }
    // No format changes allowed: SDL converts for the hardware, so clips can be handed over
    // as 44.1 kHz 16-bit stereo as they are.
    if (Mix().OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        // Mix_GetError is a macro for SDL_GetError, so it needs no entry in the Mixer table.
        error = Str("SDL_mixer: ", Mix_GetError());
        // Balances the SDL_InitSubSystem above, since no device object exists whose destructor
        // would do it.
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

// The order matters: channels are halted before their chunks are freed, and the chunks go before
// clear() releases the PCM they point into. The mixer closes before the SDL audio subsystem under
// it.
SdlAudioDevice::~SdlAudioDevice() {
    Mix().HaltChannel(-1);
    for (auto& c : chunks_) {
        Mix().FreeChunk(c->chunk);
    }
    chunks_.clear();
    Mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

void SdlAudioDevice::ReserveChannels(int count) {
    if (count <= channelCount_) {
        return;
    }
    // Grows by doubling from 16, so sources attached one by one rarely cause a reallocation: a
    // count of 17 gives 32, and 40 gives 64.
    int wanted = std::max(channelCount_, kInitialChannels);
    while (wanted < count) {
        wanted *= 2;
    }
    // Keeps the number the mixer reports rather than the number asked for, so Valid and the
    // vectors match what exists.
    channelCount_ = Mix().AllocateChannels(wanted);
    lastClip_.resize(static_cast<std::size_t>(channelCount_), nullptr);
    paused_.resize(static_cast<std::size_t>(channelCount_), false);
    for (int ch = 0; ch < channelCount_; ++ch) {
        ApplyPause(ch);
    }
}

// Finds a clip by identity, not by content. Returns nullptr for a clip with no frames or one the
// mixer refuses; neither is cached, so the next Play tries again.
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
    // The length is in bytes, two per sample: one second of stereo is 88200 samples, or 176400
    // bytes. The mixer does not copy the data. Moving the unique_ptr into chunks_ leaves the
    // buffer where it is.
    converted->chunk = Mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(converted->pcm.data()),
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
        // The cache itself owns one reference, so a count above 1 means someone else holds the
        // clip. A clip last started on a channel is kept even when its source has let go, as it
        // may still be sounding; because its entry stays, the raw pointer in lastClip_ cannot come
        // to match a different clip at a reused address.
        const bool held = c->clip.use_count() > 1 || std::find(lastClip_.begin(), lastClip_.end(),
                                                               c->clip.get()) != lastClip_.end();
        if (!held) {
            Mix().FreeChunk(c->chunk);  // halts any channel still playing it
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
        // Silences the previous clip, which would otherwise play on although this channel was
        // given a new one.
        Mix().HaltChannel(channel);
        return;
    }
    lastClip_[static_cast<std::size_t>(channel)] = clip.get();
    paused_[static_cast<std::size_t>(channel)] = false;
    // The last argument counts extra repeats: -1 loops without end, 0 plays once.
    if (Mix().PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning(Str("audio clip '", clip->name(), "' cannot be played: ", Mix_GetError()));
        return;
    }
    // PlayChannel starts the channel unpaused, so a clip started while the whole device is paused
    // has to be frozen again here.
    ApplyPause(channel);
}

void SdlAudioDevice::Stop(int channel) {
    if (Valid(channel)) {
        Mix().HaltChannel(channel);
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

// Combines both pause flags, so lifting one does not override the other: a channel paused on its
// own stays frozen after SetAllPaused(false).
void SdlAudioDevice::ApplyPause(int channel) {
    if (allPaused_ || paused_[static_cast<std::size_t>(channel)]) {
        Mix().Pause(channel);
    } else {
        Mix().Resume(channel);
    }
}

void SdlAudioDevice::SetChannelVolume(int channel, float volume) {
    if (Valid(channel)) {
        Mix().Volume(channel, MixVolume(volume));
    }
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    Mix().MasterVolume(MixVolume(volume));
}

bool SdlAudioDevice::MixerPlaying(int channel) const {
    return Valid(channel) && Mix().Playing(channel) != 0;
}

}  // namespace engine
