// Navigation mesh build time for the match scene: the 30 x 18 m pitch with both goal frames
// and a few challenge props. It runs at every scene load, so it has to stay within a frame
// or two.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"

namespace {

using namespace engine;

void AddBox(Engine& engine, NavMeshSourceKind kind, Vec3 position, Vec3 size, float yaw) {
    GameObject& go = engine.CreateObject("Box");
    go.transform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
    go.AddComponent<NavMeshSource>(kind, size);
}

void BM_BuildPitchWithObstacles(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Warning);
    Engine engine;
    auto& nav = engine.AddSystem<NavMeshSystem>();
    AddBox(engine, NavMeshSourceKind::Walkable, {0, -0.25f, 0}, {30, 0.5f, 18}, 0);
    AddBox(engine, NavMeshSourceKind::Obstacle, {-14, 1.2f, 0}, {1.5f, 2.4f, 7.3f}, 0);
    AddBox(engine, NavMeshSourceKind::Obstacle, {14, 1.2f, 0}, {1.5f, 2.4f, 7.3f}, 0);
    AddBox(engine, NavMeshSourceKind::Obstacle, {0, 0.5f, 0}, {2, 1, 2}, 30);
    AddBox(engine, NavMeshSourceKind::Obstacle, {6, 0.5f, 4}, {1, 1, 1}, 0);
    AddBox(engine, NavMeshSourceKind::Obstacle, {-6, 0.5f, -4}, {3, 1, 0.5f}, 45);
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.Build());
    }
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_BuildPitchWithObstacles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
