// A device profile changes what the ad framework shows in a whole run: the bot plays the same
// two matches as a flagship phone and as an old low-end one, and the timeline's ad lines differ
// the way the device settings say (the low-end phone gets no interstitials, still rewarded ads).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

struct AdLines {
    std::string device;
    int interstitials = 0;
    int rewarded = 0;
};

AdLines Play(const std::string& profile) {
    testing_support::TempDir dir;
    const std::string args = "--headless --autoplay --matches 2 --seed 1 --data-dir " +
                             dir.path().string() +
                             " --device-profile " PD_CONTENT_DIR "/profiles/" + profile;
    const testing_support::GameRun run = testing_support::RunGameProcess(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    AdLines lines;
    std::istringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("device: ", 0) == 0) {
            lines.device = line;
        }
        lines.interstitials += line.rfind("ad INTERSTITIAL ", 0) == 0 ? 1 : 0;
        lines.rewarded += line.rfind("ad REWARDED house ", 0) == 0 ? 1 : 0;
    }
    return lines;
}

TEST(DeviceProfileTimelineTest, ALowEndPhoneSeesNoInterstitialsWhereAFlagshipDoes) {
    const AdLines flagship = Play("flagship-phone.json");
    const AdLines lowEnd = Play("low-end-phone.json");
    EXPECT_EQ(flagship.device.rfind("device: full; ", 0), 0u) << flagship.device;
    EXPECT_NE(lowEnd.device.find("low-end"), std::string::npos) << lowEnd.device;
    EXPECT_NE(lowEnd.device.find("interstitial off"), std::string::npos) << lowEnd.device;
    EXPECT_GT(flagship.interstitials, 0);
    EXPECT_EQ(lowEnd.interstitials, 0);
    EXPECT_GT(lowEnd.rewarded, 0) << "rewarded ads stay on for a low-end phone";
}

TEST(DeviceProfileTimelineTest, AProfileThatCannotBeUsedIsRefusedBeforeTheRunWithItsReason) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / "wrong.json")
        << R"({"os": "Android OS 8.1", "systemMemoryMB": "lots"})";
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.json");
    std::ofstream(dir.path() / "huge.json") << std::string(65 * 1024, ' ') << "{}";
    const std::pair<const char*, const char*> cases[] = {
        {"no-such.json", "cannot be read"},
        {"wrong.json", "systemMemoryMB: expected a whole number"},
        // Refused at once: a pipe nobody writes to used to hang the start, /dev/zero to fill
        // the memory.
        {"pipe.json", "is not a regular file"},
        {"zero.json", "is not a regular file"},
        {"huge.json", "is longer than 65536 bytes"},
    };
    for (const auto& [file, why] : cases) {
        const std::string path = (dir.path() / file).string();
        const testing_support::GameRun run =
            testing_support::RunGameProcess("--headless --autoplay --data-dir " +
                                            dir.path().string() + " --device-profile " + path);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("--device-profile: " + path + ": " + why), std::string::npos)
            << run.output;
    }
}

}  // namespace
