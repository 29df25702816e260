// The whole headless match: start-up, scene load (navigation mesh included), countdowns, goals
// and restarts, the autoplay bot on the HUD controls, the result and the pause before the
// result menu, all on the virtual clock. Compare it with bench_physics, the physics floor.
//
//   bench_match                 Google Benchmark, one iteration = one whole match (seed 1)
//   bench_match --once [SEED]   one match, then a summary line (for valgrind/callgrind)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/MatchTimeline.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

struct MatchRun {
    int exitCode = -1;
    std::uint64_t physicsSteps = 0;
    int userGoals = 0;
    int opponentGoals = 0;
    bool won = false;
};

// What the match is asked for, as the command line would ask it.
struct MatchAsk {
    std::uint64_t seed = 1;
    bool sceneMatch = false;  // --scene Match --mode Match: the match on its own
    std::optional<double> seconds;
    std::vector<int> powers;
};

MatchRun PlayOneMatch(const MatchAsk& ask) {
    char folder[] = "/tmp/pd-bench-XXXXXX";
    MatchRun run;
    if (mkdtemp(folder) == nullptr) {
        return run;
    }
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.timeline = false;
    options.seed = ask.seed;
    if (ask.sceneMatch) {
        options.scene = "Match";
        options.sceneGiven = true;
        options.mode = GameModeManager::Mode::Match;
    }
    options.seconds = ask.seconds;
    options.powers = ask.powers;
    options.dataDir = folder;
    options.logLevel = engine::LogLevel::None;
    GameApp app;
    if (app.Init(options)) {
        run.exitCode = app.Run();
        if (const auto* physics = app.engine().GetSystem<engine::PhysicsWorld>()) {
            run.physicsSteps = physics->stepCount();
        }
        if (const MatchTimeline* t = app.timeline()) {
            run.userGoals = t->playerGoals();
            run.opponentGoals = t->enemyGoals();
            run.won = t->won();
        }
    }
    app.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return run;
}

void BM_WholeMatch(benchmark::State& state) {
    MatchRun last;
    for (auto _ : state) {
        last = PlayOneMatch({});
        benchmark::DoNotOptimize(last.physicsSteps);
    }
    state.counters["physics_steps"] = static_cast<double>(last.physicsSteps);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--once") == 0) {
        MatchAsk ask;
        ask.seed = argc >= 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
        // --once SEED match [SECONDS [POWERS]]: as `--scene Match --mode Match --seed SEED
        // [--seconds SECONDS] [--powers POWERS]`; SECONDS 0 plays the whole match.
        if (argc >= 4 && std::strcmp(argv[3], "match") == 0) {
            ask.sceneMatch = true;
            if (argc >= 5 && std::strtod(argv[4], nullptr) > 0) {
                ask.seconds = std::strtod(argv[4], nullptr);
            }
            if (argc >= 6) {
                for (const char* p = argv[5]; *p != 0;) {
                    char* end = nullptr;
                    ask.powers.push_back(static_cast<int>(std::strtol(p, &end, 10)));
                    p = *end == ',' ? end + 1 : end;
                    if (end == p && *p != 0) {
                        break;
                    }
                }
            }
        }
        const std::uint64_t seed = ask.seed;
        const MatchRun run = PlayOneMatch(ask);
        std::printf("seed %llu: %s %d-%d, %llu physics steps, exit %d\n",
                    static_cast<unsigned long long>(seed), run.won ? "WIN" : "LOSE", run.userGoals,
                    run.opponentGoals, static_cast<unsigned long long>(run.physicsSteps),
                    run.exitCode);
        return run.exitCode;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
