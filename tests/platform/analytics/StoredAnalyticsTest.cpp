#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/analytics/EventStore.h"
#include "platform/analytics/StoredAnalytics.h"
#include "tests/platform/remote/LoopbackServer.h"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::StoredAnalytics;

namespace {

fs::path FreshDir() {
    std::string name = "pd-analytics-";
    name += std::to_string(::getpid());
    name += ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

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
    std::multiset<std::string> ids;
    int failFirst = 0;  // answer 500 to this many batches (after receiving them)
    LoopbackServer::Answer Take(const LoopbackServer::Request& r) {
        std::lock_guard<std::mutex> lock(mutex);
        const json batch = json::parse(r.body);
        batches.push_back(batch);
        for (const json& e : batch["events"]) {
            ids.insert(e["id"].get<std::string>());
        }
        if (failFirst > 0) {
            --failFirst;
            return {500, "try later"};
        }
        return {200, "{}"};
    }
};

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
    if (!LoopbackServer::Reachable()) {
        GTEST_SKIP() << LoopbackServer::kUnreachable;
    }
    Collector collector;
    LoopbackServer server([&](const LoopbackServer::Request& r) { return collector.Take(r); });
    const fs::path dir = FreshDir();
    {
        StoredAnalytics analytics(Quick(dir, server.Url("/collect")),
                                  std::make_unique<platform::CurlHttpClient>());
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
    const json& first = collector.batches[0]["events"][0];
    EXPECT_EQ(first["name"], "menu_flow");
    EXPECT_EQ(first["params"]["state"], "main_menu");
    EXPECT_EQ(first["params"]["n"], 0.0);
    EXPECT_EQ(first["id"].get<std::string>().size(), 32u);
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
    engine::LogCapture log;
    StoredAnalytics analytics(Quick(dir, server.Url()),
                              std::make_unique<platform::CurlHttpClient>());
    for (int i = 0; i < 5; ++i) {
        analytics.LogEvent("ad_banner");
    }
    ASSERT_TRUE(WaitFor([&] { return analytics.uploadedEvents() == 5; }));
    EXPECT_GE(analytics.failedUploads(), 3);
    std::lock_guard<std::mutex> lock(collector.mutex);
    const std::set<std::string> unique(collector.ids.begin(), collector.ids.end());
    EXPECT_EQ(unique.size(), 5u) << "a resent event keeps its id";
    EXPECT_GT(collector.ids.size(), unique.size()) << "the collector saw duplicates to drop";
    EXPECT_EQ(log.Count("upload to the collector failed"), 1) << "one warning, not one a retry";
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
    const Case cases[] = {
        {"500", {500, "busy"}},
        {"no HTTP at all", {200, "", Fault::Garbage}},
        {"cut mid-body", {200, "{\"ok\": true}", Fault::CloseMidBody}},
        {"stalls", {200, "", Fault::Stall}},
        {"endless body", {200, "", Fault::Endless}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mutex mutex;
        std::multiset<std::string> ids;
        int requests = 0;
        LoopbackServer server([&](const LoopbackServer::Request& r) {
            std::lock_guard<std::mutex> lock(mutex);
            const json batch = json::parse(r.body);
            for (const json& e : batch["events"]) {
                ids.insert(e["id"].get<std::string>());
            }
            return ++requests == 1 ? c.fault : LoopbackServer::Answer{200, "{}"};
        });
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
        StoredAnalytics analytics(Quick(dir, "http://127.0.0.1:1/"),
                                  std::make_unique<platform::CurlHttpClient>());
        analytics.LogEvent("vsmatch_mode", {{"state", std::string("win")}});
        analytics.LogEvent("vsmatch_mode", {{"state", std::string("lose")}});
        analytics.LogEvent("Session_2_Minutes");
    }
    {
        const auto store = platform::EventStore::Open(dir / "analytics.db");
        const auto counts = store->CountsByName();
        ASSERT_EQ(counts.size(), 2u);
        EXPECT_EQ(counts[0], (std::pair<std::string, std::int64_t>{"vsmatch_mode", 2}));
        EXPECT_EQ(store->Oldest(1).at(0).params, R"([["state","win"]])");
    }
    // The next start sends what was kept as soon as a collector answers, before any new event.
    Collector collector;
    LoopbackServer server([&](const LoopbackServer::Request& r) { return collector.Take(r); });
    StoredAnalytics analytics(Quick(dir, server.Url("/collect")),
                              std::make_unique<platform::CurlHttpClient>());
    EXPECT_TRUE(WaitFor([&] { return analytics.uploadedEvents() == 3; }));
}

TEST(StoredAnalytics, TheStoreIsCappedAndCountsWhatItDropped) {
    const fs::path dir = FreshDir();
    StoredAnalytics::Settings s = Quick(dir, "");
    s.storeCap = 5;
    {
        StoredAnalytics analytics(s, nullptr);
        for (int i = 0; i < 12; ++i) {
            std::string name = "e";
            name += std::to_string(i);
            analytics.LogEvent(name);
        }
        ASSERT_TRUE(analytics.WaitIdle(5));
    }
    const auto store = platform::EventStore::Open(dir / "analytics.db");
    EXPECT_EQ(store->Count(), 5);
    EXPECT_EQ(store->Dropped(), 7);
    EXPECT_EQ(store->Oldest(1).at(0).name, "e7") << "the oldest go first";
}

TEST(StoredAnalytics, ABrokenStoreIsMovedAsideAndAFreshOneStarts) {
    const fs::path dir = FreshDir();
    std::ofstream(dir / "analytics.db") << "this is no database, just text that got here";
    engine::LogCapture log;
    {
        StoredAnalytics analytics(Quick(dir, ""), nullptr);
        analytics.LogEvent("menu_flow");
        ASSERT_TRUE(analytics.WaitIdle(5));
    }
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("moved it to"));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        aside += entry.path().filename().string().rfind("analytics.db.corrupt-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(platform::EventStore::Open(dir / "analytics.db")->Count(), 1);
}
