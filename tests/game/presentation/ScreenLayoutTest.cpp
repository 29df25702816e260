// The screen builder, headless: a layout file becomes an interface tree whose buttons call the
// controller's handlers through the same pointer routing a finger uses; nodes are found by
// path; a bad file builds nothing and names the file and the field.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/presentation/ScreenLayout.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Ref;

constexpr float kFrame = 1.0f / 60.0f;

// A menu in small: a panel with a play button (its label a child), a hold button whose face is
// its text, a hidden pop-up with its own button, and a bar along the top.
constexpr const char* kMenu = R"({
  "name": "Menu", "sortOrder": 5,
  "children": [
    { "name": "Bar", "anchorMin": [0, 0], "anchorMax": [1, 0], "size": [0, 120],
      "image": { "pattern": "horizontal", "colours": ["#101830", "#203060"], "raycast": false } },
    { "name": "Panel", "anchor": "center", "size": [900, 600], "position": [0, 40],
      "image": { "pattern": "panel", "colours": ["#0d1429d0", "#ffffff26"] },
      "children": [
        { "name": "PlayBtn", "anchor": "bottom", "size": [360, 110], "position": [0, -40],
          "image": { "pattern": "pill", "colours": ["#ffbf1a"], "glyph": "ball" },
          "button": { "onClick": "OnClick_PlayBtn" },
          "children": [ { "name": "Label", "insets": [0, 10, 0, 10],
                          "text": { "text": "PLAY", "size": 56 } } ] },
        { "name": "HoldBtn", "anchor": "top-left", "size": [200, 80], "position": [30, 30],
          "text": { "text": "HOLD", "size": 40, "align": "left", "bold": false,
                    "colour": "#ffcc00", "effect": "outline" },
          "button": { "onPress": "Hold_Down", "onRelease": "Hold_Up" } } ] },
    { "name": "Popup", "anchor": "center", "size": [640, 400], "active": false,
      "image": { "pattern": "banner", "colours": ["#ffcc1a", "#991a00"] },
      "children": [
        { "name": "CloseBtn", "anchor": "top-right", "size": [90, 90], "pivot": [0.5, 0.5],
          "image": { "pattern": "circle", "colours": ["#222222"], "glyph": "x" },
          "button": { "onClick": "OnClick_Close" } } ] } ]
})";

// A screen's controller, as a scene component: its handlers go with it.
class MenuController final : public engine::Component {
public:
    int* plays = nullptr;
    void OnClick_PlayBtn() { ++*plays; }
};

class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = &engine.AddSystem<engine::UISystem>();
        ui->SetScreenSize(1280, 720);  // the reference canvas, two thirds the size
    }

    engine::Engine engine;
    engine::UISystem* ui = nullptr;
};

TEST_F(ScreenLayoutTest, ButtonsCallTheirHandlersByNameThroughTheUISystem) {
    int plays = 0, downs = 0, ups = 0, closes = 0;
    auto& controller = engine.CreateObject("MenuScreen").AddComponent<MenuController>();
    controller.plays = &plays;
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_PlayBtn", &controller, &MenuController::OnClick_PlayBtn)
        .Add("Hold_Down", [&] { ++downs; })
        .Add("Hold_Up", [&] { ++ups; })
        .Add("OnClick_Close", [&] { ++closes; })
        .Add("OnClick_Unused", [] {});  // a controller may serve more than one layout
    ScreenLayout layout = ScreenLayout::Parse(kMenu, "screens/Menu.json");
    ASSERT_TRUE(layout.ok()) << layout.error();
    const Ref<GameObject> screen = layout.Build(handlers);
    ASSERT_TRUE(screen) << layout.error();
    engine.Step(kFrame);

    // The label over the play button is part of the button, not a lid on it.
    Button* play = ScreenLayout::Find<Button>(screen, "Panel/PlayBtn").Get();
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(ui->Tap(*play));
    EXPECT_EQ(plays, 1);

    // A text alone is the face of its button; press and release come apart (hold-to-charge).
    Button* hold = ScreenLayout::Find<Button>(screen, "Panel/HoldBtn").Get();
    ASSERT_NE(hold, nullptr);
    EXPECT_TRUE(ui->Press(*hold));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(ui->Release(*hold));
    EXPECT_EQ(ups, 1);

    // Built hidden: out of reach until the controller shows it.
    const Ref<GameObject> popup = ScreenLayout::Find(screen, "Popup");
    Button* close = ScreenLayout::Find<Button>(screen, "Popup/CloseBtn").Get();
    ASSERT_TRUE(popup && close);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(ui->Tap(*close));
    popup->SetActive(true);
    EXPECT_TRUE(ui->Tap(*close));
    EXPECT_EQ(closes, 1);

    // Once the controller is gone its button does nothing, and nothing breaks.
    engine.Destroy(controller.gameObject());
    engine.Step(kFrame);
    EXPECT_TRUE(ui->Tap(*play));
    EXPECT_EQ(plays, 1);

    // The same layout builds again (screens come and go, rebuilt from one read), and a
    // handler whose owner is gone is left unbound.
    engine.Destroy(*screen);
    const Ref<GameObject> again = layout.Build(handlers);
    ASSERT_TRUE(again) << layout.error();
    engine.Step(kFrame);
    ASSERT_TRUE(ScreenLayout::Find<Button>(again, "Panel/PlayBtn"));
    EXPECT_TRUE(ui->Tap(*ScreenLayout::Find<Button>(again, "Panel/PlayBtn")));
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(ui->Press(*ScreenLayout::Find<Button>(again, "Panel/HoldBtn")));
    EXPECT_EQ(downs, 2);
}

