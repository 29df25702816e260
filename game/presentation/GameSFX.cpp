/*
 * Turns a moment of the game into a call on the SoundManager. Each cue method passes its debug
 * line to Cue(), which logs it and returns the manager or null; given a manager, the method hands
 * it a clip, in most cases read from one of its own fields, through the play call for the right
 * channel. Play() maps a MatchCue to one of these methods. No state is kept here, so whether a
 * sound cuts off another or is ignored is decided in the manager.
 */
#include "game/presentation/GameSFX.h"

#include "engine/core/Log.h"
#include "game/presentation/SoundManager.h"

namespace {

// The debug line, then the manager if there is one.
SoundManager* Cue(const char* line) {
    // Logged before the manager is looked up, so a run without sound leaves the same trace as one
    // with it.
    engine::Log::Debug(line);
    return SoundManager::instance();
}

}  // namespace

void GameSFX::PlayerButtonSound() {
    // Without a manager the pointer is null and the body is skipped, so the clip field is not read
    // either. The other cues keep to this form.
    if (SoundManager* s = Cue("sound: button")) {
        s->PlaySoundEffect(s->Button_AudioClip, false);
    }
}

void GameSFX::KickSound() {
    if (SoundManager* s = Cue("sound: kick")) {
        s->PlayKickSound(s->kickAudio);
    }
}

void GameSFX::RefusedSound() {
    if (SoundManager* s = Cue("sound: refused")) {
        s->PlaySoundEffect(s->refusedAudio, false);
    }
}

void GameSFX::SlideSound() {
    if (SoundManager* s = Cue("sound: slide")) {
        s->PlaySoundEffect(s->slideAudio, false);
    }
}

void GameSFX::EnemyHitSound() {
    if (SoundManager* s = Cue("sound: enemy hit")) {
        s->PlaySoundEffect(s->enemyHitAudio, false);
    }
}

void GameSFX::GoalHitAudio() {
    if (SoundManager* s = Cue("sound: goal hit")) {
        s->PlaySoundEffect(s->goalHitAudio, false);
    }
}

void GameSFX::WhistleSound() {
    if (SoundManager* s = Cue("sound: whistle")) {
        s->PlaySoundEffect(s->whistleAudio, false);
    }
}

void GameSFX::ClockTickSound(bool on) {
    // The two states log different lines, but both pass the clip and the flag, so the manager is
    // told which clip it is when stopping too.
    if (SoundManager* s = Cue(on ? "sound: clock tick on" : "sound: clock tick off")) {
        s->PlayClockTickSound(s->clockTickAudio, on);
    }
}

void GameSFX::PowerSnatchSound() {
    if (SoundManager* s = Cue("sound: power snatch")) {
        s->PlaySoundEffect(s->powerSnatchAudio, false);
    }
}

void GameSFX::FreezeSound() {
    if (SoundManager* s = Cue("sound: freeze")) {
        s->PlaySoundEffect(s->freezeAudio, false);
    }
}

void GameSFX::TornadoSound() {
    if (SoundManager* s = Cue("sound: tornado")) {
        s->PlaySoundEffect(s->tornadoAudio, false);
    }
}

void GameSFX::BombSound() {
    if (SoundManager* s = Cue("sound: bomb")) {
        s->PlaySoundEffect(s->bombAudio, false);
    }
}

void GameSFX::SheildSound() {
    if (SoundManager* s = Cue("sound: shield")) {
        s->PlayShieldEffect(s->shieldAudio);
    }
}

void GameSFX::PlayCoinSound() {
    if (SoundManager* s = Cue("sound: coin")) {
        s->PlaySoundEffect(s->coinAudio, false);
    }
}

void GameSFX::AmbienceSound() {
    if (SoundManager* s = Cue("sound: ambience")) {
        s->PlayAmbienceSound(s->ambienceAudio, true);
    }
}

void GameSFX::CrowdCheeringSound() {
    if (SoundManager* s = Cue("sound: crowd cheer")) {
        s->PlayAudienceSound(s->crowdCheeringAudio, false);
    }
}

void GameSFX::CrowdDisapSound() {
    if (SoundManager* s = Cue("sound: crowd groan")) {
        s->PlayAudienceSound(s->crowdDisappAudio, false);
    }
}

void GameSFX::SetBGMusic(bool play) {
    // No clip is passed here: the manager has one call to start the music and another to stop it.
    if (SoundManager* s = Cue(play ? "sound: music on" : "sound: music off")) {
        if (play) {
            s->Play_BackGroundMusic();
        } else {
            s->Stop_BGMusic();
        }
    }
}

void GameSFX::Play(MatchCue cue) {
    // There is no default, so a cue without a case does nothing and leaves no debug line; a new
    // MatchCue needs its case here. The button, coin and music sounds have none and are reached
    // only by calling their methods.
    switch (cue) {
        case MatchCue::Kick:
            KickSound();
            break;
        case MatchCue::Slide:
            SlideSound();
            break;
        case MatchCue::EnemyHit:
            EnemyHitSound();
            break;
        case MatchCue::GoalHit:
            GoalHitAudio();
            break;
        case MatchCue::Whistle:
            WhistleSound();
            break;
        case MatchCue::PowerSnatch:
            PowerSnatchSound();
            break;
        case MatchCue::Freeze:
            FreezeSound();
            break;
        case MatchCue::Tornado:
            TornadoSound();
            break;
        case MatchCue::Bomb:
            BombSound();
            break;
        case MatchCue::Shield:
            SheildSound();
            break;
        // Both clock cues end in one method, and the flag tells start from stop.
        case MatchCue::ClockTickOn:
            ClockTickSound(true);
            break;
        case MatchCue::ClockTickOff:
            ClockTickSound(false);
            break;
        case MatchCue::Ambience:
            AmbienceSound();
            break;
        case MatchCue::CrowdCheering:
            CrowdCheeringSound();
            break;
        case MatchCue::CrowdDisappointed:
            CrowdDisapSound();
            break;
        case MatchCue::CardRefused:
            RefusedSound();
            break;
    }
}
