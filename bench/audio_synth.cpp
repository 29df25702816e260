// Start-up cost of the game's sounds: every clip is synthesised in code when the sound manager
// first appears, so the whole set has to be ready well within a tenth of a second. Measured as
// the game does it (the long clips on worker threads) and on one thread, for low-end devices.

#include <benchmark/benchmark.h>

#include "game/presentation/GameSounds.h"

namespace {

void BM_SynthesiseGameSounds(benchmark::State& state) {
    const bool parallel = state.range(0) != 0;
    double seconds = 0;
    for (auto _ : state) {
        GameSounds set = GameSounds::Synthesise(parallel);
        benchmark::DoNotOptimize(set.bgMusic);
        seconds = 0;
        for (const auto& clip : set.All()) {
            seconds += clip->length();
        }
    }
    state.counters["clip_seconds"] = seconds;
}
BENCHMARK(BM_SynthesiseGameSounds)
    ->ArgName("parallel")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
