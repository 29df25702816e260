#pragma once
// All game audio goes through one persistent scene object: seven playback channels and the set
// of clips. Each channel plays one clip at a time, so the channel a sound is given decides what
// may overlap and what cuts what off:
//
//   music (BG_AudioSource)      background music, looping
//   ball (ballAudioSource)      kicks; a kick never restarts one still sounding
//   effects (vfxAudioSource)    buttons, slides, hits, goal, whistle, powers, coins; each new
//                               effect cuts off the one playing
//   shield (shieldAudioSource)  the shield power
//   audience (audienceSource)   crowd reactions; other screens pause or stop it directly
//   ambience (ambienceSource)   the looping stadium murmur; other screens stop and restart it
//   clock (matchClockSource)    the looping tick of the last seconds
//
// The first SoundManager becomes `instance` and survives scene loads (its channels play on);
// a later one destroys its own object. Whoever sets up the game creates it (Create()) once an
// engine::AudioSystem is in the engine. Clip slots left empty are filled from the synthesised
// set (GameSounds) when it wakes. GameSFX is the facade the rest of the game calls.
//
// Mute is global: the whole audio output is paused (AudioSystem::SetPaused) while the saved
// "IsMuted" setting is 1. The manager applies the saved setting when it wakes; the settings
// screen and the main menu call PauseAllAudio.

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SoundManager : public engine::Component {
public:
    using Clip = engine::AudioClipPtr;
    enum class Channel { Music, Ball, Effects, Shield, Audience, Ambience, Clock };

    // The live sound manager, or nullptr.
    static SoundManager* instance();

    // The live manager, creating its persistent object ("SoundManager") if there is none.
    static SoundManager& Create();

    // Pauses or resumes the whole audio output (the game's mute): every channel freezes where
    // it is and carries on from there when resumed.
    static void PauseAllAudio(bool paused);
    // PauseAllAudio(saved "IsMuted" == 1).
    static void ApplySavedMute();

    // --- channels that other screens drive directly
    engine::Ref<engine::AudioSource> audienceSource;
    engine::Ref<engine::AudioSource> ambienceSource;

    // --- clip slots (scene data; empty ones are synthesised)
    Clip Button_AudioClip;
    Clip kickAudio;
    Clip slideAudio;
    Clip enemyHitAudio;
    Clip goalHitAudio;
    Clip whistleAudio;
    Clip clockTickAudio;
    Clip powerSnatchAudio;
    Clip freezeAudio;
    Clip tornadoAudio;
    Clip bombAudio;
    Clip shieldAudio;
    Clip coinAudio;
    Clip ambienceAudio;
    Clip crowdCheeringAudio;
    Clip crowdDisappAudio;
    Clip refusedAudio;

    // --- operations; each sets the channel's clip first
    // Effects channel: loop flag, play from the start (cutting off the effect playing).
    void PlaySoundEffect(const Clip& clip, bool isLoop);
    // Effects channel: clip and loop flag, then stop.
    void StopSound(const Clip& clip, bool isLoop);
    // Music channel: the background music, started only when the channel is not playing.
    void Play_BackGroundMusic();
    void Stop_BGMusic();
    // Ball channel: played only when the channel is not playing at that moment.
    void PlayKickSound(const Clip& clip);
    // Clock channel: loop flag; plays when isLoop, stops otherwise.
    void PlayClockTickSound(const Clip& clip, bool isLoop);
    // Shield channel: from the start.
    void PlayShieldEffect(const Clip& clip);
    // Ambience and audience channels: loop flag, play.
    void PlayAmbienceSound(const Clip& clip, bool isLoop);
    void PlayAudienceSound(const Clip& clip, bool isLoop);

    // A channel, for diagnostics and tests; nullptr before the manager woke.
    engine::AudioSource* Source(Channel channel) const;
    static const char* ChannelName(Channel channel);
    const Clip& backgroundMusic() const { return bgMusic; }
    void SetBackgroundMusic(Clip clip) { bgMusic = std::move(clip); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnGameSound(bool on);
    engine::Ref<engine::AudioSource> MakeChannel(Channel channel);
    bool listensToAds_ = false;
    void FillMissingClips();

    Clip bgMusic;
    engine::Ref<engine::AudioSource> BG_AudioSource;
    engine::Ref<engine::AudioSource> ballAudioSource;
    engine::Ref<engine::AudioSource> vfxAudioSource;
    engine::Ref<engine::AudioSource> shieldAudioSource;
    engine::Ref<engine::AudioSource> matchClockSource;
};
