/*
 * Turns a screen's JSON file into UI objects in two stages. Load and Parse hand the document to
 * Read, which checks it and fills a Node tree without touching the scene; Build then compares the
 * tree's handler names with those the controller offers and creates the objects. A bad document
 * still yields a layout, one that carries its error and is refused by Build. Load keeps parsed
 * layouts in a cache behind a mutex, and ReadAllAhead fills that cache from another thread.
 */
#include "game/presentation/ScreenLayout.h"

#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/DataReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/UiBuild.h"

using engine::Anchor;
using engine::DataReader;
using engine::GameObject;
using engine::Need;
using engine::Str;
using engine::Text;
using engine::Vec2;

namespace {

// Sizes and offsets may reach twice the reference canvas: room for overhangs and slides, not
// for a typo's extra digit.
constexpr float kMaxExtent = 2 * engine::Canvas::kReferenceWidth;
// Far deeper than any screen; it keeps a runaway file from running the builder off its stack.
constexpr int kMaxDepth = 32;

struct Place {
    std::string_view word;
    Vec2 point;
    Text::Alignment alignment;
};
// One set of words places both nodes (anchor) and text in its rect (align).
constexpr Place kPlaces[] = {
    {"top-left", Anchor::TopLeft, Text::Alignment::UpperLeft},
    {"top", Anchor::Top, Text::Alignment::UpperCenter},
    {"top-right", Anchor::TopRight, Text::Alignment::UpperRight},
    {"left", Anchor::Left, Text::Alignment::MiddleLeft},
    {"center", Anchor::Center, Text::Alignment::MiddleCenter},
    {"right", Anchor::Right, Text::Alignment::MiddleRight},
    {"bottom-left", Anchor::BottomLeft, Text::Alignment::LowerLeft},
    {"bottom", Anchor::Bottom, Text::Alignment::LowerCenter},
    {"bottom-right", Anchor::BottomRight, Text::Alignment::LowerRight},
};

// A struct with a single member, so that Words and Lookup, which read row.word, serve this table
// like the others.
struct Word {
    std::string_view word;
};
// The patterns the interface painter draws (engine/window/UiPainter.h); anything else would be
// painted as a plain rect, which in a layout is a typo.
constexpr Word kPatterns[] = {
    {"plain"},   {"panel"},    {"pill"},    {"banner"},     {"circle"},   {"ring"},
    {"icon"},    {"portrait"}, {"avatar"},  {"horizontal"}, {"vertical"}, {"disc"},
    {"cross"},   {"diamond"},  {"stripes"}, {"hoops"},      {"checks"},   {"sash"},
    {"stadium"}, {"canton"},   {"shield"},  {"focus"},      {"glyph"},
};

struct Effect {
    std::string_view word;
    Text::Effect effect;
};
constexpr Effect kEffects[] = {
    {"none", Text::Effect::None},
    {"outline", Text::Effect::Outline},
    {"shadow", Text::Effect::Shadow},
};

// A button's events, in the file's words; a Press keeps its handlers in this order.
struct ButtonEvent {
    std::string_view word;
    // A pointer to member lets Build reach the event of a given button by the row's index, with no
    // branch for each event.
    engine::Event<> engine::Button::*event;
};
constexpr ButtonEvent kButtonEvents[] = {
    {"onClick", &engine::Button::onClick},
    {"onPress", &engine::Button::onPress},
    {"onRelease", &engine::Button::onRelease},
};

// Joins a table's words for an error message; kEffects gives "none, outline, shadow".
template <class Row, std::size_t N>
std::string Words(const Row (&rows)[N]) {
    std::string out;
    for (const Row& row : rows) {
        out += out.empty() ? "" : ", ";
        out += row.word;
    }
    return out;
}

template <class Row, std::size_t N>
const Row* Lookup(const Row (&rows)[N], std::string_view word) {
    // The match is exact, so a word in another case is not found.
    for (const Row& row : rows) {
        if (row.word == word) {
            return &row;
        }
    }
    return nullptr;
}

// The row whose word stands at key; null when the field is absent or, the reader failing with
// the words there are, another word.
template <class Row, std::size_t N>
const Row* Choose(const DataReader& r, std::string_view key, const Row (&rows)[N]) {
    std::string word;
    // Null leaves the caller's default standing, both for an absent field and for a failed one; in
    // the second case the document is refused anyway.
    if (!r.Has(key) || !r.Text(key, word)) {
        return nullptr;
    }
    if (const Row* row = Lookup(rows, word)) {
        return row;
    }
    r.Fail(key, Str("expected one of ", Words(rows), "; found \"", word, '"'));
    return nullptr;
}

}  // namespace

