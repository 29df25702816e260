/*
 * Forwards match cues to GameSFX while enabled, and looks on each update for the object tagged
 * Disc until its audio source is found and remembered.
 */
#include "game/presentation/MatchSounds.h"

#include "engine/core/Engine.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/GameSounds.h"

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

void MatchSounds::Update() {
    if (ballSound_) {
        return;
    }
    engine::GameObject* ball = engine::Engine::Current().FindWithTag("Disc");
    auto* source = ball != nullptr ? ball->GetComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr) {
        return;
    }
    // A clip the source already has is kept; an empty one gets the shared kick sound.
    if (!source->clip()) {
        source->SetClip(GameSounds::Shared().kick);
    }
    ballSound_ = *source;
}
