/*
 * Holds callbacks under one mutex until their due time has come.
 */
#include "platform/ads/CallbackQueue.h"

#include <utility>

namespace platform {

void CallbackQueue::Post(AdCallback callback, double due) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({std::move(callback), due});
}

void CallbackQueue::Drain(double now, std::vector<AdCallback>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Entry> later;
    for (Entry& e : entries_) {
        // A callback due exactly at now is handed over. With dues 5, 2 and 3 posted in that order
        // and now at 3, out gains the second and third, and the first stays queued.
        if (e.due <= now) {
            out.push_back(std::move(e.callback));
        } else {
            later.push_back(std::move(e));
        }
    }
    entries_ = std::move(later);
}

std::size_t CallbackQueue::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

}  // namespace platform
