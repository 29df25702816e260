// Pinning the loaded libraries (done once the window is up) must not wait on a library being
// opened on another thread at that moment, as the sound card's worker does while the window starts.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "engine/window/ThirdPartyLeaks.h"

namespace {

TEST(PinLoadedLibraries, DoesNotWaitOnAnOpenOnAnotherThread) {
    std::atomic<bool> stop = false;
    std::atomic<int> opened = 0;
    // A library this program is not linked with, so that each open maps it again and each close
    // drops it: the loader's locks are taken as for any library opened at run time.
    std::thread opener([&] {
        while (!stop) {
            if (void* library = ::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL)) {
                ::dlclose(library);
                ++opened;
            }
        }
    });
    auto pinning = std::async(std::launch::async, [] {
        for (int i = 0; i < 200; ++i) {
            engine::PinLoadedLibraries();
        }
    });
    if (pinning.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // Frozen threads cannot be joined: the test program stops here with the failure.
        ADD_FAILURE() << "pinning froze beside an open on another thread";
        std::_Exit(1);
    }
    stop = true;
    opener.join();
    EXPECT_GT(opened.load(), 0);
}

}  // namespace
