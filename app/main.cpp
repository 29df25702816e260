#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AnalyticsReport.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/Paths.h"
#include "engine/window/ThirdPartyLeaks.h"
#include "platform/device/DeviceFacts.h"

int main(int argc, char** argv) {
    const auto launch = std::chrono::steady_clock::now();
    const std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!CommandLine::Parse(args, options, error) || !CommandLine::CheckPaths(options, error)) {
        std::fprintf(stderr, "pitch-duel: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.analyticsReport) {
        if (!options.dataDir.empty()) {
            engine::Paths::SetDataDir(options.dataDir);
        }
        return AnalyticsReport::Print();
    }
    if (!options.deviceProfile.empty()) {
        platform::DeviceFacts facts;
        if (!platform::DeviceFacts::LoadProfile(options.deviceProfile, facts, error)) {
            std::fprintf(stderr, "pitch-duel: --device-profile: %s\n", error.c_str());
            return 2;
        }
    }
    GameApp app;
    app.SetLaunchTime(launch);
    if (!app.Init(options)) {
        app.Shutdown();
        return 1;
    }
    if (app.windowed()) {
        engine::PinLoadedLibraries();
    }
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
