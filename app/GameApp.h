#pragma once
// Sets up a run of the game: the save store, the engine with its systems, the templates and
// scenes, then runs the frame loop: the virtual clock when headless, real time in a window.
//
// In a window the keyboard and a controller play through the HUD, like a finger: shoot is
// held with J or Space (pad A), slide with K or L (pad B); they press and release the HUD's
// on-screen buttons, so the buttons' own rules (hidden, not interactable) apply (MatchKeys).
// Esc pauses.
// When a match is decided the result splash shows, and 3 s later Enter plays again.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/DiagnosticsOverlay.h"
#include "app/FrameStats.h"
#include "app/MatchKeys.h"
#include "app/SeatKeys.h"
#include "engine/core/Engine.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/window/InputRouter.h"

class GameSession;
class HudButtonListener;
class PowerCardManager;
class MatchTimeline;
class MenuBot;

namespace engine {
class Button;
class PointerSink;
class UiPainter;
class Window;
}  // namespace engine

class GameApp {
public:
    // Everything a run needs before its first frame; false (with an error logged) when the
    // game cannot start, e.g. its content is damaged.
    bool Init(const Options& options);
    // When the process started, for the start-up times (defaults to the GameApp's creation).
    void SetLaunchTime(std::chrono::steady_clock::time_point launch) { launch_ = launch; }
    // The line that opens this run's part of the log file (the version, the command line).
    void SetStartLine(std::string line) { startLine_ = std::move(line); }
    // After a failed Init: the exit code that says why (2 for a window that cannot open).
    int startFailureCode() const { return startFailureCode_; }
    // Runs until the options' time is up; returns the process exit code.
    int Run();
    void Shutdown();

    GameApp();
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::Engine& engine() { return *engine_; }
    bool windowed() const { return window_ != nullptr; }
    const MatchTimeline* timeline() const;

    static constexpr float kFrameDt = 1.0f / 60.0f;
    static constexpr double kDefaultHeadlessSeconds = 75.0;
    // A match with extra time that never ends is a fault; stop it here.
    static constexpr double kMatchTimeLimit = 900.0;
    // Longest real frame the game steps at once (after a stall, a drag of the window...).
    static constexpr float kMaxFrameDt = 0.1f;
    static constexpr double kReplayPromptDelay = 3.0;
    static constexpr int kScreenFrames = 30;  // --screens: frames a screen runs before its picture
    // The log file in the data folder, and "pitch-duel.log.1" before it, stay below this each.
    static constexpr std::size_t kLogFileBytes = 256 * 1024;

private:
    static void StockPowers(const std::vector<int>& powers);

    // Logs (debug) how long after launch a step of start-up finished.
    void Mark(std::string_view what) const;
    void OnSceneLoaded(const std::string& name);
    void StartFrontEnd();
    void PrintFrameStats(std::vector<float> frameTimes) const;
    FrameStats::Shows WhatFrameShows() const;
    bool OpenWindow();
    int RunHeadless();
    // Steps the headless run until done() (false after maxSeconds), pumping the queued
    // events first each frame when a stand-in types into it.
    bool StepHeadless(const std::function<bool()>& done, double maxSeconds);
    void PumpHeadlessEvents();
    int ReportSaving(int code) const;
    int RunWindow();
    int RunScreens();
    int RunModeScreens();
    int RunAdScreens();
    bool ShotProfileKeyboard();
    // One window frame of dt seconds: events, the step, the interface drawn (not yet shown).
    void DrawFrame(float dt);
    void HandleKeys(float realDt);
    void ChooseQuality();
    // Leaving the window pauses a match that is playing.
    void PauseOnLeaving();
    void PlayAgain();
    void DrawOverlays();

    Options options_;
    std::string startLine_ = "pitch-duel started";
    int startFailureCode_ = 1;
    std::chrono::steady_clock::time_point launch_ = std::chrono::steady_clock::now();
    std::unique_ptr<engine::FolderLock> folderLock_;  // outlives the store it guards
    std::unique_ptr<engine::KeyValueStore> store_;
    // Declared before the engine so it outlives it: the Renderer's GL objects go first.
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::PointerSink> pointerSink_;
    std::unique_ptr<engine::UiPainter> painter_;
    std::unique_ptr<engine::Engine> engine_;
    GameSession* session_ = nullptr;  // the engine's; lives as long as it
    engine::Ref<MatchTimeline> timeline_;
    engine::Ref<MenuBot> menuBot_;  // plays through the menus (autoplay from the splash)

    MatchKeys keys_;  // the keyboard and a controller in a match
    // Headless runs with a new player's stand-in: its key events go through SDL's queue and
    // the window's router, pumped by hand each frame as the window would.
    std::unique_ptr<engine::InputRouter> headlessEvents_;
    SeatKeys seatKeys_;  // two people's devices: the join screen and a two-player match
    std::unique_ptr<DiagnosticsOverlay> diagnostics_;  // in a window only
    int menuRequestsAtLoad_ = 0;
    double sinceResult_ = -1;
    int personMatches_ = 0;        // matches the new player's stand-in has played this run
    int difficultyStepsLeft_ = 0;  // --difficulty-steps not yet taken  // real seconds since the
                                   // result menu was asked for; <0 before
};
