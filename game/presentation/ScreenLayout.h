#pragma once
// Screens are data: each screen is a layout file, data/screens/<Name>.json, and this one
// builder turns any of them into an interface tree, so that a screen changes without code and
// every screen shares one look. The file says what the screen holds; the screen's controller
// says what its buttons do, by name:
//
//     ScreenLayout::Handlers handlers;
//     handlers.Add("OnClick_PlayBtn", this, &MainMenu::OnClick_PlayBtn);
//     screen = ScreenLayout::Load("MainMenu").Build(handlers);   // absent when the file is bad
//     playButton = ScreenLayout::Find<engine::Button>(screen, "Panel/PlayBtn");
//
// A file, in canvas units of the 1920 x 1080 reference (origin top-left, y down; RectTransform):
//
//     { "name": "MainMenu", "sortOrder": 0, "children": [
//         { "name": "Panel", "anchor": "center", "size": [900, 600],
//           "image": { "pattern": "panel", "colours": ["#0d1429d0", "#ffffff26"] },
//           "children": [
//             { "name": "PlayBtn", "anchor": "bottom", "size": [360, 110], "position": [0, -40],
//               "image": { "pattern": "pill", "colours": ["#ffbf1a"] },
//               "button": { "onClick": "OnClick_PlayBtn" },
//               "children": [ { "name": "Label", "text": { "text": "PLAY", "size": 56 } } ]
//             } ] } ] }
//
// The document: name (required), sortOrder (-1000..1000, the canvas's draw order), children.
// The root is a Canvas over the whole screen that fits the whole reference into the window
// (Canvas::ScreenMatchMode::Expand): at least 1920 x 1080 canvas units whatever its shape. A node:
//   name      required; unique among its siblings and without '/', since it is a step of a path
//   anchor    "top-left" "top" "top-right" "left" "center" "right" "bottom-left" "bottom"
//             "bottom-right": a fixed size (required) at that point of the parent, the pivot on
//             the point, moved by position; or "stretch", the default: over the whole parent,
//             inset by insets [left, top, right, bottom]
//   anchorMin, anchorMax   instead of anchor, [x, y] in 0..1: stretched along an axis where
//             they differ, and size is then added to the stretched extent (a bar along the top)
//   pivot     [x, y] in 0..1; by default the anchor on a fixed axis, the middle on a stretched one
//   active    false builds it hidden, for the controller to show
//   image     pattern (one the interface painter draws), colours (1 or more "#rrggbb[aa]"),
//             glyph, raycast (default true: an image takes the pointers that land on it)
//   text      text, size (8..400), align (the anchor words), bold, colour, effect ("none",
//             "outline", "shadow"). Defaults are the game's label look: centred, bold, white
//             with a shadow. A text never takes pointers, except as the face of its own button.
//   button    onClick, onPress, onRelease (handler names; press and release for hold-to-charge),
//             interactable. Its node needs an image or a text: the area that takes pointers.
//   children  nodes, drawn over their parent in order
// A node shows an image or a text, not both: a label on a picture is a child. Any other field
// is an error, so that a misspelt one cannot pass silently.
//
// Errors name the file and the field path, "screens/MainMenu.json: children[0].size[1]: ...".
// A bad file, or a handler name the controller does not offer, builds nothing and logs why.

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class DataReader;
}

class ScreenLayout {
public:
    // The operations a screen's buttons may call, by the names its file uses. Adding a name
    // again replaces it.
    class Handlers {
    public:
        // A method of a scene object, held by handle: a button that outlives the object, or
        // is built after it is gone, does nothing rather than call into a dead object.
        template <class T>
        Handlers& Add(std::string name, T* owner, void (T::*method)()) {
            static_assert(std::is_base_of_v<engine::Object, T>, "bind other calls as functions");
            binds_[std::move(name)] = [owner = engine::Ref<T>(owner), method](engine::Event<>& e) {
                if (T* live = owner.Get()) {
                    e.Add(live, method);
                }
            };
            return *this;
        }
        // Anything else; what it captures must outlive the screen.
        Handlers& Add(std::string name, std::function<void()> call);
        bool Has(std::string_view name) const { return binds_.find(name) != binds_.end(); }

    private:
        friend class ScreenLayout;
        std::map<std::string, std::function<void(engine::Event<>&)>, std::less<>> binds_;
    };

    // --- reading: the whole file is read and checked before anything is built
    // engine::Paths::Content("screens/<screen>.json").
    static ScreenLayout Load(std::string_view screen);
    // Loads every layout file of the screens folder on a worker, so the Loads that follow find
    // them read (the start-up runs it while the window opens).
    static std::future<void> ReadAllAhead();
    // source names the text in errors ("" for none).
    static ScreenLayout Parse(std::string_view text, std::string source = {});
    bool ok() const { return error_.empty(); }
    // "source: field.path: what" for the first fault; empty while ok().
    const std::string& error() const { return error_; }

    // --- building
    // The screen's root object, a Canvas, with every button bound. Absent, with nothing built,
    // the reason in error() and one error line in the log, when the file was bad or a button
    // names a handler that handlers lacks. A good layout builds any number of times.
    engine::Ref<engine::GameObject> Build(const Handlers& handlers);

    // --- finding built nodes: by path below the screen's root ("Panel/PlayBtn"), hidden ones
    // too; absent when there is none, or once the screen is gone.
    static engine::Ref<engine::GameObject> Find(const engine::Ref<engine::GameObject>& screen,
                                                std::string_view path);
    template <class T>
    static engine::Ref<T> Find(const engine::Ref<engine::GameObject>& screen,
                               std::string_view path) {
        static_assert(std::is_base_of_v<engine::Component, T>, "find objects or components");
        const engine::GameObject* node = Find(screen, path).Get();
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }

private:
    struct Node;
    class Tree;  // reads, checks and builds the node tree (ScreenLayout.cpp)

    static ScreenLayout Read(const engine::DataReader& doc, std::string source);
    void Fail(std::string_view what);

    std::string source_;
    std::string error_ = "no layout: made without Load or Parse";
    int sortOrder_ = 0;
    std::shared_ptr<const Node> root_;  // null when reading failed
};
