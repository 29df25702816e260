// Str joins texts and whole numbers without a stream; whatever it joins must read exactly as a
// stream would have written it, since messages, paths and saved keys are built with it.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace {

template <class... Args>
std::string Streamed(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

enum Plain { kFirst, kSecond };

TEST(Str, JoinsAsAStreamWould) {
    const std::string text = "path";
    const std::string_view view = "view";
    const char* pointer = "pointer";
    char array[] = "array";
    const char* none = nullptr;
    EXPECT_EQ(engine::Str(text, '.', view, pointer, array),
              Streamed(text, '.', view, pointer, array));
    EXPECT_EQ(engine::Str("children[", std::size_t{12}, ']'), "children[12]");
    // Whole numbers at their limits, each kind.
    EXPECT_EQ(engine::Str(INT_MIN, ' ', INT_MAX, ' ', LLONG_MIN, ' ', ULLONG_MAX, ' ', short{-7}),
              Streamed(INT_MIN, ' ', INT_MAX, ' ', LLONG_MIN, ' ', ULLONG_MAX, ' ', short{-7}));
    EXPECT_EQ(engine::Str(0, -0, std::uint16_t{65535}), Streamed(0, -0, std::uint16_t{65535}));
    // What the stream itself formats stays the stream's: bools, small characters as numbers or
    // not, floats, enumerations, manipulators, and a null text.
    EXPECT_EQ(engine::Str(true, ' ', false), Streamed(true, ' ', false));
    EXPECT_EQ(engine::Str(static_cast<unsigned char>('A'), static_cast<signed char>('b')),
              Streamed(static_cast<unsigned char>('A'), static_cast<signed char>('b')));
    EXPECT_EQ(engine::Str(0.1f, ' ', 2.5, ' ', 1e20, ' ', 3.0f),
              Streamed(0.1f, ' ', 2.5, ' ', 1e20, ' ', 3.0f));
    EXPECT_EQ(engine::Str("at ", kSecond), Streamed("at ", kSecond));
    EXPECT_EQ(engine::Str(std::setw(4), 7, "|", std::hex, 255),
              Streamed(std::setw(4), 7, "|", std::hex, 255));
    EXPECT_EQ(engine::Str("before", none, "after"), Streamed("before", none, "after"));
}

}  // namespace
