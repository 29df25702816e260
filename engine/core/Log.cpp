/*
 * Sends each log line to up to three places: the newest capture, stderr and a size-bounded file.
 * Log::Write drives it: the capture gets the raw text before the level filter, then lines that
 * pass are styled for stderr and appended as plain text to the file. The file state is one shared
 * object whose mutex is held for each append, switch and close. Captures form a chain through
 * gCapture.
 */
#include "engine/core/Log.h"

#include <string>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

LogLevel gPrintLevel = LogLevel::Debug;
LogCapture* gCapture = nullptr;

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp takes 20 characters, trailing space included, plus the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S ", &utc);
    return text;
}

// The log file; workers log too, so it is written under a lock.
struct LogFile {
    std::mutex lock;
    std::FILE* file = nullptr;
    std::filesystem::path path;
    std::size_t maxBytes = 0;
    // Running size of the current file, compared with maxBytes before each write.
    std::size_t bytes = 0;

    // Under lock. The current file moves to "<path>.1" and a fresh one opens.
    void Rotate() {
        // Closed before the rename, since an open stream would go on writing to the renamed file.
        if (file != nullptr) {
            std::fclose(file);
        }
        std::error_code ec;
        std::filesystem::path older = path;
        older += ".1";
        std::filesystem::rename(path, older, ec);
        file = std::fopen(path.c_str(), "a");
        bytes = 0;
    }

    // One line, the time in front.
    void Append(const char* prefix, std::string_view text) {
        const std::lock_guard<std::mutex> hold(lock);
        if (file == nullptr) {
            return;
        }
        const std::string line = Stamp() + prefix + std::string(text) + "\n";
        // With maxBytes 1000 and 980 bytes used, a 20-byte line still fits, while a 30-byte line
        // rotates first and leaves bytes at 30.
        if (bytes + line.size() > maxBytes) {
            Rotate();
            // The reopen can fail; the file then stays null and later lines skip it until SetFile
            // succeeds.
            if (file == nullptr) {
                return;
            }
        }
        bytes += std::fwrite(line.data(), 1, line.size(), file);
        std::fflush(file);  // a crash right after must not lose the lines before it
    }
};

LogFile& TheFile() {
    static LogFile* file = new LogFile();  // never destroyed: threads may log at exit
    return *file;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        case LogLevel::None:
            break;
    }
    return "";
}

// The ad framework marks some lines "<color=green><b>...</b></color>": a terminal shows them in
// colour, a file or pipe gets the plain text.
std::string Styled(std::string_view text, bool colour) {
    if (text.find('<') == std::string_view::npos) {
        return std::string(text);
    }
    struct Tag {
        std::string_view markup;
        const char* ansi;
    };
    // Each closing code undoes only its own kind: 22 ends bold and keeps the colour, 39 restores
    // the default colour and keeps bold.
    static const Tag tags[] = {{"<color=green>", "\033[32m"},
                               {"<color=red>", "\033[31m"},
                               {"<b>", "\033[1m"},
                               {"</b>", "\033[22m"},
                               {"</color>", "\033[39m"}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool matched = false;
        for (const Tag& t : tags) {
            // compare clamps at the end of the text, so a cut-off tag just fails to match. In
            // "a<b>x" the match at 1 moves i to 4; an unknown '<' is copied as text.
            if (text.compare(i, t.markup.size(), t.markup) == 0) {
                out += colour ? t.ansi : "";
                i += t.markup.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (gCapture != nullptr) {
        gCapture->lines_.push_back({level, std::string(text)});
    }
    // With the print level at Warning (1), Debug (0) is dropped and Error (2) passes. A print
    // level of None silences everything, and a line logged at None reaches captures only.
    if (level >= gPrintLevel && level != LogLevel::None) {
        // Asked once, at the first printed line; descriptor 2 is stderr.
        static const bool terminal = isatty(2) == 1;
        const std::string shown = Styled(text, terminal);
        std::fprintf(stderr, "%s%s\n", Prefix(level), shown.c_str());
        TheFile().Append(Prefix(level), terminal ? Styled(text, false) : shown);
    }
}

bool Log::SetFile(const std::filesystem::path& path, std::size_t maxBytes,
                  std::string_view firstLine) {
    LogFile& file = TheFile();
    {
        const std::lock_guard<std::mutex> hold(file.lock);
        // Opened before the old file is touched, so a failure leaves the current log in use.
        std::FILE* opened = std::fopen(path.c_str(), "a");
        if (opened == nullptr) {
            return false;
        }
        if (file.file != nullptr) {
            std::fclose(file.file);
        }
        file.file = opened;
        file.path = path;
        file.maxBytes = maxBytes;
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        // Appending keeps what earlier runs wrote, so their bytes count towards the bound.
        file.bytes = ec ? 0 : static_cast<std::size_t>(size);
    }
    // Append takes the same non-recursive mutex, so the block above must release it first.
    file.Append("", firstLine);
    return true;
}

void Log::CloseFile() {
    LogFile& file = TheFile();
    const std::lock_guard<std::mutex> hold(file.lock);
    if (file.file != nullptr) {
        std::fclose(file.file);
        // Null makes Append return early and a second CloseFile do nothing.
        file.file = nullptr;
    }
}

void Log::SetPrintLevel(LogLevel level) {
    gPrintLevel = level;
}
LogLevel Log::PrintLevel() {
    return gPrintLevel;
}

// Captures nest: the new one takes over and remembers the one before, which resumes when this one
// dies. They must therefore be destroyed in reverse order of creation.
LogCapture::LogCapture() : previous_(gCapture) {
    gCapture = this;
}
LogCapture::~LogCapture() {
    gCapture = previous_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const LogLine& line : lines_) {
        // Counts lines, not occurrences: a line holding the fragment twice adds 1.
        n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    }
    return n;
}

int LogCapture::CountAt(LogLevel level) const {
    int n = 0;
    for (const LogLine& line : lines_) {
        n += line.level == level ? 1 : 0;
    }
    return n;
}

}  // namespace engine
