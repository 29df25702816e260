#pragma once
// The remote configuration service: fetches the remote settings document (a JSON object of
// key -> value) from an http(s):// or file:// address on a worker thread, and continues every
// completion on the main thread, in Poll(). A fetched document becomes the active values only
// when activated, so the game can refuse a document it finds broken and keep what it had.
//
// The document is outside input: it is refused unless it is one JSON object, no bigger than the
// body cap, nested no deeper than kMaxDepth, in valid UTF-8, with at most kMaxKeys entries.
// A fetch always asks the server (nothing is reused by age); one asked while another runs is
// answered "pending" at once.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/remote/HttpClient.h"

namespace platform {

// One remote value, readable as a number, a text or a flag. Objects and arrays read as their
// JSON text.
struct RemoteValue {
    std::string text;
    double AsNumber() const;
    bool AsBool() const;
    const std::string& AsText() const { return text; }
};
using RemoteValues = std::vector<std::pair<std::string, RemoteValue>>;  // in key order

class RemoteConfigService {
public:
    static constexpr int kMaxDepth = 16;
    static constexpr std::size_t kMaxKeys = 64;

    enum class FetchStatus { Success, Failure, Pending };
    enum class FailureReason { None, Error, Throttled };
    struct Settings {
        std::string url;  // empty: no fetch is possible, every one fails at once
        long connectTimeoutMs = 3000;
        long totalTimeoutMs = 8000;
        std::size_t maxBodyBytes = 256 * 1024;
        // Poll waits for a fetch under way (at most its time-outs) instead of looking again
        // next frame: a run on a virtual clock then sees the answer at the same frame however
        // long the fetch took, so the same seed plays the same game.
        bool waitForFetch = false;
    };
    struct FetchInfo {
        FetchStatus lastFetchStatus = FetchStatus::Failure;
        FailureReason lastFailureReason = FailureReason::None;
        double throttledEndTime = 0;  // seconds since the epoch
        std::string fetchTime;        // "YYYY-MM-DD HH:MM:SS" of the last successful fetch
        std::string error;            // why the last fetch failed
    };

    RemoteConfigService(std::unique_ptr<HttpClient> client, Settings settings);
    // Abandons a running fetch; its completion never runs.
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // done runs in a later Poll, on the main thread, once the fetch ended.
    void FetchAsync(std::function<void()> done);
    // Makes the fetched values the active ones; done(fetchTime) runs in a later Poll.
    void ActivateAsync(std::function<void(const std::string&)> done = {});
    const FetchInfo& Info() const { return info_; }
    const RemoteValues& fetched() const { return fetched_; }
    const std::string& fetchedText() const { return fetchedText_; }
    const RemoteValues& GetAll() const { return active_; }
    // Runs the completions that are due (with waitForFetch, the one of a fetch under way too).
    // Main thread only.
    void Poll();
    bool busy() const { return running_; }

    // The checks and the reading every document goes through (also a cached one).
    static bool ParseDocument(std::string_view text, RemoteValues& out, std::string& error);
    // Deepest nesting of objects and arrays, counted without parsing, so a hostile document can
    // be refused before any parser walks it.
    static int NestingDepth(std::string_view text);

private:
    void Post(std::function<void()> call);
    void Finish(HttpResponse response, std::function<void()> done);

    std::unique_ptr<HttpClient> client_;
    Settings settings_;
    FetchInfo info_;
    RemoteValues fetched_;
    std::string fetchedText_;
    RemoteValues active_;
    bool running_ = false;  // main thread's view
    std::atomic<bool> cancel_{false};
    std::thread worker_;
    std::mutex mutex_;
    std::vector<std::function<void()>> due_;
};

}  // namespace platform
