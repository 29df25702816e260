#pragma once
// Scenes are builder functions registered by name; the build index is the order of
// registration. Loading destroys every object of the old scene except the persistent ones
// (DontDestroyOnLoad) and builds the new one.

#include <functional>
#include <memory>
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
    bool Has(std::string_view name) const { return IndexOf(name) >= 0; }
    int IndexOf(std::string_view name) const;

    // Outside a frame the load happens at once; inside a frame it happens at the frame's end.
    // An unknown name is refused with an error line and changes nothing.
    bool LoadScene(std::string_view name);
    // Completes at the end of a later frame; isDone is set then.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    const std::string& activeSceneName() const { return activeName_; }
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
    void ApplyPending(std::uint64_t frame);
    void LoadNow(int index);

    Engine& engine_;
    std::vector<std::pair<std::string, Builder>> scenes_;
    std::vector<Pending> pending_;
    std::string activeName_;
    int activeIndex_ = -1;
};

}  // namespace engine
