#pragma once
// Scenes are builder functions registered by name; the build index is the order of
// registration. Loading destroys every object of the old scene except the persistent ones
// (DontDestroyOnLoad) and builds the new one.
//
// A scene may be built in steps. Loaded at once, its steps run back to back. Loaded
// asynchronously, one step runs at the end of each frame while the old scene lives on (a
// loading screen keeps drawing): what a step creates stays asleep, unseen and untouched by
// physics, until the last step has run; then the old scene goes, the new one wakes and the
// systems hear of it, all in one more frame. The operation's progress counts the steps.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Engine;

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    std::string sceneName;
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Register(std::string name, Builder builder);
    // A scene built in steps, in order.
    void Register(std::string name, std::vector<Builder> steps);
    // Adds a step after a registered scene's last (false, and an error, for an unknown name).
    bool AppendStep(std::string_view name, Builder step);
    bool Has(std::string_view name) const { return IndexOf(name) >= 0; }
    int IndexOf(std::string_view name) const;

    // Outside a frame the load happens at once; inside a frame it happens at the frame's end.
    // An unknown name is refused with an error line and changes nothing.
    bool LoadScene(std::string_view name);
    // Starts at the end of the next frame and completes at the end of a later one (one frame
    // per step, and one to wake the scene); isDone is set then. A later load of any kind
    // abandons a build in progress: what it had made is destroyed unwoken.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // A stepped build is under way (between its first step and its waking).
    bool loading() const { return staged_.has_value(); }

    const std::string& activeSceneName() const { return activeName_; }
    // How many scenes have been made active so far (each load adds one when it lands).
    std::uint64_t loadsDone() const { return loadsDone_; }
    int activeSceneIndex() const { return activeIndex_; }
    // Raised after a scene has been built, with its name.
    Event<const std::string&> sceneLoaded;

private:
    friend class Engine;
    struct Pending {
        int index;
        std::shared_ptr<AsyncOperation> operation;
        std::uint64_t notBeforeFrame;
    };
    struct Staged {
        int index;
        std::shared_ptr<AsyncOperation> operation;
        std::size_t nextStep = 0;
    };
    struct Scene {
        std::string name;
        std::vector<Builder> steps;
    };
    void ApplyPending(std::uint64_t frame);
    void LoadNow(int index);
    // One more step of the staged build, or its waking once every step has run.
    void AdvanceStaged();
    void RunStep(int index, std::size_t step);
    void Activate(int index);
    void AbandonStaged();

    Engine& engine_;
    std::vector<Scene> scenes_;
    std::vector<Pending> pending_;
    std::optional<Staged> staged_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::uint64_t loadsDone_ = 0;
};

}  // namespace engine
