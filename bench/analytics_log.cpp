// The main thread's cost of logging one analytics event: a queue push while the worker stores
// what arrives in a real analytics.db. Run: build/release/bench/bench_analytics
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "platform/analytics/StoredAnalytics.h"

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

BENCHMARK_MAIN();
