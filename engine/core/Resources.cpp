#include "engine/core/Resources.h"

#include <map>
#include <memory>

namespace engine {
namespace {

// Prefabs are handed out by pointer, so entries must never move: node-based map of unique_ptr.
std::map<std::string, std::unique_ptr<Prefab>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> registry;
    return registry;
}

}  // namespace

void Resources::Register(std::string path, std::function<void(GameObject&)> build) {
    auto& slot = Registry()[path];
    if (slot) {
        slot->build = std::move(build);
    } else {
        slot = std::make_unique<Prefab>(Prefab{std::move(path), std::move(build)});
    }
}

const Prefab* Resources::Load(std::string_view path) {
    auto& registry = Registry();
    const auto it = registry.find(path);
    return (it != registry.end() && it->second->build) ? it->second.get() : nullptr;
}

void Resources::Unregister(std::string_view path) {
    auto& registry = Registry();
    if (const auto it = registry.find(path); it != registry.end()) {
        it->second->build = nullptr;  // keep the node: callers may still hold the pointer
    }
}

}  // namespace engine