// What a file describes, checked and ready to build; it holds no scene object.
struct ScreenLayout::Node {
    struct Handler {
        std::string name;   // empty: none
        std::string field;  // its field path, for the error when the controller lacks it
    };
    struct Picture {
        std::string pattern;
        std::vector<engine::Colour> colours;
        std::string glyph;
        bool raycast = true;
    };
    struct Label {
        std::string text;
        float size = 48;
        Text::Alignment alignment = Text::Alignment::MiddleCenter;
        bool bold = true;
        engine::Colour colour{1, 1, 1, 1};
        Text::Effect effect = Text::Effect::Shadow;
    };
    struct Press {
        // Indexed like kButtonEvents: ReadButton fills the slots by row and Build binds them by
        // row, so the table's order is the only link between a name and its event.
        Handler on[std::size(kButtonEvents)];
        bool interactable = true;
    };
    struct Entry {
        int limit = 0;
        engine::InputField::ContentType content = engine::InputField::ContentType::Standard;
        std::string placeholder;
        float size = 44;
    };

    std::string name;
    bool active = true;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    std::optional<Picture> image;
    std::optional<Label> text;
    std::optional<Press> button;
    std::optional<Entry> input;
    // Children are held by value, so a node owns its whole subtree. A vector of the type still
    // being defined is allowed here since C++17.
    std::vector<Node> children;
};

class ScreenLayout::Tree {
public:
    // Each reader reads on past a failure (the DataReader then does nothing); what it
    // collected is dropped unless the whole document is good.
    static void ReadChildren(const DataReader& parent, const std::string& path, int depth,
                             Node& out);
    static void ReadNode(const DataReader& n, const std::string& path, Node& out);
    static void ReadRect(const DataReader& n, Node& out);
    static void Fit(const DataReader& n, Vec2 anchorMin, Vec2 anchorMax, Node& out);
    static void ReadImage(const DataReader& n, Node& out);
    static void ReadText(const DataReader& n, Node& out);
    static void ReadButton(const DataReader& n, const std::string& path, Node& out);
    static void ReadInput(const DataReader& n, Node& out);

    // The first button handler that handlers lacks, or null.
    static const Node::Handler* Unbound(const Node& node, const Handlers& handlers);
    static void Build(const Node& node, GameObject& parent, const Handlers& handlers);
    static void Bind(const Node::Handler& handler, engine::Event<>& event,
                     const Handlers& handlers);
};

// --- reading

void ScreenLayout::Tree::ReadChildren(const DataReader& parent, const std::string& path, int depth,
                                      Node& out) {
    // Depth starts at 1 for the document's own children. A node on level 32 comes here with depth
    // 33 and passes as long as it has no children field; with one, reading stops.
    if (depth > kMaxDepth && parent.Has("children")) {
        parent.Fail("children", Str("expected at most ", kMaxDepth, " levels of nodes"));
        return;
    }
    const DataReader list = parent.List("children");
    // Paths grow as "children[0].children[2]", the form in which a missing handler is later
    // reported.
    const std::string listPath = path.empty() ? "children" : path + ".children";
    for (std::size_t i = 0; i < list.size() && list.ok(); ++i) {
        const DataReader item = list.Item(i);
        const std::string itemPath = Str(listPath, '[', i, ']');
        Node child;
        ReadNode(item, itemPath, child);
        if (child.name.find('/') != std::string::npos) {
            item.Fail("name", "expected a name without '/', which separates the steps of a path");
        }
        // Only siblings are compared. The same name under two parents is fine, since the paths
        // differ.
        for (const Node& sibling : out.children) {
            if (sibling.name == child.name) {
                item.Fail("name", Str('"', child.name,
                                      "\" is taken by an earlier sibling; a path finds one node"));
            }
        }
        // The child is completed as a local and moved in afterwards, so the recursion never holds
        // a reference into a vector that is still growing.
        ReadChildren(item, itemPath, depth + 1, child);
        out.children.push_back(std::move(child));
    }
}

