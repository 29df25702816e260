#pragma once
// Sound output for the engine. Whoever sets up the engine adds it once:
//   engine.AddSystem<engine::AudioSystem>();                     // sound card, or silent
//   engine.AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);   // tests, headless
// Auto opens the sound card through SDL2_mixer and falls back to the null back end (with a
// warning) when no device can be opened; asking for Sdl explicitly does the same. Either way
// the playback state below is the same: the device only makes it audible.
//
// Every AudioSource gets its own output channel the first time it plays, so sources never cut
// each other off; one source plays one clip at a time. At each frame end the system moves
// every playing source on by the frame's real (unscaled) time.
//
// Opening the sound card can take a tenth of a second or more (probing the sound server and the
// hardware); a game that wants its first frame sooner asks for it in the background: it plays
// on the null back end until the card is open, then the looping sources that play at that
// moment (music, ambience) carry on audibly. One-shots started before then stay silent.
//
// The whole output can be paused, like a listener: every source freezes where it is and
// resumes from there (sources started while paused wait at their beginning), and isPlaying
// stays true throughout. Muting silences everything while playback runs on.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;

// One used channel, as reported by AudioSystem::Channels().
struct AudioChannelState {
    int channel = -1;
    std::string object;  // name of the source's object
    std::string clip;    // name of the clip, empty when none
    bool playing = false;
    bool paused = false;  // paused on its own (Pause), not by the system
    bool loop = false;
    bool mute = false;
    float volume = 1;
    double time = 0;  // seconds into the clip
};

class AudioSystem final : public System {
public:
    explicit AudioSystem(AudioBackend backend = AudioBackend::Auto, bool openInBackground = false);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The back end in use: Null or Sdl, never Auto (Null while the card is still opening).
    AudioBackend backend() const { return device_->kind(); }
    bool opening() const { return opening_.valid(); }
    // Waits for a background open to finish and switches to the card if it opened.
    void FinishOpening();

    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    // Master volume 0 .. 1 (clamped; non-finite values are refused).
    void SetVolume(float volume);
    float volume() const { return volume_; }

    // Every channel that a live source holds, in channel order.
    std::vector<AudioChannelState> Channels() const;
    // How many sources are playing now (system pause included).
    int PlayingCount() const;

    void FrameEnd(float dt) override;

private:
    friend class AudioSource;

    // The channel of source, allocated on first use.
    int Attach(AudioSource& source);
    void Detach(AudioSource& source);
    AudioDevice& device() { return *device_; }
    void ApplyMaster();
    void Adopt(std::unique_ptr<AudioDevice> device, const std::string& error);

    struct Opened {
        std::unique_ptr<AudioDevice> device;
        std::string error;
    };
    std::future<Opened> opening_;

    std::unique_ptr<AudioDevice> device_;
    std::vector<Ref<AudioSource>> channels_;  // index = channel; an absent handle is free
    bool paused_ = false;
    bool muted_ = false;
    float volume_ = 1;
};

}  // namespace engine
