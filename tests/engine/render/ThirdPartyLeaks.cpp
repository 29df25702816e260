// The sanitizer build checks for leaks at exit. The system's OpenGL driver (Mesa) and D-Bus
// (started by SDL's video subsystem) keep a few process-wide allocations they never free; they
// are not ours, so they are suppressed here, by library. Mesa's driver is unloaded when the
// window's display connection closes, which would leave its allocations without a library name
// to match, so the suite keeps every library it loaded resident until exit (PinLoadedLibraries).

#include <dlfcn.h>
#include <link.h>

#include "tests/engine/render/ThirdPartyLeaks.h"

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

namespace testing_support {

void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
                // Already loaded: this only marks it never to be unloaded.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace testing_support