void ScreenLayout::Tree::ReadNode(const DataReader& n, const std::string& path, Node& out) {
    // A new node field needs a place in this list as well as a reader below.
    n.Only({"name", "anchor", "anchorMin", "anchorMax", "pivot", "size", "position", "insets",
            "active", "image", "text", "button", "input", "children"});
    n.Text("name", out.name, Need::Required);
    n.Bool("active", out.active);
    ReadRect(n, out);
    ReadImage(n, out);
    ReadText(n, out);
    if (out.image && out.text) {
        n.Fail("text", "a node shows an image or a text, not both; put the label in a child");
    }
    // These two come last because they test what was read before: a button needs an image or a
    // text, and an input needs an image and neither a text nor a button.
    ReadButton(n, path, out);
    ReadInput(n, out);
}

// A rect comes in three forms: anchorMin with anchorMax, one named anchor point, or "stretch",
// which fills the parent less its insets. Fields that belong to another form are refused instead
// of ignored, so a layout cannot carry a value without effect.
void ScreenLayout::Tree::ReadRect(const DataReader& n, Node& out) {
    if (n.Has("anchorMin") || n.Has("anchorMax")) {
        float lo[2] = {}, hi[2] = {};
        if (n.Has("anchor")) {
            n.Fail("anchor", "give anchor, or anchorMin and anchorMax, not both");
        } else if (n.Has("insets")) {
            n.Fail("insets", "only with anchor \"stretch\"; with anchorMin and anchorMax use size");
        } else if (n.Floats("anchorMin", lo, 0, 1, Need::Required) &&
                   n.Floats("anchorMax", hi, 0, 1, Need::Required)) {
            // Equal values are allowed and make that axis fixed, as Fit explains.
            if (hi[0] < lo[0] || hi[1] < lo[1]) {
                n.Fail("anchorMax", "expected no less than anchorMin on either axis");
            }
            Fit(n, {lo[0], lo[1]}, {hi[0], hi[1]}, out);
        }
        return;
    }
    // Stands when the file names no anchor: a node without any rect fields fills its parent.
    std::string anchor = "stretch";
    if (!n.Text("anchor", anchor)) {
        return;
    }
    if (anchor != "stretch") {
        if (n.Has("insets")) {
            n.Fail("insets", "only with anchor \"stretch\"");
        } else if (const Place* place = Lookup(kPlaces, anchor)) {
            // Both anchors on one point fix both axes, so Fit will demand a size.
            Fit(n, place->point, place->point, out);
        } else {
            n.Fail("anchor",
                   Str("expected stretch or one of ", Words(kPlaces), "; found \"", anchor, '"'));
        }
        return;
    }
    for (const char* key : {"size", "position", "pivot"}) {
        if (n.Has(key)) {
            n.Fail(key, "not with anchor \"stretch\", which fills the parent; use insets");
            return;
        }
    }
    float in[4] = {};  // left, top, right, bottom
    if (n.Floats("insets", in, -kMaxExtent, kMaxExtent)) {
        out.anchorMin = {0, 0};
        out.anchorMax = {1, 1};
        out.pivot = Anchor::Center;
        // Insets 10, 20, 30, 40 give sizeDelta (-40, -60) and position (-10, -10). In a parent
        // 1920 wide the node is 1880 wide with its centre at 950, so it runs from 10 to 1890 and
        // leaves 30 at the right.
        out.sizeDelta = {-(in[0] + in[2]), -(in[1] + in[3])};
        out.anchoredPosition = {(in[0] - in[2]) * 0.5f, (in[1] - in[3]) * 0.5f};
    }
}

