/*
 * Fetches a JSON object of settings on a worker thread and delivers every result through Poll. The
 * worker only sends the request and posts a closure; parsing, the status in info_ and the callers'
 * callbacks all run on the thread that calls Poll, so mutex_ has to guard only the list of due
 * calls. Settings pass through two stages: a successful fetch replaces fetched_, and ActivateAsync
 * copies that to active_. Without calls to Poll a fetch never completes.
 */
#include "platform/remote/RemoteConfigService.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

namespace platform {

// Counts open brackets outside strings, in one pass and without recursion, so the depth is known
// before the parser sees the text. {"a":[1,{"b":2}]} gives 3, and {"a":"[["} gives 1. Stray
// closing brackets can take depth below zero, but the parser refuses such text.
int RemoteConfigService::NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

namespace {

std::string Now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

double RemoteValue::AsNumber() const {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // When strtod reads nothing, end stays at the start and the result is 0. A leading number is
    // enough: "12px" gives 12.
    return end != text.c_str() ? v : 0;
}

bool RemoteValue::AsBool() const {
    return text == "true" || text == "1";
}

bool RemoteConfigService::ParseDocument(std::string_view text, RemoteValues& out,
                                        std::string& error) {
    if (NestingDepth(text) > kMaxDepth) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    if (text.find('\0') != std::string_view::npos) {
        error = "not JSON (a NUL byte in it)";  // the parser would stop there, the rest unread
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON (or not UTF-8)";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object of settings";
        return false;
    }
    if (doc.size() > kMaxKeys) {
        error = "more than " + std::to_string(kMaxKeys) + " settings";
        return false;
    }
    // Collected apart from out, so a document refused halfway leaves the caller's values as they
    // were.
    RemoteValues values;
    for (const auto& [key, value] : doc.items()) {
        if (key.empty()) {
            error = "a setting without a name";
            return false;
        }
        RemoteValue v;
        // Strings are kept without their quotes and other values as JSON text, so true and "true"
        // both end up as the text true and read alike through AsBool. A nested object stays as its
        // compact JSON.
        if (value.is_string()) {
            v.text = value.get<std::string>();
        } else if (value.is_null()) {
            error = "setting \"" + key + "\" is null";
            return false;
        } else {
            v.text = value.dump();
        }
        values.emplace_back(key, std::move(v));
    }
    out = std::move(values);
    return true;
}

RemoteConfigService::RemoteConfigService(std::unique_ptr<HttpClient> client, Settings settings)
    : client_(std::move(client)), settings_(std::move(settings)) {}

RemoteConfigService::~RemoteConfigService() {
    // Set before the join, so a transfer under way stops early instead of running to its time-out.
    // The worker uses this object, so it must end before the members go. Calls still in due_ are
    // discarded without being run.
    cancel_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

void RemoteConfigService::Post(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(mutex_);
    due_.push_back(std::move(call));
}

void RemoteConfigService::Poll() {
    // With waitForFetch the result arrives in this very Poll: the join ensures the completion is
    // in due_ before the swap below.
    if (settings_.waitForFetch && running_ && worker_.joinable()) {
        worker_.join();  // it posts its completion, then ends
    }
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so the calls run unlocked: a callback may start another fetch, whose Post
        // would otherwise lock the mutex a second time. What it posts waits for the next Poll.
        due.swap(due_);
    }
    for (auto& call : due) {
        call();
    }
}

void RemoteConfigService::FetchAsync(std::function<void()> done) {
    // running_ is cleared in Finish, not when the worker ends, so a fetch counts as running until
    // Poll has delivered it. A second caller is told Pending at the next Poll and does not wait
    // for the first one's result.
    if (running_) {
        Post([this, done = std::move(done)] {
            info_.lastFetchStatus = FetchStatus::Pending;
            done();
        });
        return;
    }
    if (settings_.url.empty() || !client_) {
        Post([this, done = std::move(done)] {
            info_.lastFetchStatus = FetchStatus::Failure;
            info_.lastFailureReason = FailureReason::Error;
            info_.error = "no remote settings address is set";
            done();
        });
        return;
    }
    if (worker_.joinable()) {
        worker_.join();  // the last one has ended (running_ is clear): this returns at once
    }
    running_ = true;
    HttpRequest request;
    request.url = settings_.url;
    request.connectTimeoutMs = settings_.connectTimeoutMs;
    request.totalTimeoutMs = settings_.totalTimeoutMs;
    request.maxBodyBytes = settings_.maxBodyBytes;
    request.cancel = &cancel_;
    request.headers = {"Accept: application/json", "Cache-Control: no-cache"};
    worker_ = std::thread([this, request = std::move(request), done = std::move(done)]() mutable {
        HttpResponse response = client_->Send(request);
        // Cancelled means the service is being destroyed, so nothing is posted and done is not
        // called.
        if (cancel_) {
            return;
        }
        Post([this, response = std::move(response), done = std::move(done)]() mutable {
            Finish(std::move(response), std::move(done));
        });
    });
}

void RemoteConfigService::Finish(HttpResponse response, std::function<void()> done) {
    running_ = false;
    RemoteValues values;
    std::string error = response.error;
    // ParseDocument runs only on a complete answer, and a broken document is then treated like a
    // failed request.
    if (response.ok && !ParseDocument(response.body, values, error)) {
        response.ok = false;
        error = "the remote settings are broken: " + error;
    }
    if (response.ok) {
        info_.lastFetchStatus = FetchStatus::Success;
        info_.lastFailureReason = FailureReason::None;
        info_.fetchTime = Now();
        info_.error.clear();
        // Replaced only on success: after a failed fetch the last good settings can still be
        // activated.
        fetched_ = std::move(values);
        fetchedText_ = std::move(response.body);
    } else {
        info_.lastFetchStatus = FetchStatus::Failure;
        info_.error = error;
        if (response.status == 429) {
            info_.lastFailureReason = FailureReason::Throttled;
            // Seconds since the epoch, one minute from now: a 429 received at 1000 gives 1060.
            info_.throttledEndTime =
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                    .count() +
                60;
        } else {
            info_.lastFailureReason = FailureReason::Error;
        }
    }
    done();
}

void RemoteConfigService::ActivateAsync(std::function<void(const std::string&)> done) {
    // The copy happens at once and only the callback waits for Poll. fetched_ keeps its values, so
    // activating again without a new fetch changes nothing.
    active_ = fetched_;
    if (done) {
        Post([this, done = std::move(done)] { done(info_.fetchTime); });
    }
}

}  // namespace platform
