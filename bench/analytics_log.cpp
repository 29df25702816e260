// The main thread's cost of logging one analytics event: a queue push while the worker stores
// what arrives in a real analytics.db. Run: build/release/bench/bench_analytics
//
// BM_LogNowAndThen logs as the game does (one event now and then, the worker asleep and woken
// by each) and reports the median, 99th percentile and longest single push: what a frame can
// wait for. Argument 0: no collector; 1: a store holding 20 000 events that a collector that
// refuses every upload leaves there.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/analytics/StoredAnalytics.h"
#include "platform/remote/HttpClient.h"

static void BM_LogOneEvent(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pd-bench-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    platform::StoredAnalytics::Settings s;
    s.storeFile = dir / "analytics.db";
    s.queueCap = 1 << 20;
    platform::StoredAnalytics analytics(s, nullptr);
    for (auto _ : state) {
        analytics.LogEvent("menu_flow", {{"state", std::string("main_menu")}});
    }
    analytics.WaitIdle(60);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogOneEvent)->Iterations(200000)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_LogNowAndThen(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pd-bench-analytics-down-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    platform::StoredAnalytics::Settings s;
    s.storeFile = dir / "analytics.db";
    const bool collectorDown = state.range(0) == 1;
    if (collectorDown) {
        s.collectorUrl = "http://127.0.0.1:1/collect";  // nothing listens: every upload refused
        s.connectTimeoutMs = 200;
        s.totalTimeoutMs = 500;
    }
    platform::StoredAnalytics analytics(s, std::make_unique<platform::CurlHttpClient>());
    for (int i = 0; i < (collectorDown ? 20000 : 0); ++i) {
        analytics.LogEvent("menu_flow", {{"state", std::string("main_menu")}});
    }
    analytics.WaitIdle(120);
    std::vector<double> us;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        analytics.LogEvent("menu_flow", {{"state", std::string("main_menu")}});
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        state.ResumeTiming();
    }
    std::sort(us.begin(), us.end());
    state.counters["longest_us"] = us.back();
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["median_us"] = us[us.size() / 2];
    analytics.WaitIdle(60);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogNowAndThen)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
