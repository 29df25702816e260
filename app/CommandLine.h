#pragma once
// The command line of pitch-duel. Parsing never exits: it reports an error text and the caller
// prints the usage and exits with 2.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderQuality.h"
#include "game/modes/GameModeManager.h"

struct Options {
    bool headless = false;
    bool window = false;  // asked for a window: failing to open one is then an error
    bool autoplay = false;
    bool timeline = true;         // print the match's story on stdout
    bool timelineWanted = false;  // --timeline: print it in a window played by a person too
    bool help = false;
    bool version = false;  // print the version and the commit, and exit
    std::string scene = "Splash";
    int matches = 1;  // autoplay from the menus: how many matches to play
    GameModeManager::Mode mode = GameModeManager::Mode::Match;
    std::optional<double> seconds;  // stop after this much time on the game's clock
    double splashSeconds = 1.5;     // real seconds the splash stays before the menus load
    std::optional<std::uint64_t> seed;
    // Power kinds to stock the four card holders with before the match (up to four).
    std::vector<int> powers;
    std::string dataDir;
    // The game's content folder; empty: PD_CONTENT_DIR, else share/pitch-duel beside the
    // executable's folder.
    std::string contentDir;
    bool randomInput = false;  // headless soak: random taps, drags and keys on every screen
    engine::LogLevel logLevel = engine::LogLevel::Warning;  // a player sees warnings and errors
    // Window runs: render this many frames (fixed 1/60 s steps, so runs repeat), then exit.
    std::optional<std::uint64_t> frames;
    std::string screenshot;    // PNG of the last of those frames
    std::string screensDir;    // every menu screen rendered into DIR/<State>.png, then exit
    bool diagnostics = false;  // the diagnostics overlay open from the start
    bool frameStats = false;   // print frame-time percentiles, first frame and peak memory
    engine::RenderQuality quality = engine::RenderQuality::LOW;
    bool qualityGiven = false;  // --quality wins over the level chosen in the settings
    int windowWidth = 1280, windowHeight = 720;  // the window's size when it opens
    std::string bot = "expert";  // the autoplay bot's skill in a match: novice, average, expert
    // Two people on this machine; with --autoplay a bot on each side, bot2 the second's skill.
    bool twoPlayer = false;
    std::string bot2 = "expert";
    bool sceneGiven = false;
    std::optional<int> level;    // written to the save before the run (a stored level)
    std::optional<int> stadium;  // written to the save before the run (the chosen stadium)
    int difficultySteps = 0;     // the opponent's stored strength raised this many steps first
    // The ad network: "house" (the game's own promotions) or "none" (no ad framework at all).
    std::string ads = "house";
    std::string remoteConfig;   // remote settings address; empty: the setting in ads/remote.json
    std::string analyticsUrl;   // collector address; empty: the setting in ads/remote.json
    std::string deviceProfile;  // a JSON file of device facts that replaces the machine's
    bool analyticsReport = false;
};

class CommandLine {
public:
    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    // What can be known of the files the run will write or read before it starts: the
    // screenshot can be written, the content folder holds content.
    static bool CheckPaths(const Options& options, std::string& error);
    static std::string Usage();
};
