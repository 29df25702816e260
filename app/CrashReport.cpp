/*
 * Turns a fatal signal into a text report, in two stages split by when memory may be allocated.
 * Install stores the folder and a finished header in static buffers, walks the stack once and
 * registers one handler. When a signal arrives, OnFatalSignal builds a path from that folder and
 * the current time and writes the signal, header and stack there, or to stderr if the file cannot
 * be opened. FileName shares AddFileName with the handler, so the same second gives the same name.
 */
#include "app/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <ctime>

#include "app/Version.h"

namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kHeaderBytes = 8192;
constexpr int kFrames = 64;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Filled before any crash: nothing is allocated or formatted by the library in the handler.
char gFolder[kPathBytes];
char gHeader[kHeaderBytes];
// A stack overflow leaves no stack to run the handler on: it gets one of its own.
alignas(16) char gAltStack[64 * 1024];

// Appends text to a fixed buffer, cut short rather than overrun.
struct Buffer {
    char* data;
    std::size_t size;
    std::size_t used = 0;

    // Keeps used below size so that the terminator fits: a 64-byte buffer takes 63 characters and
    // drops the rest. The size must be at least 1.
    void Add(const char* text) {
        while (*text != '\0' && used + 1 < size) {
            data[used++] = *text++;
        }
        data[used] = '\0';
    }
    void AddNumber(long long value, int width = 0) {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        // Negated as unsigned, because the magnitude of the lowest long long does not fit the
        // signed type.
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value)
                                        : static_cast<unsigned long long>(value);
        // Digits come out lowest first, and the do-while gives 0 its one digit. Padding added
        // after them prints in front: 7 at width 2 is stored as 7, 0 and read back as 07.
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0 && n < 23);
        while (n < width && n < 23) {
            digits[n++] = '0';
        }
        if (negative) {
            Add("-");
        }
        char one[2] = {0, 0};
        while (n > 0) {
            one[0] = digits[--n];
            Add(one);
        }
    }
};

void WriteAll(int fd, const char* text, std::size_t size) {
    // write may take only part of the text, so the loop goes on from there; an error or a zero
    // count drops the rest.
    while (size > 0) {
        const ssize_t n = write(fd, text, size);
        if (n <= 0) {
            return;
        }
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

void WriteText(int fd, const char* text) {
    WriteAll(fd, text, std::strlen(text));
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV, a bad memory access";
        case SIGBUS:
            return "SIGBUS, a bad memory access";
        case SIGFPE:
            return "SIGFPE, an arithmetic fault";
        case SIGILL:
            return "SIGILL, an illegal instruction";
        case SIGABRT:
            return "SIGABRT, an abort";
        default:
            return "a fatal signal";
    }
}

void AddFileName(Buffer& out, long long unixSeconds) {
    // Days since 1970 to a civil date (the proleptic Gregorian calendar), without the C
    // library's time functions, which are not safe inside a signal handler.
    long long days = unixSeconds / 86400;
    long long secondsOfDay = unixSeconds % 86400;
    // Division truncates toward zero, so moments before 1970 need a borrow: -1 becomes second
    // 86399 of day -1.
    if (secondsOfDay < 0) {
        secondsOfDay += 86400;
        --days;
    }
    // Counts from 1 March of year 0, which puts a leap day at the end of its year. For 4 January
    // 2027, day 20822 becomes 740290: era 5, dayOfEra 9805, yearOfEra 26, dayOfYear 309, shifted
    // 10, hence day 4, month 1 and year 26 + 2000 + 1.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shifted = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const long long month = shifted < 10 ? shifted + 3 : shifted - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    out.Add("crash-");
    out.AddNumber(year, 4);
    out.AddNumber(month, 2);
    out.AddNumber(day, 2);
    out.Add("-");
    out.AddNumber(secondsOfDay / 3600, 2);
    out.AddNumber(secondsOfDay / 60 % 60, 2);
    out.AddNumber(secondsOfDay % 60, 2);
    out.Add(".txt");
}

void OnFatalSignal(int sig) {
    void* frames[kFrames];
    const int depth = backtrace(frames, kFrames);

    // The extra 64 bytes hold the slash and the 25-character name after a folder of full length.
    char path[kPathBytes + 64];
    Buffer file{path, sizeof path};
    file.Add(gFolder);
    file.Add("/");
    AddFileName(file, static_cast<long long>(time(nullptr)));

    char line[256];
    Buffer what{line, sizeof line};
    what.Add("Pitch Duel stopped on signal ");
    what.AddNumber(sig);
    what.Add(" (");
    what.Add(SignalName(sig));
    what.Add(")\n");

    // The result is not checked, as an existing folder fails here too; open decides where the
    // report goes.
    mkdir(gFolder, 0755);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteText(fd, line);
        WriteText(fd, gHeader);
        WriteText(fd, "stack:\n");
        backtrace_symbols_fd(frames, depth, fd);
        close(fd);
        WriteText(STDERR_FILENO, "pitch-duel: ");
        WriteText(STDERR_FILENO, line);
        WriteText(STDERR_FILENO, "pitch-duel: a crash report is in ");
        WriteText(STDERR_FILENO, path);
        WriteText(STDERR_FILENO, "\n");
    } else {
        WriteText(STDERR_FILENO, "pitch-duel: ");
        WriteText(STDERR_FILENO, line);
        WriteText(STDERR_FILENO, "pitch-duel: the crash report could not be written to ");
        WriteText(STDERR_FILENO, path);
        WriteText(STDERR_FILENO, "; here it is:\n");
        WriteText(STDERR_FILENO, gHeader);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    }
    // The handler was reset on entry: the signal, pending until we return, ends the process.
    raise(sig);
}

}  // namespace

namespace CrashReport {

std::string FileName(long long unixSeconds) {
    char name[64];
    Buffer out{name, sizeof name};
    AddFileName(out, unixSeconds);
    return name;
}

void Install(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    Buffer dir{gFolder, sizeof gFolder};
    dir.Add(folder.c_str());

    Buffer header{gHeader, sizeof gHeader};
    header.Add("version: ");
    header.Add(Version::Line().c_str());
    header.Add("\ncommand line:");
    for (const std::string& arg : args) {
        header.Add(" ");
        header.Add(arg.c_str());
    }
    header.Add("\n");

    // The first walk loads the unwinder, which allocates: done here, not in the handler.
    void* warm[4];
    backtrace(warm, 4);

    stack_t alternate{};
    alternate.ss_sp = gAltStack;
    alternate.ss_size = sizeof gAltStack;
    sigaltstack(&alternate, nullptr);

    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action as the handler starts, so its closing raise ends
    // the process; SA_ONSTACK runs it on the stack set above.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int sig : kSignals) {
        sigaction(sig, &action, nullptr);
    }
}

}  // namespace CrashReport