// An axis is fixed when its two anchors agree. There size is the node's own extent; on a stretched
// axis it is added to the span between the anchors. With anchorMin [0, 1] and anchorMax [1, 1], a
// size of [-80, 120] makes a node 80 narrower than its parent and 120 high, its pivot at (0.5, 1)
// unless given.
void ScreenLayout::Tree::Fit(const DataReader& n, Vec2 anchorMin, Vec2 anchorMax, Node& out) {
    const bool fixedX = anchorMin.x == anchorMax.x;
    const bool fixedY = anchorMin.y == anchorMax.y;
    float size[2] = {}, position[2] = {};
    // The pivot sits on the anchor along a fixed axis, so a position moves the node in from
    // the edge it hangs on; along a stretched axis the middle is the natural centre.
    float pivot[2] = {fixedX ? anchorMin.x : 0.5f, fixedY ? anchorMin.y : 0.5f};
    // Size is one pair for both axes, so a single fixed axis already makes it required.
    const Need sizeNeed = fixedX || fixedY ? Need::Required : Need::Optional;
    if (!n.Floats("size", size, -kMaxExtent, kMaxExtent, sizeNeed) ||
        !n.Floats("position", position, -kMaxExtent, kMaxExtent) ||
        !n.Floats("pivot", pivot, 0, 1)) {
        return;
    }
    // A negative size makes sense only on a stretched axis, where it leaves a margin.
    if ((fixedX && size[0] < 0) || (fixedY && size[1] < 0)) {
        n.Fail("size", "expected a fixed width and height of 0 or more");
        return;
    }
    out.anchorMin = anchorMin;
    out.anchorMax = anchorMax;
    out.pivot = {pivot[0], pivot[1]};
    out.sizeDelta = {size[0], size[1]};
    out.anchoredPosition = {position[0], position[1]};
}

void ScreenLayout::Tree::ReadImage(const DataReader& n, Node& out) {
    if (!n.Has("image")) {
        return;
    }
    const DataReader r = n.Object("image");
    r.Only({"pattern", "colours", "glyph", "raycast"});
    Node::Picture picture;
    // The word is looked up only after it was read, so a missing pattern is not also reported as
    // an unknown one.
    if (r.Text("pattern", picture.pattern, Need::Required) &&
        Lookup(kPatterns, picture.pattern) == nullptr) {
        r.Fail("pattern",
               Str("expected one of ", Words(kPatterns), "; found \"", picture.pattern, '"'));
    }
    r.Colours("colours", picture.colours, 1, Need::Required);
    r.Text("glyph", picture.glyph);
    r.Bool("raycast", picture.raycast);
    // Stored even when one of its fields failed, because the later checks ask whether the node has
    // an image at all.
    out.image = std::move(picture);
}

void ScreenLayout::Tree::ReadText(const DataReader& n, Node& out) {
    if (!n.Has("text")) {
        return;
    }
    const DataReader r = n.Object("text");
    r.Only({"text", "size", "align", "bold", "colour", "effect"});
    // Fields the file leaves out keep the values set here: size 48, centred, bold, white, with a
    // shadow.
    Node::Label label;
    r.Text("text", label.text);
    r.Float("size", label.size, 8, 400);
    r.Bool("bold", label.bold);
    r.Colour("colour", label.colour);
    if (const Place* place = Choose(r, "align", kPlaces)) {
        label.alignment = place->alignment;
    }
    if (const Effect* effect = Choose(r, "effect", kEffects)) {
        label.effect = effect->effect;
    }
    out.text = std::move(label);
}

