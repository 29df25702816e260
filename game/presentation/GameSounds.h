#pragma once
// The game's sound clips, all synthesised at start-up from code (the game ships no sound
// files). Shared() builds the set once per process and hands the same clips to every sound
// manager; Synthesise() builds a fresh set (for measuring it), the long clips on worker threads
// unless told otherwise.
//
// Clips that loop (music, stadium ambience, clock tick) end where they begin, without a seam:
// the clock tick is one tick per second of clip, the music an eight-bar loop.

#include <vector>

#include "engine/audio/AudioClip.h"

class GameSounds {
public:
    using Clip = engine::AudioClipPtr;

    static const GameSounds& Shared();
    // Starts making the shared set on a worker thread, so that a game can open its window
    // meanwhile; the first Shared() then waits only for what is left. Headless runs need not.
    static void Prepare();
    static GameSounds Synthesise(bool parallel = true);

    Clip bgMusic;        // looping chord progression with a light beat
    Clip button;         // menu click
    Clip kick;           // thump of a shot
    Clip slide;          // slide tackle on grass
    Clip enemyHit;       // the opponent hit by a tackle
    Clip goalHit;        // ball in the net
    Clip whistle;        // referee's two-tone trill
    Clip clockTick;      // one tick, one second long, for looping
    Clip powerSnatch;    // magnet pull
    Clip freeze;         // icy shimmer
    Clip tornado;        // whoosh
    Clip bomb;           // explosion
    Clip shield;         // hum
    Clip coin;           // bright ding
    Clip ambience;       // looping crowd murmur
    Clip crowdCheering;  // crowd cheer
    Clip crowdDisapp;    // crowd groan
    Clip refused;        // low double buzz of a tap that cannot be taken

    // Every clip above, for checks and diagnostics.
    std::vector<Clip> All() const;
};
