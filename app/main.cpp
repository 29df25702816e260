#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

// The sanitizer build checks for leaks at exit. The OpenGL driver (Mesa) and D-Bus (started by
// SDL's video subsystem) keep process-wide allocations they never free; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libX11.so\n";
}

namespace {

// The driver is unloaded when the window closes, which would leave its allocations without a
// library name to match; keeping every loaded library resident until exit avoids that.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const auto launch = std::chrono::steady_clock::now();
    const std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!CommandLine::Parse(args, options, error)) {
        std::fprintf(stderr, "pitch-duel: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    GameApp app;
    app.SetLaunchTime(launch);
    if (!app.Init(options)) {
        app.Shutdown();
        return 1;
    }
    if (app.windowed()) {
        PinLoadedLibraries();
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
