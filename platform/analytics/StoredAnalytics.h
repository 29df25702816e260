#pragma once
// The analytics the game runs on: an event logged on the main thread is only pushed on a queue;
// a worker thread appends what is queued to the event store and, when a collector address is
// set, uploads the oldest events in batches as JSON:
//
//     POST <collector>   {"events": [{"id": "...", "name": "...", "time": 1700000000.5,
//                                     "params": {"state": "win"}}, ...],
//                         "dropped": 3}
//
// An event leaves the store only once the collector answered 2xx, and it leaves at once, in a
// commit made durable before anything else, so a batch the game heard acknowledged is never sent
// again. Delivery is still at least once: after an answer that was lost (a dropped connection, a
// game killed while the batch was on its way) the same events go again with the same ids, and
// the collector keeps each id once. A failed upload is retried after 1, 2, 4 ... up to 64 s. The
// queue and the store are capped; past the cap the oldest go, and "dropped" counts them since
// the store was made (a total, not a difference).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/EventStore.h"
#include "platform/remote/HttpClient.h"

namespace platform {

class StoredAnalytics final : public AnalyticsSdk {
public:
    struct Settings {
        std::filesystem::path storeFile;  // empty: in memory
        std::string collectorUrl;         // empty: events stay in the store
        int batchSize = 50;
        std::int64_t storeCap = 20000;
        // What the stored events may take, their text: without a collector the store stops
        // growing there (about a hundred matches' worth; the file stays near 1 MB).
        std::int64_t storeCapBytes = 512 << 10;
        std::size_t queueCap = 5000;
        double retryBaseSeconds = 1;
        double retryMaxSeconds = 64;
        long connectTimeoutMs = 3000;
        long totalTimeoutMs = 10000;
        // At the end of the run an upload under way gets this long to hear its answer before
        // it is abandoned: abandoned, its events go again next run, though the collector may
        // have them already.
        double stopGraceSeconds = 2;
    };

    StoredAnalytics(Settings settings, std::unique_ptr<HttpClient> client);
    // Stores what is still queued, then stops; an upload under way is given stopGraceSeconds to
    // end, then abandoned.
    ~StoredAnalytics() override;

    void LogEvent(std::string name, AnalyticsParams params = {}) override;

    // Blocks until everything logged so far is stored (and, with uploads on, until the store is
    // empty or an upload failed). For shutdown and tests; false on time-out.
    bool WaitIdle(double seconds);

    std::int64_t uploadedEvents() const { return uploaded_; }
    int failedUploads() const { return failedUploads_; }
    std::int64_t droppedFromQueue();

    // Parameters as the store keeps them: [["state", "win"], ["value", 0.25]].
    static std::string ParamsJson(const AnalyticsParams& params);
    static std::string BatchJson(const std::vector<StoredEvent>& events, std::int64_t dropped);

private:
    struct Queued {
        std::string name;
        AnalyticsParams params;
        double time;
    };
    void Run();
    bool Upload(EventStore& store);

    Settings settings_;
    std::unique_ptr<HttpClient> client_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Queued> queue_;
    std::int64_t queueDropped_ = 0;  // guarded by mutex_; moved into the store by the worker
    std::int64_t queueDroppedTotal_ = 0;
    bool busy_ = false;  // the worker is storing or uploading
    bool stop_ = false;
    bool finished_ = false;  // the worker has returned (guarded by mutex_)
    std::condition_variable finishedCv_;
    std::atomic<bool> cancel_{false};
    std::atomic<std::int64_t> uploaded_{0};
    std::atomic<int> failedUploads_{0};
    std::thread worker_;
};

}  // namespace platform
