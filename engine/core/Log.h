#pragma once
// Levelled logging to stderr and, once a run names one, a small log file of its own. Tests
// install a LogCapture to assert on what was written.

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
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

// Concatenates anything streamable: Str("Kit index: ", i).
template <class... Args>
std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace engine
