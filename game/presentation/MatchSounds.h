#pragma once
// Plays the sounds of a match: listens to the match's cues for as long as it is enabled, and
// gives the ball its own sound (the thump the keepers play when they clear it). The app puts
// one into every match scene as it loads, before the first cue.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/match/MatchEvents.h"

class MatchSounds : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    // Until the ball is found: the driver spawns it after this component starts.
    void Update() override;

private:
    void OnCue(MatchCue cue);

    engine::Ref<engine::AudioSource> ballSound_;
};