// A text entry over its node's picture: the typed text and the placeholder are made as its
// children ("Text", "Placeholder").
void ScreenLayout::Tree::ReadInput(const DataReader& n, Node& out) {
    if (!n.Has("input")) {
        return;
    }
    // The rows have a word member like the tables above, so Choose takes this local table too.
    static constexpr struct {
        std::string_view word;
        engine::InputField::ContentType type;
    } kContents[] = {{"standard", engine::InputField::ContentType::Standard},
                     {"alphanumeric", engine::InputField::ContentType::Alphanumeric},
                     {"name", engine::InputField::ContentType::Name}};
    const DataReader r = n.Object("input");
    r.Only({"limit", "content", "placeholder", "size"});
    Node::Entry entry;
    r.Int("limit", entry.limit, 0, 256);
    if (const auto* content = Choose(r, "content", kContents)) {
        entry.content = content->type;
    }
    r.Text("placeholder", entry.placeholder);
    r.Float("size", entry.size, 8, 400);
    if (!out.image || out.text || out.button) {
        r.Fail("expected an image on its node (the area to tap) and no text or button there");
    }
    out.input = std::move(entry);
}

void ScreenLayout::Tree::ReadButton(const DataReader& n, const std::string& path, Node& out) {
    if (!n.Has("button")) {
        return;
    }
    const DataReader r = n.Object("button");
    r.Only({"onClick", "onPress", "onRelease", "interactable"});
    Node::Press press;
    for (std::size_t i = 0; i < std::size(kButtonEvents); ++i) {
        r.Text(kButtonEvents[i].word, press.on[i].name);
        // Kept for Build, for the controller's handlers are not known yet. The path reads like
        // "children[2].button.onClick".
        press.on[i].field = Str(path, ".button.", kButtonEvents[i].word);
    }
    r.Bool("interactable", press.interactable);
    if (!out.image && !out.text) {
        r.Fail("expected an image or a text on its node, the area that takes the pointers");
    }
    out.button = std::move(press);
}

// --- building

const ScreenLayout::Node::Handler* ScreenLayout::Tree::Unbound(const Node& node,
                                                               const Handlers& handlers) {
    // The node's own events come before its children, so the handler reported is the first missing
    // one on a walk down the tree, not a list of them all.
    if (node.button) {
        for (const Node::Handler& h : node.button->on) {
            if (!h.name.empty() && !handlers.Has(h.name)) {
                return &h;
            }
        }
    }
    for (const Node& child : node.children) {
        if (const Node::Handler* h = Unbound(child, handlers)) {
            return h;
        }
    }
    return nullptr;
}

void ScreenLayout::Tree::Bind(const Node::Handler& handler, engine::Event<>& event,
                              const Handlers& handlers) {
    if (!handler.name.empty()) {
        // The result of find is used unchecked: Build has run Unbound over the whole tree first,
        // so a name in the file is sure to be in the map. Calling Bind without that check would
        // break this.
        handlers.binds_.find(handler.name)->second(event);
    }
}

