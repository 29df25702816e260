#pragma once
// The game's sound cues: each names a sound and hands it to the SoundManager's channel for it.
// Every cue also writes a debug line ("sound: whistle" ...), so runs and tests can follow what
// played; without a SoundManager the line is all that happens.

#include "game/match/MatchEvents.h"

class GameSFX {
public:
    // The sound of a match moment (MatchSounds hands every cue of the match here).
    static void Play(MatchCue cue);

    // Effects channel, once: a new effect cuts off the one playing.
    static void PlayerButtonSound();
    static void SlideSound();
    static void RefusedSound();  // a tap the rules do not take
    static void EnemyHitSound();
    static void GoalHitAudio();
    static void WhistleSound();
    static void PowerSnatchSound();
    static void FreezeSound();
    static void TornadoSound();
    static void BombSound();
    static void PlayCoinSound();

    // Ball channel, once; ignored while the previous kick still sounds.
    static void KickSound();
    // Shield channel, once.
    static void SheildSound();
    // Clock channel: the tick loops while on, stops when off.
    static void ClockTickSound(bool on);
    // Ambience channel, looping.
    static void AmbienceSound();
    // Audience channel, once.
    static void CrowdCheeringSound();
    static void CrowdDisapSound();
    // Music channel: on starts the background music unless it plays already; off stops it.
    static void SetBGMusic(bool play);
};
