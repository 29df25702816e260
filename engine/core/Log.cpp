#include "engine/core/Log.h"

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

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (gCapture != nullptr) {
        gCapture->lines_.push_back({level, std::string(text)});
    }
    if (level >= gPrintLevel && level != LogLevel::None) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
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
