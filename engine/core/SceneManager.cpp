/*
 * Keeps the list of scenes and carries out loads, either in one go or one build step per
 * ApplyPending call. Requests made inside a frame, and all asynchronous ones, wait in a queue that
 * ApplyPending empties as they fall due. An asynchronous request then becomes the single staged
 * build, which AdvanceStaged runs step by step until Activate swaps it in. Both routes end the
 * same way: the count goes up, the systems are told, then the event is raised.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
    std::vector<Builder> steps;
    steps.push_back(std::move(builder));
    Register(std::move(name), std::move(steps));
}

void SceneManager::Register(std::string name, std::vector<Builder> steps) {
    for (Scene& existing : scenes_) {
        if (existing.name == name) {
            // Replacing the steps in place keeps the scene's index, which queued loads and the
            // active index refer to.
            existing.steps = std::move(steps);
            return;
        }
    }
    scenes_.push_back({std::move(name), std::move(steps)});
}

bool SceneManager::AppendStep(std::string_view name, Builder step) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error(Str("no scene named '", name, "' to add a step to"));
        return false;
    }
    // A staged build of this scene picks the new step up too, since AdvanceStaged reads the number
    // of steps afresh on each call.
    scenes_[static_cast<std::size_t>(index)].steps.push_back(std::move(step));
    return true;
}

int SceneManager::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error(Str("no scene named '", name, "'"));
        return false;
    }
    if (engine_.inFrame()) {
        pending_.push_back({index, nullptr, 0});
    } else {
        LoadNow(index);
    }
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName = std::string(name);
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error(Str("no scene named '", name, "'"));
        return operation;  // never completes, as a failed load would not
    }
    // Requested in frame 10, the load is not due before frame 11.
    pending_.push_back({index, operation, engine_.time().frameCount + 1});
    return operation;
}

void SceneManager::ApplyPending(std::uint64_t frame) {
    while (!pending_.empty()) {
        // Takes the first request that is due, not simply the first: an immediate load carries 0
        // and can overtake an asynchronous one still waiting. The search restarts each time
        // because a load may queue further requests.
        const auto due = std::find_if(pending_.begin(), pending_.end(),
                                      [&](const Pending& p) { return frame >= p.notBeforeFrame; });
        if (due == pending_.end()) {
            break;
        }
        // Copied before the erase, which invalidates the iterator; the builders run by LoadNow may
        // also grow the queue.
        const Pending p = *due;
        pending_.erase(due);
        if (p.operation) {
            // A later request replaces a build in progress, as any load replaces a scene.
            AbandonStaged();
            staged_ = Staged{p.index, p.operation};
        } else {
            LoadNow(p.index);
        }
    }
    // Outside the loop, so a build staged just now runs its first step in this same call.
    if (staged_) {
        AdvanceStaged();
    }
}

void SceneManager::AdvanceStaged() {
    Staged& staged = *staged_;
    const std::size_t steps = scenes_[static_cast<std::size_t>(staged.index)].steps.size();
    if (staged.nextStep < steps) {
        RunStep(staged.index, staged.nextStep++);
    }
    if (staged.nextStep < steps) {
        // With 4 steps, progress reads 0.25, 0.5 and 0.75 after the first three calls; the fourth
        // runs the last step and goes on to the waking below.
        staged.operation->progress =
            static_cast<float>(staged.nextStep) / static_cast<float>(steps);
        return;
    }
    // The last step and the waking share a frame.
    const Staged done = std::move(*staged_);
    // Cleared before Activate, so that listeners find loading() false and a load they start does
    // not abandon the build just finished. They still see isDone as false, as it is set after
    // them.
    staged_.reset();
    Activate(done.index);
    done.operation->progress = 1;
    done.operation->isDone = true;
}

void SceneManager::RunStep(int index, std::size_t step) {
    // The staged scene is current only while its step runs. The old index is put back on both ways
    // out, because the old scene goes on running between steps.
    const int sceneBefore = engine_.currentScene_;
    engine_.currentScene_ = index;
    engine_.BeginBuild();
    try {
        scenes_[static_cast<std::size_t>(index)].steps[step](engine_);
    } catch (...) {
        engine_.EndStagedStep();
        engine_.currentScene_ = sceneBefore;
        throw;
    }
    engine_.EndStagedStep();
    engine_.currentScene_ = sceneBefore;
}

void SceneManager::Activate(int index) {
    engine_.DestroySceneObjects();
    // Index and name are set before the waking, so code that runs then already reads the new scene
    // as active.
    activeIndex_ = index;
    activeName_ = scenes_[static_cast<std::size_t>(index)].name;
    engine_.currentScene_ = index;
    engine_.WakeStaged();
    ++loadsDone_;
    for (std::size_t i = 0; i < engine_.systems_.size(); ++i) {
        engine_.systems_[i].second->SceneLoaded(activeName_);
    }
    sceneLoaded.Raise(activeName_);
}

void SceneManager::AbandonStaged() {
    if (staged_) {
        // Whoever still holds the operation sees isDone stay false.
        staged_.reset();
        engine_.DestroyStaged();
    }
}

void SceneManager::LoadNow(int index) {
    AbandonStaged();
    engine_.DestroySceneObjects();
    activeIndex_ = index;
    activeName_ = scenes_[static_cast<std::size_t>(index)].name;
    engine_.currentScene_ = index;
    engine_.BeginBuild();
    try {
        for (const Builder& step : scenes_[static_cast<std::size_t>(index)].steps) {
            step(engine_);
        }
    } catch (...) {
        // Closes the build before the exception travels on; the load is then neither counted nor
        // announced, though the active name has already changed.
        engine_.EndBuild();
        throw;
    }
    engine_.EndBuild();
    ++loadsDone_;
    for (std::size_t i = 0; i < engine_.systems_.size(); ++i) {
        engine_.systems_[i].second->SceneLoaded(activeName_);
    }
    sceneLoaded.Raise(activeName_);
}

}  // namespace engine
