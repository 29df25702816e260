#include "game/presentation/MatchSounds.h"

#include "game/presentation/GameSFX.h"

void MatchSounds::OnEnable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->cue.Add(this, &MatchSounds::OnCue);
    }
}

void MatchSounds::OnDisable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->cue.Remove(this, &MatchSounds::OnCue);
    }
}

void MatchSounds::OnCue(MatchCue cue) {
    GameSFX::Play(cue);
}
