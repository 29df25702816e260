/*
 * Plays the game's sound through seven audio sources, one per channel, each on a child object of a
 * single manager that the game session holds and other code reaches through instance(). Awake must
 * run before the play methods have any effect: it claims the session's slot, builds the channels,
 * fills empty clip slots from the shared GameSounds, then applies the saved mute and listens for
 * ads. The play methods each work on one channel's source and do nothing when it is gone. Mute and
 * ads bypass the channels and pause the whole audio system.
 */
#include "game/presentation/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdController.h"
#include "game/presentation/GameSounds.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

using engine::AudioSource;
using engine::Log;

namespace {

// Channel settings (scene data): volume and whether the channel loops by default.
struct ChannelSettings {
    const char* name;
    float volume;
    bool loop;
};
// Indexed by the numeric value of Channel, so the rows must stay in the enum's order: the row at
// index 1 serves the channel whose value is 1. Adding or moving a channel means changing both
// together.
constexpr ChannelSettings kChannels[] = {
    {"BG_AudioSource", 0.5f, true},      // Music
    {"ballAudioSource", 1.0f, false},    // Ball
    {"vfxAudioSource", 0.85f, false},    // Effects
    {"shieldAudioSource", 0.8f, false},  // Shield
    {"audienceSource", 0.8f, false},     // Audience
    {"ambienceSource", 0.45f, true},     // Ambience
    {"matchClockSource", 0.7f, false},   // Clock
};

const ChannelSettings& Settings(SoundManager::Channel channel) {
    return kChannels[static_cast<int>(channel)];
}

// Null without a running engine or without an audio system; callers check for it, so the game runs
// on in silence.
engine::AudioSystem* Output() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().GetSystem<engine::AudioSystem>()
                                        : nullptr;
}

}  // namespace

SoundManager* SoundManager::instance() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<SoundManager>() : nullptr;
}

const char* SoundManager::ChannelName(Channel channel) {
    return Settings(channel).name;
}

// Looks for a published manager first, so a repeated call hands back the existing one instead of
// building a second set of channels.
SoundManager& SoundManager::Create() {
    if (SoundManager* existing = instance()) {
        return *existing;
    }
    return engine::CreateObject("SoundManager").AddComponent<SoundManager>();
}

