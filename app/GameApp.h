#pragma once
// Sets up a run of the game: the save store, the engine with its systems, the templates and
// scenes, then runs the frame loop (the virtual clock when headless).

#include <memory>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

class MatchTimeline;

class GameApp {
public:
    // Everything a run needs before its first frame; false (with an error logged) when the
    // game cannot start, e.g. its content is damaged.
    bool Init(const Options& options);
    // Runs until the options' time is up; returns the process exit code.
    int Run();
    void Shutdown();

    engine::Engine& engine() { return *engine_; }
    const MatchTimeline* timeline() const;

    static constexpr float kFrameDt = 1.0f / 60.0f;
    static constexpr double kDefaultHeadlessSeconds = 75.0;
    // A match with extra time that never ends is a fault; stop it here.
    static constexpr double kMatchTimeLimit = 900.0;

private:
    void OnSceneLoaded(const std::string& name);

    Options options_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Ref<MatchTimeline> timeline_;
};
