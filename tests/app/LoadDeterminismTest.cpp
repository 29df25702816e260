// A headless run is on the virtual clock, so the same seed and options must give the same game
// however busy the machine is: the workers' answers (ad loads, the remote settings) land at the
// frame the clock says, never at the frame the thread happened to finish. The same run through
// the menus with ads on, idle and with every core kept busy, must leave the same timeline and
// the same save, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/GameProcess.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

struct Outcome {
    testing_support::GameRun run;
    std::string save;
};

Outcome Play(const std::string& content) {
    testing_support::TempDir dir;
    Outcome o;
    o.run = testing_support::RunGameProcess(
        "--headless --autoplay --matches 3 --ads house --splash 0 --seed 5 --content-dir " +
        content + " --data-dir " + dir.path().string());
    o.save = store_test::ReadBytes(dir / "save.db");
    return o;
}

// Threads that spin on every core (twice over) while they live.
class BusyMachine {
public:
    BusyMachine() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < 2 * cores; ++i) {
            threads_.emplace_back([this] {
                volatile std::uint64_t spin = 0;
                while (!stop_.load(std::memory_order_relaxed)) {
                    spin = spin + 1;
                }
            });
        }
    }
    ~BusyMachine() {
        stop_ = true;
        for (std::thread& t : threads_) {
            t.join();
        }
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// The game's own content, and the same with ad loads that answer at once: the answer is then due
// at the very frame it was asked for, the closest race a worker can run with the main thread.
TEST(LoadDeterminismTest, TheSameSeedPlaysTheSameRunIdleAndUnderLoad) {
    testing_support::TempDir instant;
    std::filesystem::copy(PD_CONTENT_DIR, instant.path(), std::filesystem::copy_options::recursive);
    // Every "latency": <n> becomes "latency": 0.
    const std::string before = store_test::ReadBytes(instant / "ads/house.json");
    const std::string key = "\"latency\": ";
    std::string house;
    for (std::size_t i = 0; i < before.size();) {
        if (before.compare(i, key.size(), key) == 0) {
            house += key + "0";
            i += key.size();
            while (i < before.size() &&
                   (std::isdigit(static_cast<unsigned char>(before[i])) || before[i] == '.')) {
                ++i;
            }
        } else {
            house += before[i++];
        }
    }
    store_test::WriteBytes(instant / "ads/house.json", house);

    for (const std::string& content : {std::string(PD_CONTENT_DIR), instant.path().string()}) {
        SCOPED_TRACE(content);
        const Outcome idle = Play(content);
        ASSERT_EQ(idle.run.exitCode, 0) << idle.run.output;
        ASSERT_NE(idle.run.output.find("ad "), std::string::npos) << "the run shows ads";
        ASSERT_FALSE(idle.save.empty());
        Outcome loaded;
        {
            const BusyMachine busy;
            loaded = Play(content);
        }
        EXPECT_EQ(loaded.run.exitCode, 0) << loaded.run.output;
        EXPECT_EQ(loaded.run.output, idle.run.output);
        EXPECT_TRUE(loaded.save == idle.save) << "the saves differ";
    }
}

}  // namespace