// Makes one node under parent, then its children in file order. The tree is only read, so the same
// layout can be built many times.
void ScreenLayout::Tree::Build(const Node& node, GameObject& parent, const Handlers& handlers) {
    GameObject& o = ui_build::Node(node.name.c_str(), parent);
    engine::RectTransform& rect = engine::RectTransform::Of(o);
    rect.anchorMin = node.anchorMin;
    rect.anchorMax = node.anchorMax;
    rect.pivot = node.pivot;
    rect.sizeDelta = node.sizeDelta;
    rect.anchoredPosition = node.anchoredPosition;
    if (const auto& p = node.image) {
        auto& image = o.AddComponent<engine::Image>();
        image.sprite =
            ui_build::Sprite(node.name.c_str(), p->pattern.c_str(), p->colours, p->glyph.c_str());
        image.raycastTarget = p->raycast;
    }
    if (const auto& l = node.text) {
        auto& text = o.AddComponent<Text>();
        text.text = l->text;
        text.fontSize = l->size;
        text.alignment = l->alignment;
        text.bold = l->bold;
        text.color = l->colour;
        text.effect = l->effect;
        // A text takes pointers only when it is itself the button; otherwise it lets them through
        // to what lies below it.
        text.raycastTarget = node.button.has_value();
    }
    if (const auto& e = node.input) {
        auto& field = o.AddComponent<engine::InputField>();
        field.characterLimit = e->limit;
        field.contentType = e->content;
        // Makes one of the field's two texts, stretched over the node. They share size and
        // alignment, so the typed text appears just where the placeholder stood.
        const auto label = [&](const char* name, const std::string& shown, engine::Colour colour) {
            GameObject& child = ui_build::Node(name, o);
            engine::RectTransform& r = engine::RectTransform::Of(child);
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.sizeDelta = {-48, 0};  // a margin inside the box
            auto& text = child.AddComponent<Text>();
            text.text = shown;
            text.fontSize = e->size;
            text.alignment = Text::Alignment::MiddleLeft;
            text.color = colour;
            // A tap must reach the node's image, which is the field's area, and not stop at the
            // words over it.
            text.raycastTarget = false;
            return engine::Ref<Text>(text);
        };
        field.textComponent = label("Text", "", {1, 1, 1, 1});
        field.placeholder = label("Placeholder", e->placeholder, {1, 1, 1, 0.45f});
    }
    if (const auto& b = node.button) {
        auto& button = o.AddComponent<engine::Button>();
        button.SetInteractable(b->interactable);
        for (std::size_t i = 0; i < std::size(kButtonEvents); ++i) {
            // The member access binds first: the row gives the pointer to member, which is then
            // applied to this button.
            Bind(b->on[i], button.*kButtonEvents[i].event, handlers);
        }
    }
    for (const Node& child : node.children) {
        Build(child, o, handlers);
    }
    // Hidden last: every node is made, and woken, active, so that its Awake has run by the time
    // the controller first shows it.
    if (!node.active) {
        o.SetActive(false);
    }
}

// --- the layout

ScreenLayout::Handlers& ScreenLayout::Handlers::Add(std::string name, std::function<void()> call) {
    // The stored function adds call to whatever event it is given, so one name can serve several
    // buttons. Adding a name twice replaces the first call.
    binds_[std::move(name)] = [call = std::move(call)](engine::Event<>& e) { e.Add(call); };
    return *this;
}

namespace {

// What a file was when it was read: a file changed on disk since is read again.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    // Size and time must both match, so an edit that keeps the length is still noticed by its
    // time.
    bool operator==(const FileStamp&) const = default;
};

// The error_code overloads report a missing or locked file without throwing. An empty result makes
// Load read the file without using the cache.
std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return std::nullopt;
    }
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec) {
        return std::nullopt;
    }
    return FileStamp{size, written};
}

}  // namespace

ScreenLayout ScreenLayout::Load(std::string_view screen) {
    const auto file = engine::Paths::Content(Str("screens/", screen, ".json"));
    // A screen is built again each time it is shown; parsing its file was most of that.
    struct Kept {
        FileStamp stamp;
        // Copies are cheap: they share the Node tree through a shared pointer, and Build never
        // changes it.
        ScreenLayout layout;
    };
    static std::mutex mutex;
    static std::map<std::string, Kept, std::less<>> kept;
    const std::optional<FileStamp> stamp = StampOf(file);
    std::string key = file.string();
    if (stamp) {
        // The lock covers the lookup but not the parsing, so a slow file does not hold up other
        // threads. Two threads may then parse the same file, and the later result replaces an
        // equal one.
        std::lock_guard lock(mutex);
        if (const auto it = kept.find(key); it != kept.end() && it->second.stamp == *stamp) {
            // The returned copy is made before the guard lets go, so another thread cannot replace
            // the entry halfway through.
            return it->second.layout;
        }
    }
    ScreenLayout layout = Read(DataReader::Load(file), key);
    // The stamp was taken before reading. If the file changed meanwhile, the text read may not
    // belong to that stamp, so this result is used once and not kept. A layout with errors is kept
    // like a good one, until its file changes.
    if (stamp && StampOf(file) == stamp) {
        std::lock_guard lock(mutex);
        kept.insert_or_assign(std::move(key), Kept{*stamp, layout});
    }
    return layout;
}