TEST_F(ScreenLayoutTest, NodesAreLaidOutOnTheReferenceCanvasAndFoundByPath) {
    ScreenLayout layout = ScreenLayout::Parse(kMenu);
    ScreenLayout::Handlers handlers;
    for (const char* name : {"OnClick_PlayBtn", "Hold_Down", "Hold_Up", "OnClick_Close"}) {
        handlers.Add(name, [] {});
    }
    const Ref<GameObject> screen = layout.Build(handlers);
    ASSERT_TRUE(screen) << layout.error();
    engine.Step(kFrame);
    ASSERT_NE(screen->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(screen->GetComponent<engine::Canvas>()->sortOrder, 5);
    EXPECT_EQ(screen->name(), "Menu");

    const auto rect = [&](const char* path) {
        const Ref<engine::RectTransform> r =
            ScreenLayout::Find<engine::RectTransform>(screen, path);
        EXPECT_TRUE(r) << path;
        return r ? r->WorldRect() : engine::Rect{};
    };
    struct Case {
        const char* path;
        engine::Rect rect;  // canvas units, 1920 x 1080
    };
    const Case cases[] = {
        {"Bar", {0, 0, 1920, 120}},                    // stretched across, hung from the top
        {"Panel", {510, 280, 900, 600}},               // centred, moved down 40
        {"Panel/PlayBtn", {780, 730, 360, 110}},       // on the panel's bottom edge, 40 up
        {"Panel/PlayBtn/Label", {780, 740, 360, 90}},  // the default anchor fills, inset
        {"Panel/HoldBtn", {540, 310, 200, 80}},        // in from the panel's top-left corner
        {"Popup/CloseBtn", {1235, 295, 90, 90}},       // centred on the pop-up's corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect(c.path), c.rect) << c.path;
    }

    // The text's words reach the label; a text not named otherwise has the game's look.
    const Ref<engine::Text> hold = ScreenLayout::Find<engine::Text>(screen, "Panel/HoldBtn");
    const Ref<engine::Text> play = ScreenLayout::Find<engine::Text>(screen, "Panel/PlayBtn/Label");
    ASSERT_TRUE(hold && play);
    EXPECT_EQ(hold->text, "HOLD");
    EXPECT_EQ(hold->alignment, engine::Text::Alignment::MiddleLeft);
    EXPECT_FALSE(hold->bold);
    EXPECT_EQ(hold->effect, engine::Text::Effect::Outline);
    EXPECT_EQ(hold->color, (engine::Colour{1, 0.8f, 0, 1}));
    EXPECT_EQ(play->alignment, engine::Text::Alignment::MiddleCenter);
    EXPECT_TRUE(play->bold);
    EXPECT_EQ(play->effect, engine::Text::Effect::Shadow);
    EXPECT_FALSE(play->raycastTarget) << "a label takes no pointers";
    const Ref<engine::Image> bar = ScreenLayout::Find<engine::Image>(screen, "Bar");
    ASSERT_TRUE(bar && bar->sprite && bar->sprite->texture);
    EXPECT_EQ(bar->sprite->texture->pattern, "horizontal");
    EXPECT_EQ(bar->sprite->texture->colours.size(), 2u);
    EXPECT_FALSE(bar->raycastTarget);

    // Wrong paths, and any path once the screen is gone, read as absent.
    EXPECT_FALSE(ScreenLayout::Find(screen, "PlayBtn")) << "paths start below the root";
    EXPECT_FALSE(ScreenLayout::Find(screen, "Panel/Nope"));
    EXPECT_FALSE(ScreenLayout::Find<Button>(screen, "Bar"));
    const Ref<GameObject> panel = ScreenLayout::Find(screen, "Panel");
    engine.Destroy(*screen);
    engine.Step(kFrame);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(ScreenLayout::Find(screen, "Panel"));
}

// A node of a screen, wrapped in a whole document.
std::string Screen(const std::string& children) {
    return R"({"name": "Bad", "children": [)" + children + "]}";
}
// Nodes nested levels deep, and the path of the list below the deepest one that may have one.
std::string Deep(int levels) {
    std::string text = R"({"name": "N"})";
    for (int i = 0; i < levels; ++i) {
        text = R"({"name": "N", "children": [)" + text + "]}";
    }
    return text;
}
std::string DeepestList(int levels) {
    std::string path;
    for (int i = 0; i < levels; ++i) {
        path += "children[0].";
    }
    return path + "children";
}

TEST_F(ScreenLayoutTest, ABadLayoutBuildsNothingAndNamesTheFileAndTheField) {
    const std::string button = R"("image": {"pattern": "pill", "colours": ["#ffffff"]})";
    struct Case {
        std::string document;
        std::string error;  // after "screens/Bad.json: "
        bool whole = true;  // or how the error starts
    };
    const Case cases[] = {
        {R"({"children": []})", "name: missing"},
        {R"({"name": "Bad", "sortOrder": 5000})",
         "sortOrder: expected a whole number between -1000 and 1000, found 5000"},
        {R"({"name": "Bad", "children": {}})", "children: expected a list"},
        {Screen(R"({"anchor": "center", "size": [1, 1]})"), "children[0].name: missing"},
        {Screen(R"({"name": "A", "sise": [10, 10]})"), "children[0]: unknown field \"sise\""},
        {Screen(R"({"name": "A", "anchor": "center"})"), "children[0].size: missing"},
        {Screen(R"({"name": "A", "anchor": "center", "size": [5000, 80]})"),
         "children[0].size[0]: expected a number between -3840 and 3840, found 5000"},
        {Screen(R"({"name": "A", "anchor": "top", "size": [-10, 80]})"),
         "children[0].size: expected a fixed width and height of 0 or more"},
        {Screen(R"({"name": "A", "anchor": "middle", "size": [10, 10]})"),
         "children[0].anchor: expected stretch or one of top-left, top, top-right, left, "
         "center, right, bottom-left, bottom, bottom-right; found \"middle\""},
        {Screen(R"({"name": "A", "size": [10, 10]})"),
         "children[0].size: not with anchor \"stretch\", which fills the parent; use insets"},
        {Screen(R"({"name": "A", "anchor": "top", "size": [1, 1], "insets": [1, 1, 1, 1]})"),
         "children[0].insets: only with anchor \"stretch\""},
        {Screen(R"({"name": "A", "anchor": "top", "anchorMin": [0, 0], "anchorMax": [1, 0]})"),
         "children[0].anchor: give anchor, or anchorMin and anchorMax, not both"},
        {Screen(R"({"name": "A", "anchorMin": [1, 0], "anchorMax": [0, 1]})"),
         "children[0].anchorMax: expected no less than anchorMin on either axis"},
        {Screen(R"({"name": "A", "anchorMin": [0, 0], "anchorMax": [1.5, 1]})"),
         "children[0].anchorMax[0]: expected a number between 0 and 1, found 1.5"},
        {Screen(R"({"name": "A", "pivot": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1],
                    "children": [{"name": "B", "image": {"pattern": "pannel",
                                                          "colours": ["#ffffff"]}}]})"),
         "children[0].children[0].image.pattern: expected one of plain, panel, pill, banner, "
         "circle, ring, icon, portrait, avatar, horizontal, vertical, disc, cross, diamond, "
         "stripes, hoops, checks, sash, stadium, canton, shield, focus, glyph; found \"pannel\""},
        {Screen(R"({"name": "A", "image": {"pattern": "panel"}})"),
         "children[0].image.colours: missing"},
        {Screen(R"({"name": "A", "image": {"pattern": "panel", "colours": ["white"]}})"),
         "children[0].image.colours[0]: expected a colour \"#rrggbb\""},
        {Screen(R"({"name": "A", "text": {"text": "GO", "size": 2}})"),
         "children[0].text.size: expected a number between 8 and 400, found 2"},
        {Screen(R"({"name": "A", "text": {"align": "middle"}})"),
         "children[0].text.align: expected one of top-left, top, top-right, left, center, "
         "right, bottom-left, bottom, bottom-right; found \"middle\""},
        {Screen(R"({"name": "A", "text": {"effect": "glow"}})"),
         "children[0].text.effect: expected one of none, outline, shadow; found \"glow\""},
        {Screen(R"({"name": "A", "text": {"bold": true, "colour": "#fff", "font": "x"}})"),
         "children[0].text: unknown field \"font\""},
        {Screen(R"({"name": "A", "text": {"text": "GO"}, )" + button + "}"),
         "children[0].text: a node shows an image or a text, not both; put the label in a "
         "child"},
        {Screen(R"({"name": "A", "button": {"onClick": "OnClick_PlayBtn"}})"),
         "children[0].button: expected an image or a text on its node, the area that takes "
         "the pointers"},
        {Screen(R"({"name": "A", )" + button + R"(, "button": {"onClik": "OnClick_PlayBtn"}})"),
         "children[0].button: unknown field \"onClik\""},
        {Screen(R"({"name": "A"}, {"name": "B"}, {"name": "A"})"),
         "children[2].name: \"A\" is taken by an earlier sibling; a path finds one node"},
        {Screen(R"({"name": "A/B"})"),
         "children[0].name: expected a name without '/', which separates the steps of a path"},
        {Screen(R"({"name": "A", "active": "no"})"), "children[0].active: expected true or false"},
        {Screen(Deep(40)), DeepestList(32) + ": expected at most 32 levels of nodes"},
        {R"({"name": "Bad", "children": [)", "not valid JSON: line 1", false},
        // Read well, refused at Build: the controller offers no such handler.
        {Screen(R"({"name": "P", "children": [{"name": "Btn", )" + button +
                R"(, "button": {"onClick": "OnClick_PlayBtn", "onRelease": "OnRelease_Ply"}}]})"),
         "children[0].children[0].button.onRelease: no handler \"OnRelease_Ply\"; the "
         "controller offers OnClick_PlayBtn, OnClick_Quit"},
    };
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_PlayBtn", [] {}).Add("OnClick_Quit", [] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const std::size_t objects = engine.ObjectCount();
        engine::LogCapture log;
        ScreenLayout layout = ScreenLayout::Parse(c.document, "screens/Bad.json");
        EXPECT_FALSE(layout.Build(handlers));
        EXPECT_FALSE(layout.ok());
        EXPECT_EQ(engine.ObjectCount(), objects) << "nothing is built of a bad screen";
        EXPECT_EQ(log.Count("screen not built: " + layout.error()), 1);
        const std::string expected = "screens/Bad.json: " + c.error;
        if (c.whole) {
            EXPECT_EQ(layout.error(), expected);
        } else {
            EXPECT_EQ(layout.error().rfind(expected, 0), 0u) << layout.error();
        }
    }
}

