#pragma once
// What --frame-stats reports of a windowed run: the wall time of every frame, the main thread's
// own CPU time per frame in the menus and in a match, when the first main-menu frame was shown,
// and each trip from Play to the first frame of the match with the longest frame on the way.

#include <chrono>
#include <cstdio>
#include <vector>

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;
    enum class Shows { Other, Menus, MainMenu, Match };

    explicit FrameStats(Clock::time_point launch) : launch_(launch) {}

    // At the top of a frame, before its events and step, with the scene it starts in: a match
    // frame is one that starts in the match (the frame that finishes loading it still drew
    // the loading screen's scene).
    void BeginFrame(Shows shows);
    // After the frame is on screen, with what its step left up (a screen made in this frame
    // was drawn in it).
    void EndFrame(Shows shown);
    // The menus asked for the loading screen on their way to a match.
    void LoadStarted();

    void Print(std::FILE* out) const;
    const std::vector<float>& frameTimes() const { return frameTimes_; }

private:
    struct Trip {
        double toFirstFrameMs = 0;
        float longestFrameMs = 0;
        int frames = 0;
        float firstMatchFrameCpuMs = 0;  // the main thread's CPU in the match's first frame
    };
    static double ThreadCpuMs();

    Clock::time_point launch_;
    Clock::time_point frameStart_{};
    Clock::time_point lastEnd_{};
    double cpuStart_ = 0;
    Shows shows_ = Shows::Other;
    bool loading_ = false;
    Clock::time_point loadStart_{};
    Trip trip_;
    std::vector<Trip> trips_;
    std::vector<float> frameTimes_;  // wall time between consecutive frame ends
    std::vector<float> menuCpu_, matchCpu_;
    double firstMainMenuMs_ = -1;
    bool started_ = false;
};
