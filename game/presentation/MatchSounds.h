#pragma once
// Plays the sounds of a match: listens to the match's cues for as long as it is enabled. The
// app puts one into every match scene as it loads, before the first cue.

#include "engine/core/Component.h"
#include "game/match/MatchEvents.h"

class MatchSounds : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCue(MatchCue cue);
};
