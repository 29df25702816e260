/*
 * Checks that analytics events are stored on disk, uploaded in batches and removed once a
 * collector accepts them. Most upload tests run the real HTTP client against a loopback server
 * whose handler notes the ids it receives, so lost and repeated events can both be counted. The
 * storage tests give no URL and no client, wait for the worker to go idle, and then open the same
 * file through EventStore. Inner scopes matter throughout: they end one run, and close its store,
 * before the file is inspected or the next run starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/analytics/EventStore.h"
#include "platform/analytics/StoredAnalytics.h"
#include "tests/engine/store/FaultVfs.h"
#include "tests/platform/remote/LoopbackServer.h"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::StoredAnalytics;

namespace {

// The process id and the test name keep parallel runs and different tests apart. The path is the
// same for every call within one test, and each call deletes what is there, so a test may call it
// again only when it is done with the earlier contents.
fs::path FreshDir() {
    std::string name = "pd-analytics-";
    name += std::to_string(::getpid());
    name += ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Settings that make failures quick: retries wait from 20 to 100 milliseconds and a request is
// given up after a second, so a stalled upload and its retry fit within the five seconds or so of
// WaitFor. An empty URL is used by the tests that only store.
StoredAnalytics::Settings Quick(const fs::path& dir, const std::string& url) {
    StoredAnalytics::Settings s;
    s.storeFile = dir / "analytics.db";
    s.collectorUrl = url;
    s.batchSize = 10;
    s.retryBaseSeconds = 0.02;
    s.retryMaxSeconds = 0.1;
    s.connectTimeoutMs = 500;
    s.totalTimeoutMs = 1000;
    return s;
}

// The collector's side: every event it was sent, by id, and the batches.
struct Collector {
    std::mutex mutex;
    std::vector<json> batches;
    // A multiset keeps repeated ids. Comparing its size with that of a set built from it shows
    // whether anything arrived twice.
    std::multiset<std::string> ids;
    int failFirst = 0;  // answer 500 to this many batches (after receiving them)
    std::chrono::milliseconds answerAfter{0};  // a slow collector: the time it takes to answer
    // Runs on the server's side while the test thread looks on, so everything shared is touched
    // under the mutex. The events are noted before the answer is chosen, so a batch answered with
    // 500 still counts as received, just like one whose acknowledgement got lost.
    LoopbackServer::Answer Take(const LoopbackServer::Request& r) {
        std::unique_lock<std::mutex> lock(mutex);
        const json batch = json::parse(r.body);
        batches.push_back(batch);
        for (const json& e : batch["events"]) {
            ids.insert(e["id"].get<std::string>());
        }
        // Released for the pause so that a test can see the batch while its answer is still
        // pending. Held throughout, the lock would hide the batch until the pause was over.
        lock.unlock();
        std::this_thread::sleep_for(answerAfter);
        lock.lock();
        if (failFirst > 0) {
            --failFirst;
            return {500, "try later"};
        }
        return {200, "{}"};
    }
};

// Tries for about five seconds and returns false when time runs out, so callers have to assert the
// result. The condition is called with no lock held and may take the collector's mutex itself.
bool WaitFor(const std::function<bool()>& what) {
    for (int i = 0; i < 1000; ++i) {
        if (what()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

TEST(StoredAnalytics, UploadsInBatchesWithParametersAndIds) {
    // A machine where the loopback server cannot be reached skips the test, since a failure there
    // would say nothing about the uploads.
    if (!LoopbackServer::Reachable()) {
        GTEST_SKIP() << LoopbackServer::kUnreachable;
    }
    Collector collector;
    LoopbackServer server([&](const LoopbackServer::Request& r) { return collector.Take(r); });
    const fs::path dir = FreshDir();
    {
        StoredAnalytics analytics(Quick(dir, server.Url("/collect")),
                                  std::make_unique<platform::CurlHttpClient>());
        // With at most 10 events in a batch, 25 need at least three. There may be more, because
        // the worker can send a partly filled batch while the loop is still logging, so the test
        // sets a lower bound on batches and an upper one on their size.
        for (int i = 0; i < 25; ++i) {
            analytics.LogEvent("menu_flow", {{"state", std::string("main_menu")}, {"n", 1.0 * i}});
        }
        ASSERT_TRUE(WaitFor([&] { return analytics.uploadedEvents() == 25; }));
    }
    std::lock_guard<std::mutex> lock(collector.mutex);
    ASSERT_GE(collector.batches.size(), 3u);
    for (const json& b : collector.batches) {
        EXPECT_LE(b["events"].size(), 10u);
        EXPECT_EQ(b["dropped"], 0);
    }
    // The first event sent is the first one logged, with i at 0, so n is 0.0. Parameters arrive as
    // an object keyed by name.
    const json& first = collector.batches[0]["events"][0];
    EXPECT_EQ(first["name"], "menu_flow");
    EXPECT_EQ(first["params"]["state"], "main_menu");
    EXPECT_EQ(first["params"]["n"], 0.0);
    EXPECT_EQ(first["id"].get<std::string>().size(), 32u);
    // The two checks belong together: 25 received rules out losses and repeats in number, and 25
    // distinct rules out one event standing in for another.
    EXPECT_EQ(collector.ids.size(), 25u);
    EXPECT_EQ(std::set<std::string>(collector.ids.begin(), collector.ids.end()).size(), 25u);
    EXPECT_EQ(platform::EventStore::Open(dir / "analytics.db")->Count(), 0)
        << "delivered events leave the store";
}

TEST(StoredAnalytics, RetriesAfterFailuresWithTheSameIdsSoDuplicatesCanBeDropped) {
    if (!LoopbackServer::Reachable()) {
        GTEST_SKIP() << LoopbackServer::kUnreachable;
    }
    Collector collector;
    collector.failFirst = 3;  // received, but the answer says no: a lost acknowledgement
    LoopbackServer server([&](const LoopbackServer::Request& r) { return collector.Take(r); });
    const fs::path dir = FreshDir();
    // Started before the analytics object so that no warning from its worker is missed.
    engine::LogCapture log;
    StoredAnalytics analytics(Quick(dir, server.Url()),
                              std::make_unique<platform::CurlHttpClient>());
    for (int i = 0; i < 5; ++i) {
        analytics.LogEvent("ad_banner");
    }
    ASSERT_TRUE(WaitFor([&] { return analytics.uploadedEvents() == 5; }));
    // At least three, as each of the first three batches was answered with 500.
    EXPECT_GE(analytics.failedUploads(), 3);
    // Declared last and so released first, before the analytics object and the server shut down;
    // the server's handler needs the same mutex.
    std::lock_guard<std::mutex> lock(collector.mutex);
    const std::set<std::string> unique(collector.ids.begin(), collector.ids.end());
    EXPECT_EQ(unique.size(), 5u) << "a resent event keeps its id";
    // If all five events travel in one batch, it is sent four times and the collector holds 20
    // ids, of which 5 are distinct.
    EXPECT_GT(collector.ids.size(), unique.size()) << "the collector saw duplicates to drop";
    EXPECT_EQ(log.Count("upload to the collector failed"), 1) << "one warning, not one a retry";
}

// The run ends while a batch is with a slow collector: its answer is waited for, so the events
// it acknowledged are not sent again by the next run.
TEST(StoredAnalytics, ABatchAcknowledgedAsTheRunEndsIsNotSentAgain) {
    Collector collector;
    collector.answerAfter = std::chrono::milliseconds(300);
    LoopbackServer server([&](const LoopbackServer::Request& r) { return collector.Take(r); });
    const fs::path dir = FreshDir();
    {
        StoredAnalytics analytics(Quick(dir, server.Url()),
                                  std::make_unique<platform::CurlHttpClient>());
        for (int i = 0; i < 5; ++i) {
            analytics.LogEvent("menu_flow");
        }
        // Waits until the collector has the batch but is still pausing for 300 milliseconds.
        // Leaving the scope then destroys the analytics object with the answer outstanding, which
        // is the moment under test.
        ASSERT_TRUE(WaitFor([&] {
            std::lock_guard<std::mutex> lock(collector.mutex);
            return !collector.batches.empty();
        }));
    }  // the run ends with the answer on its way
    {
        // Opens the same folder, so any event the first run did not remove from the store would be
        // sent again here.
        StoredAnalytics next(Quick(dir, server.Url()),
                             std::make_unique<platform::CurlHttpClient>());
        next.LogEvent("session_start");
        ASSERT_TRUE(WaitFor([&] { return next.uploadedEvents() == 1; }));
    }
    std::lock_guard<std::mutex> lock(collector.mutex);
    // Five events from the first run and one from the second. A batch sent again would push the
    // number above 6, while a lost one would leave it below.
    EXPECT_EQ(collector.ids.size(), 6u) << "each event once";
    EXPECT_EQ(std::set<std::string>(collector.ids.begin(), collector.ids.end()).size(), 6u);
}

TEST(StoredAnalytics, EveryCollectorFaultIsRetriedUntilTheEventsAreDelivered) {
    if (!LoopbackServer::Reachable()) {
        GTEST_SKIP() << LoopbackServer::kUnreachable;
    }
    using Fault = LoopbackServer::Fault;
    struct Case {
        const char* what;
        LoopbackServer::Answer fault;  // the answer to the first upload
    };
    // Several faults carry status 200, yet each is expected to count as a failed upload: a good
    // status alone does not prove delivery when the response is cut off, stalls or never ends.
    const Case cases[] = {
        {"500", {500, "busy"}},
        {"no HTTP at all", {200, "", Fault::Garbage}},
        {"cut mid-body", {200, "{\"ok\": true}", Fault::CloseMidBody}},
        {"stalls", {200, "", Fault::Stall}},
        {"endless body", {200, "", Fault::Endless}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These locals are declared before the server, whose handler refers to them, so they
        // outlive it.
        std::mutex mutex;
        std::multiset<std::string> ids;
        int requests = 0;
        LoopbackServer server([&](const LoopbackServer::Request& r) {
            std::lock_guard<std::mutex> lock(mutex);
            const json batch = json::parse(r.body);
            for (const json& e : batch["events"]) {
                ids.insert(e["id"].get<std::string>());
            }
            // Only the first request of a case meets the fault; the retry is accepted, which is
            // what makes exactly one failed upload the right number below.
            return ++requests == 1 ? c.fault : LoopbackServer::Answer{200, "{}"};
        });
        // The same path as in the previous pass, emptied again. That is possible because the last
        // pass has already destroyed its analytics object and closed its store.
        const fs::path dir = FreshDir();
        engine::LogCapture log;
        StoredAnalytics analytics(Quick(dir, server.Url()),
                                  std::make_unique<platform::CurlHttpClient>());
        for (int i = 0; i < 3; ++i) {
            analytics.LogEvent("menu_flow", {{"state", std::string("shop_menu")}});
        }
        ASSERT_TRUE(WaitFor([&] { return analytics.uploadedEvents() == 3; }));
        EXPECT_EQ(analytics.failedUploads(), 1);
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);
        // If the first upload held all three events, the collector has 6 ids. Even a first upload
        // of one event gives 4, so a repeat always shows.
        EXPECT_GT(ids.size(), 3u) << "the failed batch went again, with its ids";
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0) << "a fault is a warning, not an error";
    }
}

TEST(StoredAnalytics, KeepsEventsAcrossRunsWhenNoCollectorAnswers) {
    if (!LoopbackServer::Reachable()) {
        GTEST_SKIP() << LoopbackServer::kUnreachable;
    }
    const fs::path dir = FreshDir();
    {
        // The URL points at a local port where no collector is expected to answer, so the run ends
        // with its events undelivered and must leave them on disk.
        StoredAnalytics analytics(Quick(dir, "http://127.0.0.1:1/"),
                                  std::make_unique<platform::CurlHttpClient>());
        analytics.LogEvent("vsmatch_mode", {{"state", std::string("win")}});
        analytics.LogEvent("vsmatch_mode", {{"state", std::string("lose")}});
        analytics.LogEvent("Session_2_Minutes");
    }
    {
        // Opened in its own scope, so this handle is closed before the next analytics object uses
        // the file.
        const auto store = platform::EventStore::Open(dir / "analytics.db");
        const auto counts = store->CountsByName();
        ASSERT_EQ(counts.size(), 2u);
        EXPECT_EQ(counts[0], (std::pair<std::string, std::int64_t>{"vsmatch_mode", 2}));
        // In the store the parameters are text holding a list of name and value pairs, unlike the
        // object that is uploaded.
        EXPECT_EQ(store->Oldest(1).at(0).params, R"([["state","win"]])");
    }
    // The next start sends what was kept as soon as a collector answers, before any new event.
    Collector collector;
    LoopbackServer server([&](const LoopbackServer::Request& r) { return collector.Take(r); });
    StoredAnalytics analytics(Quick(dir, server.Url("/collect")),
                              std::make_unique<platform::CurlHttpClient>());
    // Nothing is logged in this run, so the three uploads can only be the events kept from the
    // first.
    EXPECT_TRUE(WaitFor([&] { return analytics.uploadedEvents() == 3; }));
}

TEST(StoredAnalytics, TheStoreIsCappedAndCountsWhatItDropped) {
    const fs::path dir = FreshDir();
    // With no URL and no client nothing is uploaded, so the cap is the one thing that can remove
    // events.
    StoredAnalytics::Settings s = Quick(dir, "");
    s.storeCap = 5;
    {
        StoredAnalytics analytics(s, nullptr);
        for (int i = 0; i < 12; ++i) {
            std::string name = "e";
            name += std::to_string(i);
            analytics.LogEvent(name);
        }
        // The worker has to be done with all twelve events before the run ends and the counts are
        // read.
        ASSERT_TRUE(analytics.WaitIdle(5));
    }
    const auto store = platform::EventStore::Open(dir / "analytics.db");
    EXPECT_EQ(store->Count(), 5);
    // Twelve events against a cap of five leave seven dropped, e0 to e6, so e7 is the oldest one
    // left.
    EXPECT_EQ(store->Dropped(), 7);
    EXPECT_EQ(store->Oldest(1).at(0).name, "e7") << "the oldest go first";
}

// Without a collector the file would grow with every match: the size cap keeps the newest events
// that fit, counts the rest as dropped, and the file stops growing.
TEST(StoredAnalytics, TheStoreKeepsWithinItsSizeCap) {
    const fs::path dir = FreshDir();
    StoredAnalytics::Settings s = Quick(dir, "");
    // The cap is 16384 bytes. At over 100 bytes an event that allows at most 163 to stay, and the
    // lower bound of 50 catches a cap that throws away far more than it needs to.
    s.storeCapBytes = 16 * 1024;
    constexpr int kEvents = 3000;
    {
        StoredAnalytics analytics(s, nullptr);
        for (int i = 0; i < kEvents; ++i) {
            analytics.LogEvent("an_event_with_a_long_name_like_the_game_gives_" +
                               std::to_string(i));
            // True at 0, 500 and so on up to 2500, so the cap is applied again and again to a
            // store that already holds events.
            if (i % 500 == 0) {
                ASSERT_TRUE(analytics.WaitIdle(5));  // stored in several batches, as in play
            }
        }
        ASSERT_TRUE(analytics.WaitIdle(5));
    }
    const auto store = platform::EventStore::Open(dir / "analytics.db");
    const std::int64_t kept = store->Count();
    EXPECT_GT(kept, 50);
    EXPECT_LT(kept * 100, s.storeCapBytes) << "each event takes over 100 bytes";
    // Every event is either kept or counted as dropped, so the two must add up to 3000.
    EXPECT_EQ(store->Dropped() + kept, kEvents);
    // Asking for as many events as are kept returns them all, oldest first, so the last one is the
    // newest, number 2999.
    const auto newest = store->Oldest(static_cast<int>(kept));
    EXPECT_EQ(newest.back().name, "an_event_with_a_long_name_like_the_game_gives_2999");
    // The file may be larger than the events in it, so its limit is sixteen times the cap. That is
    // still tight enough to show growth if dropped events did not give their space back.
    EXPECT_LT(fs::file_size(dir / "analytics.db"), 256u * 1024u);
}

TEST(StoredAnalytics, ABrokenStoreIsMovedAsideAndAFreshOneStarts) {
    const fs::path dir = FreshDir();
    // The stream is a temporary, so the text is written and the file closed before the analytics
    // object opens it.
    std::ofstream(dir / "analytics.db") << "this is no database, just text that got here";
    engine::LogCapture log;
    {
        StoredAnalytics analytics(Quick(dir, ""), nullptr);
        analytics.LogEvent("menu_flow");
        ASSERT_TRUE(analytics.WaitIdle(5));
    }
    // A broken store is reported as one error, whereas a failed upload is no more than a warning.
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("moved it to"));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Finding the text at position 0 means that the name starts with it. Exactly one such file
        // shows that the old contents were set aside once and not deleted.
        aside += entry.path().filename().string().rfind("analytics.db.corrupt-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(aside, 1);
    // The event logged during the run is in the new store, so replacing the file did not cost it.
    EXPECT_EQ(platform::EventStore::Open(dir / "analytics.db")->Count(), 1);
}

namespace {

// An analytics file that cannot be used right now is left as it is, events and all; only one
// whose contents are not a store of ours goes aside.
TEST(StoredAnalytics, AReadOnlyStoreKeepsItsEventsWhereTheyAre) {
    const fs::path dir = FreshDir();
    {
        // Written straight through EventStore, so the file is a proper store with one event before
        // any fault is armed. The temporary store closes at the end of the statement below.
        std::vector<platform::StoredEvent> events = {{0, {}, "kept", "[]", 1}};
        ASSERT_TRUE(platform::EventStore::Open(dir / "analytics.db")->Append(events));
    }
    {
        engine::LogCapture log;
        store_test::FaultVfs vfs;
        // Armed before the analytics object exists, so its worker meets the fault from the start.
        // As the fault source is declared first, it also outlives the object that uses it.
        vfs.Arm(store_test::Fault::ReadOnly, 1);
        StoredAnalytics analytics(Quick(dir, ""), nullptr);
        analytics.LogEvent("menu_flow");
        ASSERT_TRUE(analytics.WaitIdle(5));
        EXPECT_FALSE(log.Contains("moved it to"));
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << entry.path();
    }
    const auto store = platform::EventStore::Open(dir / "analytics.db");
    // One event and not two: the new one could not be written to the read-only store, and the old
    // one is still there under its name.
    ASSERT_EQ(store->Count(), 1);
    EXPECT_EQ(store->Oldest(1).at(0).name, "kept");
}

// A folder that cannot be reached costs this run's events, never the game (the worker used to
// throw out of its thread).
TEST(StoredAnalytics, AFolderThatCannotBeReachedKeepsTheEventsInMemory) {
    const fs::path dir = FreshDir();
    std::ofstream(dir / "plain-file") << "not a folder";
    // A link may be made before its target exists. The two links point at each other, so resolving
    // either never reaches a folder.
    fs::create_symlink(dir / "loop-b", dir / "loop-a");
    fs::create_symlink(dir / "loop-a", dir / "loop-b");
    const fs::path folders[] = {
        dir / std::string(300, 'a'),  // a name longer than the file system allows
        dir / "loop-a",               // a symlink loop
        dir / "plain-file" / "sub",   // under a file
    };
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.filename().string());
        engine::LogCapture log;
        StoredAnalytics analytics(Quick(folder, ""), nullptr);
        analytics.LogEvent("menu_flow");
        // Going idle must succeed even though nothing can reach the disk: events held in memory
        // count as dealt with, so the worker neither dies nor waits for ever. As an expectation
        // and not an assertion, a failure here still lets the other folders be tried.
        EXPECT_TRUE(analytics.WaitIdle(5));
        EXPECT_TRUE(log.Contains("this run keeps them in memory"));
    }
}

}  // namespace
