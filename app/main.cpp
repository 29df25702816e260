/*
 * Takes the process from its arguments to an exit code. The options first pass a row of early
 * exits for help, version, the analytics report, a missing display and a bad device profile. Only
 * then are crash reports installed and GameApp built, and from there each return is preceded by
 * app.Shutdown.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AnalyticsReport.h"
#include "app/CommandLine.h"
#include "app/CrashReport.h"
#include "app/GameApp.h"
#include "app/Version.h"
#include "engine/core/Paths.h"
#include "engine/window/ThirdPartyLeaks.h"
#include "engine/window/Window.h"
#include "platform/device/DeviceFacts.h"

namespace {

// A plain start where nobody could see a window: what to do instead.
void SayHowToPlay() {
    std::fputs(
        "pitch-duel: there is no display to open the game's window on (neither DISPLAY nor\n"
        "WAYLAND_DISPLAY is set).\n"
        "  To play, start it from a desktop session, or over ssh -X.\n"
        "  To watch the bot play a match here:  pitch-duel --headless --autoplay\n"
        "  To take a picture of the game:       xvfb-run -a -s \"-screen 0 1280x720x24\" "
        "pitch-duel --window --autoplay --frames 240 --screenshot shot.png\n"
        "  pitch-duel --help lists every option.\n",
        stderr);
}

// Joins with single spaces and no quoting, so an argument containing a space reads like two. Good
// for a log line, not for parsing back.
std::string CommandText(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += (text.empty() ? "" : " ") + arg;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken first, so the launch time handed to GameApp covers argument parsing too.
    const auto launch = std::chrono::steady_clock::now();
    engine::Paths::SetInvokedAs(argc > 0 ? argv[0] : "");
    // argc may be 0, and min then gives an empty range instead of one that starts past its end.
    // With argc 3 the range holds arguments 1 and 2.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    Options options;
    std::string error;
    // Paths are checked only if parsing succeeded; whichever step fails fills the same error text.
    if (!CommandLine::Parse(args, options, error) || !CommandLine::CheckPaths(options, error)) {
        std::fprintf(stderr, "pitch-duel: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", Version::Line().c_str());
        return 0;
    }
    // Has to come before CrashReport::Install, which is given DataDir().
    if (!options.dataDir.empty()) {
        engine::Paths::SetDataDir(options.dataDir);
    }
    if (options.analyticsReport) {
        return AnalyticsReport::Print();
    }
    // Other arguments that neither ask for a window nor for headless go on without a display.
    if (!options.headless && !engine::Window::DisplayNamed()) {
        if (args.empty()) {
            SayHowToPlay();
            return 2;
        }
        if (options.window) {
            std::fputs(
                "pitch-duel: a window (--window, --screens) needs a display, and none is set "
                "(neither DISPLAY nor WAYLAND_DISPLAY); run it under xvfb-run, or use "
                "--headless\n",
                stderr);
            return 2;
        }
    }
    if (!options.deviceProfile.empty()) {
        // Loaded only to report a bad profile early; facts is dropped, and Init gets the options.
        platform::DeviceFacts facts;
        if (!platform::DeviceFacts::LoadProfile(options.deviceProfile, facts, error)) {
            std::fprintf(stderr, "pitch-duel: --device-profile: %s\n", error.c_str());
            return 2;
        }
    }
    // Unlike args, this includes the program's own name.
    std::vector<std::string> commandLine(argv, argv + argc);
    CrashReport::Install(engine::Paths::DataDir(), commandLine);
    GameApp app;
    app.SetLaunchTime(launch);
    app.SetStartLine(Version::Line() + " started: " + CommandText(commandLine));
    if (!app.Init(options)) {
        app.Shutdown();
        return app.startFailureCode();
    }
    if (app.windowed()) {
        engine::PinLoadedLibraries();
    }
    // Asked of the app's engine after Init, so a wrong scene name is reported here and not with
    // the parsing errors.
    if (!app.engine().scenes().Has(options.scene)) {
        std::fprintf(stderr, "pitch-duel: unknown scene '%s'\n%s", options.scene.c_str(),
                     CommandLine::Usage().c_str());
        app.Shutdown();
        return 2;
    }
    const int code = app.Run();
    app.Shutdown();
    return code;
}
