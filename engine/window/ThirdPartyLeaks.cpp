/*
 * Keeps leak reports from graphics and desktop libraries quiet, by naming them to LeakSanitizer
 * and by pinning loaded libraries in memory.
 */
#include "engine/window/ThirdPartyLeaks.h"

#include <dlfcn.h>
#include <link.h>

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

namespace engine {

void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // Only absolute paths are pinned; the main program is listed with an empty name.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
                // Already loaded: this only marks it never to be unloaded.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // A non-zero result would stop the iteration early.
            return 0;
        },
        nullptr);
}

}  // namespace engine
