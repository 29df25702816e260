// The one reader of whole files the game is given: a regular file within its bound, and a clear
// refusal of anything else, at once (a pipe nobody writes to must not hang the game).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileText.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(FileTextTest, OnlyARegularFileWithinTheBoundIsRead) {
    testing_support::TempDir dir;
    std::ofstream(dir / "small.json") << "{}";
    std::ofstream(dir / "at-bound.json") << std::string(64, 'x');
    std::ofstream(dir / "past-bound.json") << std::string(65, 'x');
    std::filesystem::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero-link.json");
    std::filesystem::create_symlink(dir / "small.json", dir / "good-link.json");

    const struct {
        std::string file;
        std::string error;  // empty: read
        std::size_t size;
    } cases[] = {
        {"small.json", "", 2},
        {"good-link.json", "", 2},
        {"at-bound.json", "", 64},
        {"past-bound.json", "is longer than 64 bytes", 0},
        {"folder", "is a folder, not a data file", 0},
        {"pipe", "is not a regular file", 0},
        {"zero-link.json", "is not a regular file", 0},
        {"missing.json", "cannot be read (No such file or directory)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text = "untouched", error;
        const bool read = engine::ReadFileText(dir / c.file, 64, text, error);
        EXPECT_EQ(read, c.error.empty());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text.size(), read ? c.size : std::string("untouched").size());
    }
    std::string text, error;
    EXPECT_FALSE(engine::ReadFileText("/dev/zero", 1 << 20, text, error));
    EXPECT_EQ(error, "is not a regular file");
}

}  // namespace
