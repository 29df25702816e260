#pragma once
// Levelled logging to stderr and, once a run names one, a small log file of its own. Tests
// install a LogCapture to assert on what was written.

#include <charconv>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2, None = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Lines below this level are not printed to stderr (captures still see everything).
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();

    // Every printed line also goes to file, the time in front. When the file would pass
    // maxBytes it becomes "<file>.1" (the one before is dropped) and a fresh one starts, so a
    // player's disk never holds more than twice maxBytes of it. firstLine opens each run's part.
    // False (nothing changed) when the file cannot be opened.
    static bool SetFile(const std::filesystem::path& file, std::size_t maxBytes,
                        std::string_view firstLine);
    static void CloseFile();
};

// While alive, every log line is also appended here; the newest capture wins.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    int CountAt(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* previous_ = nullptr;
};

namespace detail {

// Texts, characters and whole numbers are appended as a stream writes them, without the
// stream: building a stream (and its locale) for every path and message was a large part of
// reading the game's data files. Anything else (floats, bools, manipulators, the game's own
// types) goes through a stream as before.
template <class T>
constexpr bool kPlainPiece = std::is_convertible_v<const T&, std::string_view> ||
                             std::is_same_v<T, char> ||
                             (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                              !std::is_same_v<T, signed char> &&
                              !std::is_same_v<T, unsigned char> && !std::is_same_v<T, wchar_t> &&
                              !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                              !std::is_same_v<T, char32_t>);

template <class T>
bool PlainPieceReady(const T& piece) {
    if constexpr (std::is_pointer_v<T>) {
        return piece != nullptr;  // a stream refuses a null text; leave that to it
    } else {
        (void)piece;
        return true;
    }
}

template <class T>
void AppendPlain(std::string& out, const T& piece) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(piece);
    } else if constexpr (std::is_same_v<T, char>) {
        out += piece;
    } else {
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), piece).ptr;
        out.append(digits, end);
    }
}

}  // namespace detail

// Concatenates anything streamable: Str("Kit index: ", i).
template <class... Args>
std::string Str(const Args&... args) {
    if constexpr ((detail::kPlainPiece<Args> && ...)) {
        if ((detail::PlainPieceReady(args) && ...)) {
            std::string out;
            (detail::AppendPlain(out, args), ...);
            return out;
        }
    }
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace engine
