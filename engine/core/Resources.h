#pragma once
// Object templates registered under resource paths ("Ball", "Players/Player_3"). A template is
// a function that fills a fresh root object with components and children; Instantiate runs it
// and only then wakes the new objects, so Awake can rely on the whole hierarchy being there.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

struct Prefab {
    std::string path;
    std::function<void(GameObject& root)> build;
};

class Resources {
public:
    // Registering a path again replaces its template.
    static void Register(std::string path, std::function<void(GameObject& root)> build);
    // The template at path, or nullptr when there is none.
    static const Prefab* Load(std::string_view path);
    static bool Exists(std::string_view path) { return Load(path) != nullptr; }
    static void Unregister(std::string_view path);
};

}  // namespace engine