std::future<void> ScreenLayout::ReadAllAhead() {
    // The future comes from std::async, so its destructor waits for the work to end. A caller that
    // drops it at once gains nothing: the reading then holds up the calling thread.
    return std::async(std::launch::async, [folder = engine::Paths::Content("screens")] {
        std::error_code ec;
        // A missing folder sets ec and ends the loop without an exception, and no layout is read
        // ahead.
        for (auto it = std::filesystem::directory_iterator(folder, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (it->path().extension() == ".json" && it->is_regular_file(ec)) {
                // Called for the cache entry alone; the returned layout is dropped. The stem of
                // "SaveNotice.json" is the very name a screen passes to Load, so both arrive at
                // the same key.
                Load(it->path().stem().string());
            }
        }
    });
}

ScreenLayout ScreenLayout::Parse(std::string_view text, std::string source) {
    // The source goes to the reader for its messages and to the layout for those of Fail.
    return Read(DataReader::Parse(text, source), source);
}

ScreenLayout ScreenLayout::Read(const DataReader& doc, std::string source) {
    ScreenLayout layout;
    layout.source_ = std::move(source);
    // Filled as a local and handed over only when the document is good, so a layout that has a
    // root_ has a complete one.
    auto root = std::make_shared<Node>();
    doc.Only({"name", "sortOrder", "children"});
    doc.Text("name", root->name, Need::Required);
    doc.Int("sortOrder", layout.sortOrder_, -1000, 1000);
    Tree::ReadChildren(doc, "", 1, *root);
    layout.error_ = doc.error();  // it names the source already
    if (doc.ok()) {
        layout.root_ = std::move(root);
    }
    return layout;
}

void ScreenLayout::Fail(std::string_view what) {
    error_ = source_.empty() ? std::string(what) : Str(source_, ": ", what);
}

engine::Ref<GameObject> ScreenLayout::Build(const Handlers& handlers) {
    if (root_ != nullptr) {
        // Clears what an earlier Build may have left, so a layout refused for a missing handler
        // can be built later with a fuller set. A layout that failed to read has no root_ and
        // keeps its error.
        error_.clear();
        // The whole tree is checked before the first object is made, so a missing handler never
        // leaves half a screen in the scene.
        if (const Node::Handler* h = Tree::Unbound(*root_, handlers)) {
            std::string offered;
            for (const auto& [name, bind] : handlers.binds_) {
                offered += Str(offered.empty() ? "" : ", ", name);
            }
            Fail(Str(h->field, ": no handler \"", h->name, "\"; the controller offers ",
                     offered.empty() ? "none" : offered));
        }
    }
    if (!ok()) {
        engine::Log::Error(Str("screen not built: ", error_));
        return {};
    }
    GameObject& root = engine::CreateObject(root_->name);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = sortOrder_;
    // Screens are laid out on the 1920 x 1080 reference: fitted whole into a window of any
    // shape, a wide one gives room at the sides and a tall one above and below, and nothing
    // anchored to an edge runs into what is anchored to the opposite one.
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    engine::RectTransform::Of(root).FillParent();
    // The document's root gives the canvas object its name only; the nodes to build begin with its
    // children.
    for (const Node& child : root_->children) {
        Tree::Build(child, root, handlers);
    }
    return root;
}

engine::Ref<GameObject> ScreenLayout::Find(const engine::Ref<GameObject>& screen,
                                           std::string_view path) {
    // An empty or expired handle and an unknown path both give an empty result, so a caller may
    // look up parts of a screen that was not built. The path starts below the root, as in
    // "Sheet/Key_0".
    const GameObject* root = screen.Get();
    const engine::Transform* node = root != nullptr ? root->transform().Find(path) : nullptr;
    return node != nullptr ? &node->gameObject() : nullptr;
}