TEST_F(ScreenLayoutTest, ScreensAreReadFromTheContentFolder) {
    testing_support::TempDir dir;
    const std::filesystem::path before = engine::Paths::ContentDir();
    engine::Paths::SetContentDir(dir.path());
    std::filesystem::create_directories(dir / "screens");
    std::ofstream(dir / "screens" / "Loading.json")
        << R"({"name": "Loading", "children": [{"name": "Tip", "text": {"text": "..."}}]})";

    ScreenLayout loading = ScreenLayout::Load("Loading");
    const Ref<GameObject> screen = loading.Build({});
    EXPECT_TRUE(screen) << loading.error();
    EXPECT_TRUE(ScreenLayout::Find<engine::Text>(screen, "Tip"));

    engine::LogCapture log;
    ScreenLayout missing = ScreenLayout::Load("Shop");
    EXPECT_FALSE(missing.Build({}));
    EXPECT_EQ(missing.error(), (dir / "screens" / "Shop.json").string() +
                                   ": cannot be read (No such file or directory)");
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);

    // A parsed layout is kept, but a file changed on disk (or one that appeared) is read again.
    std::ofstream(dir / "screens" / "Loading.json")
        << R"({"name": "Loading", "children": [{"name": "Hint", "text": {"text": "a tip"}}]})";
    std::ofstream(dir / "screens" / "Shop.json") << R"({"name": "Shop"})";
    ScreenLayout::ReadAllAhead().wait();
    const Ref<GameObject> changed = ScreenLayout::Load("Loading").Build({});
    EXPECT_TRUE(ScreenLayout::Find<engine::Text>(changed, "Hint"));
    EXPECT_FALSE(ScreenLayout::Find<engine::Text>(changed, "Tip"));
    EXPECT_TRUE(ScreenLayout::Load("Shop").ok());
    engine::Paths::SetContentDir(before);
}

}  // namespace
