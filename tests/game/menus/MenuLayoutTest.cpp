// The shipped screen files: each reads without a fault, the menus build them without an error
// line, and the main menu with the header over it lays out on the 1920 x 1080 canvas with every
// button on screen, clear of the others and reachable by a finger.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/menus/MenuFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::Rect;

// These tests take the screen files in three steps: parsed alone by ScreenLayout::Load, registered
// through MenuScreens, and built as the live menus scene. CollectButtons gathers the buttons of a
// built screen, which are then measured as world rectangles and probed through the UI system, so a
// button that fits the canvas but lies under something else still fails. The last test points the
// content path at a damaged copy and registers the screens again, so it has to put the shipped
// path back itself.
class MenuLayoutTest : public MenuFixture {};

// Walks depth first, a parent before its children, and does not ask whether an object is active,
// so hidden buttons are collected too. It only appends to out, which lets one list take several
// screens.
void CollectButtons(const engine::Transform& t, std::vector<engine::Button*>& out) {
    if (engine::Button* b = t.gameObject().GetComponent<engine::Button>()) {
        out.push_back(b);
    }
    for (int i = 0; i < t.childCount(); ++i) {
        CollectButtons(*t.GetChild(i), out);
    }
}

TEST_F(MenuLayoutTest, EveryShippedScreenFileReads) {
    // Counted so that an empty folder cannot pass: without it the loop would run no checks at all.
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::Paths::Content("screens"))) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++files;
        // Load takes the name without its extension: "MainMenu.json" is loaded as "MainMenu".
        const ScreenLayout layout = ScreenLayout::Load(entry.path().stem().string());
        EXPECT_TRUE(layout.ok()) << layout.error();
    }
    EXPECT_GE(files, 2) << "the main menu and the header at least";
}

TEST_F(MenuLayoutTest, TheMenusBuildTheirScreensWithoutAnError) {
    // Has to exist before the menus open, so that it hears errors logged while the screens are
    // built.
    engine::LogCapture log;
    OpenMenus();
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
    ASSERT_NE(Main(), nullptr);
    ASSERT_NE(Header(), nullptr);
    EXPECT_TRUE(Main()->screen && Header()->screen);
    for (const auto& node : {Main()->challengeBtn, Main()->vsMatchBtn, Main()->koMatchBtn,
                             Main()->VS_LockPopup, Main()->KO_LockPopup, Main()->alertMsg,
                             Main()->challengesThumb, Main()->comingSoonPopup}) {
        EXPECT_TRUE(node) << "every node the menu drives is in its file";
    }
    EXPECT_TRUE(Main()->levelNoText);
    for (const auto& node : {Header()->settingBtn, Header()->backBtn, Header()->storeBtn,
                             Header()->pauseBtn, Header()->playerProfileBtn, Header()->coinPlus,
                             Header()->coinBase, Header()->comingSoonPopup}) {
        EXPECT_TRUE(node) << "every node the header drives is in its file";
    }
    EXPECT_TRUE(Header()->coins);
}

TEST_F(MenuLayoutTest, TheMainMenuWithItsHeaderHasEveryButtonOnScreenAndClearOfTheOthers) {
    GameConstants::ChallengesCompleted();  // no pulse: buttons at their resting size
    GameConstants::SetVSWinCount(1);
    OpenMenus();
    // Every button of both, the hidden ones shown too, as they might all be at some point.
    std::vector<engine::Button*> buttons;
    for (const auto& screen : {Main()->screen, Header()->screen}) {
        CollectButtons(screen->transform(), buttons);
    }
    // The alert's own button sits on its box, over the menu: checked with the box below.
    std::erase_if(buttons, [](engine::Button* b) {
        // The test is on the parent, not the button: a button that is itself hidden stays in the
        // list, one inside a hidden box leaves it. Switching on the button alone is then enough to
        // show it.
        return !b->transform().parent()->gameObject().activeInHierarchy();
    });
    for (engine::Button* b : buttons) {
        b->gameObject().SetActive(true);
    }
    Step();
    EXPECT_GE(buttons.size(), 14u) << "the menu's eight and the header's six";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string& name = buttons[i]->gameObject().name();
        const Rect r = engine::RectTransform::Of(buttons[i]->gameObject()).WorldRect();
        SCOPED_TRACE(name);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, 1920);
        EXPECT_LE(r.y + r.height, 1080);
        // The shorter side decides, so a button of 300 x 80 fails however wide it is.
        EXPECT_GE(std::min(r.width, r.height), 90) << "big enough for a finger";
        // Starting at i + 1 compares each pair once: 14 buttons make 91 pairs.
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const Rect o = engine::RectTransform::Of(buttons[j]->gameObject()).WorldRect();
            EXPECT_TRUE(r.Intersect(o).Empty()) << "overlaps " << buttons[j]->gameObject().name();
        }
        engine::Vec2 centre;
        ASSERT_TRUE(ui->ScreenCentre(*buttons[i], centre));
        EXPECT_EQ(ui->TargetAt(centre), buttons[i]) << "a finger reaches it";
    }
    // Shown only after the loop, because the box lies over the menu and would take the touches
    // meant for the buttons below.
    Main()->alertMsg->SetActive(true);
    Step();
    engine::Button* close = ButtonAt(Main()->screen, "Alert/CloseBtn");
    engine::Vec2 centre;
    ASSERT_TRUE(close != nullptr && ui->ScreenCentre(*close, centre));
    EXPECT_EQ(ui->TargetAt(centre), close) << "the box is above the menu";
}

TEST_F(MenuLayoutTest, ADamagedScreenFileIsLeftOutWithOneErrorAndTheOtherScreensStillWork) {
    struct Case {
        const char* damaged;
        bool mainMenu, header;
    };
    // The order matters after the loop: the registrations of the last case stay in force, so the
    // menus then open with a main menu and no header.
    const Case cases[] = {{"MainMenu", false, true}, {"Header", true, false}};
    const std::filesystem::path shipped = engine::Paths::ContentDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        testing_support::TempDir dir;
        std::filesystem::copy(shipped / "screens", dir / "screens");
        // The text is well-formed JSON, so it is its content that must be refused, not its syntax.
        // The temporary stream closes at the end of the statement, which puts the text on disk
        // before Register reads it.
        std::ofstream(dir / "screens" / (std::string(c.damaged) + ".json"), std::ios::trunc)
            << R"({"name": "X", "children": [{"name": "A", "colour": "#fff"}]})";
        engine::Paths::SetContentDir(dir.path());
        // SetUp, or the case before, has already registered screens; an intact one left in place
        // could hide that the damaged file was refused.
        MenuScreens::Unregister();
        engine::LogCapture log;
        MenuScreens::Register();
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(std::string(c.damaged) + ".json")) << "the message names the file";
        EXPECT_EQ(MenuManager::HasScreen(MenuState::MainMenu), c.mainMenu);
        EXPECT_EQ(engine::Resources::Exists(MenuManager::kHeaderPath), c.header);
        engine::Paths::SetContentDir(shipped);
    }
    // The menus open on what there is.
    OpenMenus();
    EXPECT_NE(Main(), nullptr);
    EXPECT_EQ(Header(), nullptr);
    EXPECT_TRUE(Tap(Main()->screen, "Modes/VSModeBtn")) << "the menu works without its header";
}

}  // namespace
