#pragma once
// The match's sound cues. Until the sound channels exist each cue is a debug line, so runs and
// tests can see what would have played.

class GameSFX {
public:
    static void AmbienceSound();
    static void WhistleSound();
    static void ClockTickSound(bool on);
    static void GoalHitAudio();
    static void CrowdCheeringSound();
    static void CrowdDisapSound();
};
