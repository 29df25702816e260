// The log file a run keeps in its data folder: the printed lines with their time, each run's
// first line, and a size that stays small however long the game runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Log;
using engine::LogLevel;

// Returns the whole text, or an empty one when the file cannot be opened, so a missing log shows
// up as a failed comparison or size check.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    // The log's file and print level are static state that outlasts the test. Both are put back
    // here, and the file is closed before dir_ is destroyed.
    void TearDown() override {
        Log::CloseFile();
        Log::SetPrintLevel(before_);
    }
    testing_support::TempDir dir_;
    // Read when the fixture is constructed, before a test body changes the level.
    LogLevel before_ = Log::PrintLevel();
};

TEST_F(LogFileTest, PrintedLinesFollowTheRunsFirstLineWithTheirTime) {
    Log::SetPrintLevel(LogLevel::Warning);
    ASSERT_TRUE(Log::SetFile(dir_ / "game.log", 64 * 1024, "run one"));
    Log::Debug("not printed, not kept");
    Log::Warning("a <color=red>coloured</color> warning");
    Log::Error("an error");
    Log::CloseFile();
    Log::Error("after the file closed");
    ASSERT_TRUE(Log::SetFile(dir_ / "game.log", 64 * 1024, "run two"));
    Log::CloseFile();

    std::istringstream lines(Read(dir_ / "game.log"));
    std::string line;
    std::vector<std::string> texts;
    while (std::getline(lines, line)) {
        // "2027-01-04 13:35:12 " in front of each
        ASSERT_GT(line.size(), 20u) << line;
        // The time takes 19 characters and a space, 20 in all. Positions 4 and 13 hold the first
        // dash and the first colon, and the text proper starts at 20.
        EXPECT_EQ(line[4], '-');
        EXPECT_EQ(line[13], ':');
        texts.push_back(line.substr(20));
    }
    // The colour tags are stripped and the level stands in brackets, while a run's first line has
    // no level. The debug line and the one logged after closing must be absent, and the second run
    // adds to the file instead of emptying it.
    const std::vector<std::string> want = {"run one", "[warning] a coloured warning",
                                           "[error] an error", "run two"};
    EXPECT_EQ(texts, want);
}

TEST_F(LogFileTest, AFullFileMovesAsideAndOnlyTheOneBeforeIsKept) {
    Log::SetPrintLevel(LogLevel::Error);
    const std::size_t cap = 2000;
    ASSERT_TRUE(Log::SetFile(dir_ / "game.log", cap, "start"));
    // Each line takes about 50 bytes with its time and level, so 200 of them make some 10,000,
    // about five times the cap, and the file has to move aside several times.
    for (int i = 0; i < 200; ++i) {
        Log::Error("line " + std::to_string(i) + " of a long run");
    }
    Log::CloseFile();
    const std::string current = Read(dir_ / "game.log");
    const std::string older = Read(dir_ / "game.log.1");
    EXPECT_LE(current.size(), cap);
    EXPECT_LE(older.size(), cap);
    EXPECT_GT(older.size(), cap / 2) << "a file moves aside once it is full";
    EXPECT_NE(current.find("line 199 of a long run"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "game.log.2"));
    // A new run appends to what is there, and moves it aside when it is already full.
    ASSERT_TRUE(Log::SetFile(dir_ / "game.log", current.size() + 10, "next run"));
    Log::CloseFile();
    EXPECT_EQ(Read(dir_ / "game.log.1"), current);
}

TEST_F(LogFileTest, AFolderThatCannotHoldTheFileChangesNothing) {
    EXPECT_FALSE(Log::SetFile(dir_ / "no such folder" / "game.log", 1000, "start"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no such folder"));
}

}  // namespace
