/*
 * Takes events from the caller's thread through a capped in-memory queue and hands them to one
 * worker thread, which stores them and posts the oldest to a collector. LogEvent only touches the
 * queue under mutex_. Run swaps the whole queue out and does its JSON, database and network work
 * unlocked, so logging never waits for those. The condition variables carry the rest: wake_ rouses
 * the worker, idle_ answers WaitIdle and finishedCv_ tells the destructor that the worker has left
 * its loop.
 */
#include "platform/analytics/StoredAnalytics.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using engine::Log;
using engine::Str;
using json = nlohmann::json;

namespace platform {
namespace {

double EpochSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

StoredAnalytics::StoredAnalytics(Settings settings, std::unique_ptr<HttpClient> client)
    : settings_(std::move(settings)), client_(std::move(client)) {
    // Started in the body, once every member is initialised, because Run uses them from its first
    // line.
    worker_ = std::thread([this] { Run(); });
}

StoredAnalytics::~StoredAnalytics() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between checking its state and going to
    // sleep.
    stop_ = true;
    wake_.notify_all();
    finishedCv_.wait_for(lock, std::chrono::duration<double>(settings_.stopGraceSeconds),
                         [this] { return finished_; });
    lock.unlock();
    // Set only after the grace period: the transfer polls this flag, so setting it sooner would
    // cut off an upload that could still hear its answer. If the worker has already finished, it
    // changes nothing.
    cancel_ = true;
    worker_.join();
}

void StoredAnalytics::LogEvent(std::string name, AnalyticsParams params) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A full queue gives up its oldest event for the new one. Two counts go up: queueDropped_
        // is handed to the store and reset by the worker, queueDroppedTotal_ keeps growing for
        // droppedFromQueue.
        if (queue_.size() >= settings_.queueCap) {
            queue_.pop_front();
            ++queueDropped_;
            ++queueDroppedTotal_;
        }
        queue_.push_back({std::move(name), std::move(params), EpochSeconds()});
    }
    wake_.notify_one();
}

std::string StoredAnalytics::ParamsJson(const AnalyticsParams& params) {
    json out = json::array();
    for (const AnalyticsParam& p : params) {
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            out.push_back({p.name, *text});
        } else {
            const double v = std::get<double>(p.value);
            // JSON has no NaN or infinity, so such a value is kept as null and the parameter's
            // name survives.
            out.push_back({p.name, std::isfinite(v) ? json(v) : json(nullptr)});
        }
    }
    // Text that is not UTF-8 gets replacement characters; the default handler would throw, and
    // nothing in Run catches.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string StoredAnalytics::BatchJson(const std::vector<StoredEvent>& events,
                                       std::int64_t dropped) {
    json list = json::array();
    for (const StoredEvent& e : events) {
        json params = json::object();
        // Parsed with exceptions off: unreadable params give a discarded value, which is no array,
        // and the event goes out with an empty params object. When a name occurs twice the later
        // pair wins, so [["a",1],["a",2]] becomes {"a":2}.
        const json pairs = json::parse(e.params, nullptr, false);
        if (pairs.is_array()) {
            for (const json& pair : pairs) {
                if (pair.is_array() && pair.size() == 2 && pair[0].is_string()) {
                    params[pair[0].get<std::string>()] = pair[1];
                }
            }
        }
        list.push_back({{"id", e.id}, {"name", e.name}, {"time", e.time}, {"params", params}});
    }
    return json{{"events", list}, {"dropped", dropped}}.dump(-1, ' ', false,
                                                             json::error_handler_t::replace);
}

std::int64_t StoredAnalytics::droppedFromQueue() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queueDroppedTotal_;
}

bool StoredAnalytics::WaitIdle(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the worker empties it before it writes, and busy_ covers that
    // gap.
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return queue_.empty() && !busy_; });
}

