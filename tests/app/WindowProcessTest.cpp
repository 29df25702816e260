// The game in a real window on a virtual X display: a bot-played match renders, the HUD is
// drawn over the 3-D view, and the last frame lands in a PNG.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using ProcessRun = testing_support::GameRun;

// With an authority file of our own: xvfb-run's own temporary folder races its display's last
// writes on the way out and then fails the run with a cleanup error.
ProcessRun RunInXvfb(const std::string& args) {
    testing_support::TempDir auth;
    return testing_support::RunGameProcess(args, "xvfb-run -a -f " +
                                                     (auth.path() / "Xauthority").string() +
                                                     " -s \"-screen 0 1280x720x24\" ");
}

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Load(const std::string& path) {
        testing_support::Png png = testing_support::LoadPng(path);
        if (png.channels != 3) {  // screenshots are RGB
            return false;
        }
        width = png.width;
        height = png.height;
        rgb = std::move(png.pixels);
        return true;
    }
    // Pixels within tolerance of a colour: a widget of that colour was drawn.
    int CountNear(int r, int g, int b, int tolerance) const {
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
            n += std::abs(rgb[i] - r) <= tolerance && std::abs(rgb[i + 1] - g) <= tolerance &&
                 std::abs(rgb[i + 2] - b) <= tolerance;
        }
        return n;
    }
};

TEST(WindowProcessTest, AutoplayInAWindowSavesAScreenshotWithTheHud) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    testing_support::TempDir dir;
    const std::string shot = (dir / "frame.png").string();
    const ProcessRun r =
        RunInXvfb("--window --scene Match --autoplay --frames 240 --screenshot " + shot +
                  " --seed 1 --log-level warning --data-dir " + dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    Picture picture;
    ASSERT_TRUE(picture.Load(shot)) << "no readable PNG at " << shot;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    }
    EXPECT_GT(colours.size(), 500u) << "the frame is (nearly) blank";
    // The shoot button's orange or the slide button's blue, from the HUD over the scene: the
    // one for the moment is bright, the other dimmed (with the ball the shoot button is live).
    EXPECT_GT(std::max(picture.CountNear(237, 84, 41, 30), picture.CountNear(41, 140, 242, 30)),
              1000);
}

// The match's story on stdout is for runs someone checks: the bot's, not a person's in a window.
TEST(WindowProcessTest, TheTimelineIsPrintedForTheBotNotForAPersonInAWindow) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    for (const bool bot : {false, true}) {
        SCOPED_TRACE(bot ? "autoplay" : "a person");
        testing_support::TempDir dir;
        const ProcessRun r = RunInXvfb(std::string("--window --scene Match --frames 60 --seed 1 ") +
                                       (bot ? "--autoplay " : "") +
                                       "--log-level warning --data-dir " + dir.path().string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The timeline's first line, "device: full; banner on, ...", at the start of a line.
        const bool told =
            r.output.rfind("device: ", 0) == 0 || r.output.find("\ndevice: ") != std::string::npos;
        EXPECT_EQ(told, bot) << r.output;
    }
}

// Refused before a frame is drawn (no window needed to find out), like any bad command line.
TEST(WindowProcessTest, AnUnwritableScreenshotIsRefusedBeforeTheRun) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    testing_support::TempDir dir;
    const ProcessRun r = RunInXvfb(
        "--window --frames 3 --screenshot /nonexistent-dir/x.png --seed 1 "
        "--log-level warning --data-dir " +
        dir.path().string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot cannot write '/nonexistent-dir/x.png'"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("seed 1"), std::string::npos) << "nothing was started";
}

TEST(WindowProcessTest, EveryMenuScreenRendersIntoItsOwnPicture) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    testing_support::TempDir dir;
    const std::filesystem::path out = dir / "screens";
    const ProcessRun r = RunInXvfb("--screens " + out.string() +
                                   " --log-level warning --data-dir " + dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(out / "LoadingMenu.png"));
    std::vector<std::vector<unsigned char>> seen;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        SCOPED_TRACE(entry.path().filename().string());
        Picture picture;
        ASSERT_TRUE(picture.Load(entry.path().string()));
        std::set<unsigned> colours;
        for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
            colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
        }
        EXPECT_GT(colours.size(), 20u) << "the screen is (nearly) blank";
        for (const auto& other : seen) {
            EXPECT_TRUE(other != picture.rgb) << "two screens look the same";
        }
        seen.push_back(picture.rgb);
    }
}

}  // namespace