// Publish decides which manager stays. The loser returns before it makes channels or subscribes to
// ads, so it has nothing of that kind to undo.
void SoundManager::Awake() {
    if (!GameSession::Current().Publish(*this)) {
        Log::Debug("sound: a second sound manager removes itself");
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    if (Output() == nullptr) {
        Log::Warning("sound: the engine has no AudioSystem; the game stays silent");
    }
    BG_AudioSource = MakeChannel(Channel::Music);
    ballAudioSource = MakeChannel(Channel::Ball);
    vfxAudioSource = MakeChannel(Channel::Effects);
    shieldAudioSource = MakeChannel(Channel::Shield);
    audienceSource = MakeChannel(Channel::Audience);
    ambienceSource = MakeChannel(Channel::Ambience);
    matchClockSource = MakeChannel(Channel::Clock);
    FillMissingClips();
    // A match started straight from the command line (no main menu first) still honours the
    // saved mute.
    ApplySavedMute();
    AdController::events().updateGameSoundMethod.Add(this, &SoundManager::OnGameSound);
    // Remembered so that OnDestroy removes the ad handler only if this manager added it; a
    // rejected duplicate never gets this far.
    listensToAds_ = true;
}

void SoundManager::OnDestroy() {
    if (GameSession* session = GameSession::Find()) {
        session->Withdraw(*this);
        if (listensToAds_) {
            AdController::events().updateGameSoundMethod.Remove(this, &SoundManager::OnGameSound);
        }
    }
}

void SoundManager::OnGameSound(bool on) {
    // A full-screen ad has the screen: the game goes quiet under it and comes back as the
    // player left it (muted stays muted).
    if (on) {
        // Ads and the mute share one pause switch, so the saved setting is read again here; simply
        // lifting the pause would unmute a muted player.
        ApplySavedMute();
    } else {
        PauseAllAudio(true);
    }
}

engine::Ref<AudioSource> SoundManager::MakeChannel(Channel channel) {
    // Each channel on a child object named after it, so it shows as such in diagnostics.
    engine::GameObject& object = engine::CreateObject(ChannelName(channel));
    object.transform().SetParent(&transform(), false);
    AudioSource& source = object.AddComponent<AudioSource>();
    // Starting values from the table. The volume is not touched again here, while several play
    // methods set the loop flag anew on each call.
    source.SetVolume(Settings(channel).volume);
    source.SetLoop(Settings(channel).loop);
    return source;
}

// Copies a shared clip only into a slot that is still empty, so a clip assigned earlier wins over
// the shared one.
void SoundManager::FillMissingClips() {
    const GameSounds& sounds = GameSounds::Shared();
    auto fill = [](Clip& slot, const Clip& clip) {
        if (!slot) {
            slot = clip;
        }
    };
    fill(bgMusic, sounds.bgMusic);
    fill(Button_AudioClip, sounds.button);
    fill(kickAudio, sounds.kick);
    fill(slideAudio, sounds.slide);
    fill(enemyHitAudio, sounds.enemyHit);
    fill(goalHitAudio, sounds.goalHit);
    fill(whistleAudio, sounds.whistle);
    fill(clockTickAudio, sounds.clockTick);
    fill(powerSnatchAudio, sounds.powerSnatch);
    fill(freezeAudio, sounds.freeze);
    fill(tornadoAudio, sounds.tornado);
    fill(bombAudio, sounds.bomb);
    fill(shieldAudio, sounds.shield);
    fill(coinAudio, sounds.coin);
    fill(refusedAudio, sounds.refused);
    fill(ambienceAudio, sounds.ambience);
    fill(crowdCheeringAudio, sounds.crowdCheering);
    fill(crowdDisappAudio, sounds.crowdDisapp);
}

AudioSource* SoundManager::Source(Channel channel) const {
    switch (channel) {
        case Channel::Music:
            return BG_AudioSource.Get();
        case Channel::Ball:
            return ballAudioSource.Get();
        case Channel::Effects:
            return vfxAudioSource.Get();
        case Channel::Shield:
            return shieldAudioSource.Get();
        case Channel::Audience:
            return audienceSource.Get();
        case Channel::Ambience:
            return ambienceSource.Get();
        case Channel::Clock:
            return matchClockSource.Get();
    }
    // Reached only for a value outside the cases above. A listed channel can give null too, once
    // its source is gone, so callers must check.
    return nullptr;
}

// --- mute

void SoundManager::PauseAllAudio(bool paused) {
    if (engine::AudioSystem* audio = Output()) {
        audio->SetPaused(paused);
    }
}

void SoundManager::ApplySavedMute() {
    // Only a stored 1 means muted; with 0, or any other value, the call lifts the pause.
    PauseAllAudio(GameConstants::GetSoundMute() == 1);
}

// --- operations

void SoundManager::PlaySoundEffect(const Clip& clip, bool isLoop) {
    // The channel has one source and so holds one clip: a new effect takes the place of the last.
    // The loop flag is set each time, so a looping effect does not leave the next one looping.
    if (AudioSource* s = vfxAudioSource.Get()) {
        s->SetClip(clip);
        s->SetLoop(isLoop);
        s->Play();
    }
}

// Stops whatever the effects channel is playing. The clip passed in is not compared with the
// current one; it just becomes the source's clip.
void SoundManager::StopSound(const Clip& clip, bool isLoop) {
    if (AudioSource* s = vfxAudioSource.Get()) {
        s->SetClip(clip);
        s->SetLoop(isLoop);
        s->Stop();
    }
}

void SoundManager::Play_BackGroundMusic() {
    if (AudioSource* s = BG_AudioSource.Get()) {
        s->SetClip(bgMusic);
        // A source that still reports playing is not started again, so repeated calls do not ask
        // for a restart. Looping comes from the channel table.
        if (!s->isPlaying()) {
            s->Play();
        }
    }
}

void SoundManager::Stop_BGMusic() {
    if (AudioSource* s = BG_AudioSource.Get()) {
        s->Stop();
    }
}

void SoundManager::PlayKickSound(const Clip& clip) {
    if (AudioSource* s = ballAudioSource.Get()) {
        s->SetClip(clip);
        if (!s->isPlaying()) {
            s->Play();
        }
    }
}

void SoundManager::PlayClockTickSound(const Clip& clip, bool isLoop) {
    if (AudioSource* s = matchClockSource.Get()) {
        s->SetClip(clip);
        s->SetLoop(isLoop);
        // Here isLoop is also the on/off switch: true starts the ticking, false stops it, so no
        // call plays a single tick.
        if (isLoop) {
            s->Play();
        } else {
            s->Stop();
        }
    }
}

// Takes no loop flag, so the channel keeps the non-looping setting from MakeChannel. Unlike the
// kick, it calls Play even while the source is playing.
void SoundManager::PlayShieldEffect(const Clip& clip) {
    if (AudioSource* s = shieldAudioSource.Get()) {
        s->SetClip(clip);
        s->Play();
    }
}

// The caller's flag overrides the table's looping default: passing false plays the ambience once.
void SoundManager::PlayAmbienceSound(const Clip& clip, bool isLoop) {
    if (AudioSource* s = ambienceSource.Get()) {
        s->SetClip(clip);
        s->SetLoop(isLoop);
        s->Play();
    }
}

// The crowd has its own source, so a cheer does not replace the clip of an effect or of the
// ambience.
void SoundManager::PlayAudienceSound(const Clip& clip, bool isLoop) {
    if (AudioSource* s = audienceSource.Get()) {
        s->SetClip(clip);
        s->SetLoop(isLoop);
        s->Play();
    }
}
