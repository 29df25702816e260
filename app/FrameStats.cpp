/*
 * Collects wall and CPU times frame by frame and prints a summary of them. BeginFrame and EndFrame
 * must come in pairs on one thread, since the CPU clock read is that of the calling thread.
 * LoadStarted opens a trip that EndFrame closes at the first match frame; until then CPU samples
 * stay out of the menu and match lists, while wall times are still recorded.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <ctime>

namespace {

// Takes its own copy because sorting reorders it. The index is rounded down without interpolation:
// for 10 values, 0.95 * 9 = 8.55 picks index 8, the ninth smallest.
float Percentile(std::vector<float> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

double Ms(FrameStats::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

double FrameStats::ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void FrameStats::BeginFrame(Shows shows) {
    frameStart_ = Clock::now();
    cpuStart_ = ThreadCpuMs();
    shows_ = shows;
}

void FrameStats::EndFrame(Shows shown) {
    // A frame that began in the match stays a match frame. One that only ended there counts as
    // Other; otherwise what was shown at the end decides.
    if (shows_ != Shows::Match) {
        shows_ = shown == Shows::Match ? Shows::Other : shown;
    }
    const Clock::time_point end = Clock::now();
    const auto cpu = static_cast<float>(ThreadCpuMs() - cpuStart_);
    if (started_) {
        frameTimes_.push_back(static_cast<float>(Ms(end - lastEnd_)));
    }
    // The first frame has no earlier end to measure from, so it runs from launch and is not
    // stored: frameTimes_ holds one entry fewer than the frames ended.
    const float frameMs = started_ ? frameTimes_.back() : static_cast<float>(Ms(end - launch_));
    started_ = true;
    lastEnd_ = end;
    if (loading_) {
        ++trip_.frames;
        trip_.longestFrameMs = std::max(trip_.longestFrameMs, frameMs);
        // The match's first frame is already counted in the trip above, and its CPU time goes
        // there instead of into matchCpu_.
        if (shows_ == Shows::Match) {
            trip_.toFirstFrameMs = Ms(end - loadStart_);
            trip_.firstMatchFrameCpuMs = cpu;
            trips_.push_back(trip_);
            loading_ = false;
        }
        return;
    }
    if (shows_ == Shows::MainMenu && firstMainMenuMs_ < 0) {
        firstMainMenuMs_ = Ms(end - launch_);
    }
    if (shows_ == Shows::Match) {
        matchCpu_.push_back(cpu);
    } else if (shows_ == Shows::Menus || shows_ == Shows::MainMenu) {
        menuCpu_.push_back(cpu);
    }
}

void FrameStats::LoadStarted() {
    // A repeated request during a load keeps the original start time and counts.
    if (!loading_) {
        loading_ = true;
        loadStart_ = Clock::now();
        trip_ = {};
    }
}

void FrameStats::Print(std::FILE* out) const {
    if (firstMainMenuMs_ >= 0) {
        std::fprintf(out, "first main menu frame %.0f ms after start\n", firstMainMenuMs_);
    }
    if (!trips_.empty()) {
        // Each maximum is taken separately, so the printed worst values may come from different
        // trips.
        double worstTrip = 0;
        float longest = 0;
        int frames = 0;
        for (const Trip& t : trips_) {
            worstTrip = std::max(worstTrip, t.toFirstFrameMs);
            longest = std::max(longest, t.longestFrameMs);
            frames = std::max(frames, t.frames);
        }
        std::fprintf(out,
                     "play to first match frame: %zu trips, first %.0f ms, worst %.0f ms, up to "
                     "%d frames, longest frame while loading %.1f ms\n",
                     trips_.size(), trips_.front().toFirstFrameMs, worstTrip, frames, longest);
        float worstCpu = 0;
        for (const Trip& t : trips_) {
            worstCpu = std::max(worstCpu, t.firstMatchFrameCpuMs);
        }
        std::fprintf(out, "first match frame CPU: first %.1f ms, worst %.1f ms\n",
                     trips_.front().firstMatchFrameCpuMs, worstCpu);
    }
    const auto cpuLine = [&](const char* where, const std::vector<float>& cpu) {
        if (!cpu.empty()) {
            std::fprintf(out, "game CPU per frame in %s: %zu frames, p50 %.2f ms, p95 %.2f ms\n",
                         where, cpu.size(), Percentile(cpu, 0.50), Percentile(cpu, 0.95));
        }
    };
    cpuLine("the menus", menuCpu_);
    cpuLine("a match", matchCpu_);
}
