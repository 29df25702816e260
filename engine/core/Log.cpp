#include "engine/core/Log.h"

#include <string>

#include <unistd.h>

#include <cstdio>

namespace engine {
namespace {

LogLevel gPrintLevel = LogLevel::Debug;
LogCapture* gCapture = nullptr;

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
std::string Styled(std::string_view text) {
    if (text.find('<') == std::string_view::npos) {
        return std::string(text);
    }
    static const bool terminal = isatty(2) == 1;
    struct Tag {
        std::string_view markup;
        const char* ansi;
    };
    static const Tag tags[] = {{"<color=green>", "\033[32m"},
                               {"<color=red>", "\033[31m"},
                               {"<b>", "\033[1m"},
                               {"</b>", "\033[22m"},
                               {"</color>", "\033[39m"}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool matched = false;
        for (const Tag& t : tags) {
            if (text.compare(i, t.markup.size(), t.markup) == 0) {
                out += terminal ? t.ansi : "";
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
    if (level >= gPrintLevel && level != LogLevel::None) {
        const std::string shown = Styled(text);
        std::fprintf(stderr, "%s%s\n", Prefix(level), shown.c_str());
    }
}

void Log::SetPrintLevel(LogLevel level) {
    gPrintLevel = level;
}
LogLevel Log::PrintLevel() {
    return gPrintLevel;
}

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
