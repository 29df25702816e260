// The main menu in a real window on a virtual X display, worked with the mouse and the Esc key
// as a player would: each button is clicked at its place in a 1280 x 720 window, and the run's
// timeline says which screen it opened. Once on a fresh save (the modes still locked) and once
// on a save with everything open.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "tests/game/menus/MenuFixture.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// One click: the button's path on the main menu, and the screen it opens ("" for one that
// answers on the menu itself, a lock or a message). Esc comes back from the screen it opened.
struct Click {
    const char* button;
    const char* opens;
};

class MenuClickThroughTest : public MenuFixture {
protected:
    // Where the button's centre lies in the window, from the menu built as the game builds it.
    std::string Place(const char* path) {
        if (MenuManager::instance() == nullptr || Main() == nullptr) {
            ui->SetScreenSize(kWidth, kHeight);
            OpenMenus();
        }
        engine::Vec2 centre;
        engine::Button* button = ButtonAt(Main()->screen, path);
        if (button == nullptr || !ui->ScreenCentre(*button, centre)) {
            ADD_FAILURE() << "no " << path << " on the main menu";
            return "0 0";
        }
        return std::to_string(std::lround(centre.x)) + " " + std::to_string(std::lround(centre.y));
    }

    // Writes the shell steps that drive the window and runs them on a virtual display; returns
    // what the game printed.
    std::string Drive(const std::vector<Click>& clicks, const testing_support::TempDir& dir) {
        std::ostringstream script;
        const std::string out = (dir / "out.txt").string();
        // Two drawing threads are plenty for menus, and leave the machine's cores to the
        // tests running beside this one.
        script
            << "out=" << out << "\n"
            << "LP_NUM_THREADS=2 " << PD_GAME_BINARY << " --window --window-size " << kWidth << "x"
            << kHeight
            << " --scene Menus --ads none --timeline --seconds 240 --log-level warning --data-dir "
            << (dir / "data").string() << " > $out 2>&1 &\n"
            << "pid=$!\n"
            // Each step waits for the timeline, not for a guessed time: a busy machine
            // draws slowly.
            << "lines() { grep -c '^menu ' $out; }\n"
            << "upto() { i=0; while [ \"$(lines)\" -lt $1 ] && [ $i -lt 300 ]; do sleep 0.1; "
               "i=$((i+1)); done; }\n"
            << "upto 1\nsleep 1\n";
        int expected = 1;
        for (const Click& c : clicks) {
            script << "xdotool mousemove " << Place(c.button) << " click 1\n";
            if (*c.opens == '\0') {
                script << "sleep 1.5\n";
                continue;
            }
            expected += 2;  // the screen, then the main menu again
            script << "upto " << expected - 1 << "\nsleep 0.8\nxdotool key Escape\n"
                   << "upto " << expected << "\nsleep 0.8\n";
        }
        script << "kill $pid\nwait $pid\n";
        std::ofstream(dir / "drive.sh") << script.str();

        const std::string command = "xvfb-run -a -f " + (dir / "Xauthority").string() +
                                    " -s \"-screen 0 " + std::to_string(kWidth) + "x" +
                                    std::to_string(kHeight) + "x24\" sh " +
                                    (dir / "drive.sh").string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return {};
        }
        std::array<char, 4096> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        }
        pclose(pipe);
        std::ifstream in(out);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static std::vector<std::string> Menus(const std::string& output) {
        std::vector<std::string> menus;
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("menu ", 0) == 0) {
                menus.push_back(line.substr(5));
            }
        }
        return menus;
    }
    static std::string Joined(const std::vector<std::string>& words) {
        std::string out;
        for (const std::string& w : words) {
            out += (out.empty() ? "" : " ") + w;
        }
        return out;
    }
    // The screens the clicks should open, each followed by the main menu again.
    static std::string Expected(const std::vector<Click>& clicks) {
        std::vector<std::string> menus{"MainMenu"};
        for (const Click& c : clicks) {
            if (*c.opens != '\0') {
                menus.push_back(c.opens);
                menus.push_back("MainMenu");
            }
        }
        return Joined(menus);
    }
};

TEST_F(MenuClickThroughTest, EachMainMenuButtonClickedInAWindowOpensItsScreenAndEscComesBack) {
    if (!Have("xvfb-run") || !Have("xdotool")) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    struct Save {
        const char* name;
        bool unlocked;
        std::vector<Click> clicks;
    };
    const Save saves[] = {
        // Versus and knockout are locked: they answer on the menu (a lock), no screen opens.
        {"fresh save",
         false,
         {{"Modes/PlayBtn", "PowerShopMenu"},
          {"Modes/ChallengesBtn", "TeamSelectionMenu"},
          {"Modes/VSModeBtn", ""},
          {"Modes/KnockoutBtn", ""},
          {"Modes/TwoPlayersBtn", "TwoPlayerJoin"},
          {"Tabs/CustomizationBtn", "CustomizationMenu"},
          {"Tabs/ShopBtn", "ShopMenu"},
          {"Tabs/PlayerProfileBtn", "PlayerProfileMenu"},
          {"Tabs/SettingBtn", "SettingsMenu"}}},
        // Everything open: the knockout starts at its team selection. (Versus asks for a
        // network, which a test must not depend on; it is clicked on the fresh save.)
        {"everything unlocked",
         true,
         {{"Modes/KnockoutBtn", "TeamSelectionMenu"},
          {"Modes/PlayBtn", "PowerShopMenu"},
          {"Tabs/CustomizationBtn", "CustomizationMenu"},
          {"Tabs/ShopBtn", "ShopMenu"},
          {"Tabs/PlayerProfileBtn", "PlayerProfileMenu"},
          {"Tabs/SettingBtn", "SettingsMenu"}}},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.name);
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir / "data");
        if (save.unlocked) {
            auto file = engine::KeyValueStore::Open(dir / "data" / "save.db");
            engine::Prefs::Use(file.get());
            GameConstants::ChallengesCompleted();
            GameConstants::SetVSWinCount(1);
            GameConstants::SetCoins(5000);
            GameConstants::SetPlayerSelectedTeam(3);
            engine::Prefs::Use(store.get());
        }
        const std::string output = Drive(save.clicks, dir);
        EXPECT_EQ(Joined(Menus(output)), Expected(save.clicks)) << output;
        EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
    }
}

}  // namespace