void StoredAnalytics::Run() {
    std::unique_ptr<EventStore> store = EventStore::Open(settings_.storeFile);
    const bool uploads = !settings_.collectorUrl.empty() && client_ != nullptr;
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextUpload = Clock::now();
    int failures = 0;
    // Only this thread writes the store, so its count is kept here and read from the store with
    // the queue unlocked: a count is a scan of the table, and LogEvent must never wait for one.
    std::int64_t stored = uploads ? store->Count() : 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Once stopping, no new upload starts: only one under way may still end.
        const bool uploadDue = uploads && !stop_ && Clock::now() >= nextUpload && stored > 0;
        // Idle means nothing queued and no upload due now; events waiting out a retry delay still
        // count as idle. The lock is held from this test until the wait releases it, so an event
        // logged in between is not overlooked.
        if (queue_.empty() && !uploadDue) {
            busy_ = false;
            idle_.notify_all();
            if (stop_) {
                finished_ = true;
                finishedCv_.notify_all();
                return;
            }
            if (uploads && stored > 0) {
                wake_.wait_until(lock, nextUpload);
            } else {
                wake_.wait(lock);
            }
            continue;
        }
        busy_ = true;
        std::deque<Queued> batch;
        batch.swap(queue_);
        // Taken under the same lock as the batch, so each drop is added to the store's total once.
        const std::int64_t dropped = std::exchange(queueDropped_, 0);
        const bool stopping = stop_;
        lock.unlock();

        std::vector<StoredEvent> events;
        events.reserve(batch.size());
        for (Queued& q : batch) {
            events.push_back({0, {}, std::move(q.name), ParamsJson(q.params), q.time});
        }
        store->Append(events);
        store->AddDropped(dropped);
        // Trimmed after the append, so the caps take in the new events, and counted after both
        // trims.
        store->TrimTo(settings_.storeCap);
        store->TrimToBytes(settings_.storeCapBytes);
        stored = uploads ? store->Count() : 0;
        if (uploads && !stopping && Clock::now() >= nextUpload && stored > 0) {
            const bool sent = Upload(*store);
            stored = store->Count();
            if (sent) {
                failures = 0;
                // Due again at once, so a backlog goes out batch after batch, with newly queued
                // events stored in between.
                nextUpload = Clock::now();
            } else {
                ++failures;
                // With the default settings the first failure waits 1 * 2^0 = 1 s, the third 4 s,
                // and the seventh and later ones 64 s. The exponent stops at 16 to keep the power
                // small however long the collector stays away.
                const double wait = std::min(
                    settings_.retryMaxSeconds,
                    settings_.retryBaseSeconds * std::pow(2.0, std::min(failures - 1, 16)));
                nextUpload = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(wait));
            }
        }
        lock.lock();
        if (stop_) {
            nextUpload = Clock::time_point::max();  // store what is left, upload nothing more
        }
    }
}

bool StoredAnalytics::Upload(EventStore& store) {
    const std::vector<StoredEvent> events = store.Oldest(settings_.batchSize);
    HttpRequest request;
    request.url = settings_.collectorUrl;
    request.method = "POST";
    request.body = BatchJson(events, store.Dropped());
    request.headers = {"Content-Type: application/json"};
    request.connectTimeoutMs = settings_.connectTimeoutMs;
    request.totalTimeoutMs = settings_.totalTimeoutMs;
    // The answer's body is not read, but one longer than this makes the request fail, and the
    // events stay stored.
    request.maxBodyBytes = 64 * 1024;
    request.cancel = &cancel_;
    const HttpResponse response = client_->Send(request);
    if (!response.ok) {
        ++failedUploads_;
        // Only the first failure of the run is logged; later ones just count.
        if (failedUploads_ == 1) {
            Log::Warning("analytics: upload to the collector failed (" + response.error +
                         "); the events wait in the store and go later");
        }
        return false;
    }
    std::vector<std::int64_t> seqs;
    for (const StoredEvent& e : events) {
        seqs.push_back(e.seq);
    }
    store.Remove(seqs);
    uploaded_ += static_cast<std::int64_t>(events.size());
    return true;
}

}  // namespace platform
