#pragma once
// The hand-over of ad callbacks from the thread that produced them to the main thread. Any
// thread may Post; only the main thread drains. A callback carries the real time at which it
// is due, so a network can model latency on the game's clock (the virtual one in tests and
// headless runs) instead of sleeping.

#include <mutex>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace platform {

class CallbackQueue {
public:
    void Post(AdCallback callback, double due = 0);
    // Moves the callbacks due at now into out, in posting order; later ones wait. A callback
    // due later does not hold back one due earlier that was posted after it.
    void Drain(double now, std::vector<AdCallback>& out);
    std::size_t Pending() const;

private:
    struct Entry {
        AdCallback callback;
        double due;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace platform
