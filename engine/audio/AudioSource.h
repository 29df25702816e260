#pragma once
// A playback channel on a scene object: one clip at a time, with volume, loop and mute.
// Playback advances with real (unscaled) time, so sounds run on while the game's time scale
// is 0; a clip that does not loop stops by itself at its end. The AudioSystem of the engine
// drives every source and the global pause and mute (see AudioSystem.h); without one a source
// keeps its state but never advances and is never heard.
//
//   auto& music = object.AddComponent<engine::AudioSource>();
//   music.SetClip(clip);
//   music.SetLoop(true);
//   music.Play();

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    // Setting another clip stops what is playing (the position belongs to the old clip);
    // setting the same clip again changes nothing.
    void SetClip(AudioClipPtr clip);
    const AudioClipPtr& clip() const { return clip_; }

    // 0 .. 1; values outside are clamped, a non-finite value is refused with an error line.
    void SetVolume(float volume);
    float volume() const { return volume_; }
    // Takes effect at the next end of the clip while playing.
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // Silences this source only; it keeps playing and advancing.
    void SetMute(bool mute);
    bool mute() const { return mute_; }

    // Plays the clip from its beginning, restarting it when it already plays.
    void Play();
    // Stops and rewinds.
    void Stop();
    // Freezes playback where it is; UnPause continues from there. Both do nothing unless the
    // source is playing or paused respectively.
    void Pause();
    void UnPause();

    // Playing, including while the whole system is paused; false once paused or stopped.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Seconds into the clip.
    double time() const { return position_; }
    // The output channel this source plays on, -1 until it first plays.
    int channel() const { return channel_; }

protected:
    // A disabled source falls silent, like one that is stopped.
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    AudioSystem* FindSystem();
    // One frame of real time; called by the AudioSystem while the source plays.
    void Advance(double seconds);
    void ApplyVolume();

    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    State state_ = State::Stopped;
    double position_ = 0;
    int channel_ = -1;
    bool deviceLooping_ = false;  // the loop flag the device was last started with
    bool warnedNoSystem_ = false;
};

}  // namespace engine
