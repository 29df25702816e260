/*
 * Keeps the named scene builders and swaps scenes, either at once or through a queue that
 * ApplyPending empties when entries fall due. LoadNow does the swap: old objects go first, then
 * the builder runs between BeginBuild and EndBuild, then systems and finally sceneLoaded
 * subscribers hear of it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
    for (auto& [existing, b] : scenes_) {
        if (existing == name) {
            // Replacing in place keeps the scene's build index, which queued loads also refer to.
            b = std::move(builder);
            return;
        }
    }
    scenes_.emplace_back(std::move(name), std::move(builder));
}

int SceneManager::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].first == name) {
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
        // Frame 0 makes the entry due at the next ApplyPending.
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
    // Requested in frame 10, the load is due in frame 11 at the earliest.
    pending_.push_back({index, operation, engine_.time().frameCount + 1});
    return operation;
}

void SceneManager::ApplyPending(std::uint64_t frame) {
    while (!pending_.empty()) {
        const auto due = std::find_if(pending_.begin(), pending_.end(),
                                      [&](const Pending& p) { return frame >= p.notBeforeFrame; });
        if (due == pending_.end()) {
            return;
        }
        // Copy and erase before loading, because the load may queue another scene and invalidate
        // the iterator; the search also starts afresh each round for this reason.
        const Pending p = *due;
        pending_.erase(due);
        LoadNow(p.index);
        if (p.operation) {
            p.operation->progress = 1;
            p.operation->isDone = true;
        }
    }
}

void SceneManager::LoadNow(int index) {
    engine_.DestroySceneObjects();
    activeIndex_ = index;
    activeName_ = scenes_[static_cast<std::size_t>(index)].first;
    engine_.currentScene_ = index;
    engine_.BeginBuild();
    try {
        scenes_[static_cast<std::size_t>(index)].second(engine_);
    } catch (...) {
        // EndBuild must match BeginBuild even when the builder throws. The old scene is already
        // gone by then, and no one is told of a load.
        engine_.EndBuild();
        throw;
    }
    engine_.EndBuild();
    for (std::size_t i = 0; i < engine_.systems_.size(); ++i) {
        engine_.systems_[i].second->SceneLoaded(activeName_);
    }
    sceneLoaded.Raise(activeName_);
}

}  // namespace engine
