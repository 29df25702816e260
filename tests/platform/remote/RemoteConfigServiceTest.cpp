/*
 * Tests the remote settings service through real curl transfers against the loopback server and
 * file URLs, and its document parser directly. Most transfer tests go through one helper, which
 * starts a fetch, polls until the completion runs, activates the result and returns status, error,
 * values, duration and thread. Two tests drive the service by hand, because they check when the
 * completion runs relative to polling.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/remote/RemoteConfigService.h"
#include "tests/platform/remote/LoopbackServer.h"

using platform::CurlHttpClient;
using platform::RemoteConfigService;
using Fault = LoopbackServer::Fault;
using Status = RemoteConfigService::FetchStatus;

namespace {

// Fetches url and polls (as the main thread does) until the completion ran.
struct Fetch {
    Status status = Status::Pending;
    std::string error;
    platform::RemoteValues values;
    double seconds = 0;
    // Stays the id of no thread if the completion never runs, so it cannot match the test's own
    // thread.
    std::thread::id ranOn;
};

Fetch FetchOnce(const std::string& url, long totalMs = 2000) {
    RemoteConfigService::Settings s;
    s.url = url;
    s.connectTimeoutMs = 500;
    s.totalTimeoutMs = totalMs;
    // Far above the size of kGood, yet finite, so that an endless body has a limit to run into.
    s.maxBodyBytes = 64 * 1024;
    RemoteConfigService service(std::make_unique<CurlHttpClient>(), s);
    Fetch out;
    bool done = false;
    const auto start = std::chrono::steady_clock::now();
    service.FetchAsync([&] {
        done = true;
        out.ranOn = std::this_thread::get_id();
    });
    // The 10 second cap keeps a lost completion from hanging the suite; it lies well above the
    // time-outs the tests pass in.
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        service.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.status = service.Info().lastFetchStatus;
    out.error = service.Info().error;
    // Activated after a failure too, so that a test can see whether a failed fetch left any values
    // behind.
    service.ActivateAsync();
    out.values = service.GetAll();
    return out;
}

// The keys are deliberately out of alphabetical order: the test below expects AdDelay,
// Device_Settings, On. The nested object is expected back as text without the spaces.
const char* kGood = R"({"Device_Settings": {"platform": "Android"}, "AdDelay": 5, "On": true})";

}  // namespace

TEST(RemoteConfigService, FetchesOverHttpAndContinuesOnThePollingThread) {
    if (!LoopbackServer::Reachable()) {
        GTEST_SKIP() << LoopbackServer::kUnreachable;
    }
    LoopbackServer server([](const LoopbackServer::Request&) {
        return LoopbackServer::Answer{200, kGood};
    });
    const Fetch f = FetchOnce(server.Url("/settings.json"));
    ASSERT_EQ(f.status, Status::Success) << f.error;
    EXPECT_EQ(f.ranOn, std::this_thread::get_id());
    ASSERT_EQ(f.values.size(), 3u);
    EXPECT_EQ(f.values[0].first, "AdDelay");
    EXPECT_EQ(f.values[0].second.AsNumber(), 5);
    EXPECT_EQ(f.values[1].first, "Device_Settings");
    EXPECT_EQ(f.values[1].second.AsText(), R"({"platform":"Android"})");
    EXPECT_TRUE(f.values[2].second.AsBool());
    EXPECT_EQ(server.Requests().at(0).path, "/settings.json");
}

TEST(RemoteConfigService, CompletionWaitsForThePoll) {
    if (!LoopbackServer::Reachable()) {
        GTEST_SKIP() << LoopbackServer::kUnreachable;
    }
    LoopbackServer server([](const LoopbackServer::Request&) {
        return LoopbackServer::Answer{200, kGood};
    });
    RemoteConfigService::Settings s;
    s.url = server.Url();
    RemoteConfigService service(std::make_unique<CurlHttpClient>(), s);
    bool done = false;
    service.FetchAsync([&] { done = true; });
    // Gives the worker ample time to finish, so that an unset flag points to the missing Poll and
    // not to a slow transfer.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done) << "the worker never runs the completion itself";
    // A second fetch while the first runs is answered "pending".
    bool second = false;
    service.FetchAsync([&] { second = true; });
    // At most 500 rounds of 2 ms, about one second. Only the first fetch is waited for; the second
    // must have been answered by then.
    for (int i = 0; i < 500 && !done; ++i) {
        service.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(second);
}

// On the virtual clock the fetch's answer must land at the same frame however slow the server:
// the first poll after the fetch waits for it.
TEST(RemoteConfigService, WaitingForTheFetchRunsItsCompletionAtTheFirstPoll) {
    LoopbackServer server([](const LoopbackServer::Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return LoopbackServer::Answer{200, kGood};
    });
    RemoteConfigService::Settings s;
    s.url = server.Url();
    s.waitForFetch = true;
    RemoteConfigService service(std::make_unique<CurlHttpClient>(), s);
    bool done = false;
    service.FetchAsync([&] { done = true; });
    // A single call with no loop: the handler sleeps for 200 ms, so done can be set here only if
    // Poll itself waits.
    service.Poll();
    EXPECT_TRUE(done);
    EXPECT_EQ(service.Info().lastFetchStatus, Status::Success) << service.Info().error;
}

TEST(RemoteConfigService, ReadsFileUrls) {
    const auto file = std::filesystem::temp_directory_path() / "pd-remote-test.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // fetch reads it.
    std::ofstream(file) << kGood;
    const Fetch f = FetchOnce("file://" + file.string());
    EXPECT_EQ(f.status, Status::Success) << f.error;
    EXPECT_EQ(f.values.size(), 3u);
    std::filesystem::remove(file);
    EXPECT_EQ(FetchOnce("file://" + file.string()).status, Status::Failure);

    // A pipe nobody writes to would block the open past every time-out, and a device would be
    // read without end: both are refused before the read.
    const auto pipe = std::filesystem::temp_directory_path() / "pd-remote-test.pipe";
    // A pipe left by an interrupted run would make mkfifo fail.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& url : {"file://" + pipe.string(), std::string("file:///dev/zero")}) {
        const Fetch refused = FetchOnce(url);
        EXPECT_EQ(refused.status, Status::Failure) << url;
        // Checking the reason tells a refusal up front from a time-out, which would also be a
        // Failure.
        EXPECT_NE(refused.error.find("is not a regular file"), std::string::npos) << refused.error;
    }
    std::filesystem::remove(pipe);
}

TEST(RemoteConfigService, EveryServerFaultFailsWithinTheTimeOut) {
    if (!LoopbackServer::Reachable()) {
        GTEST_SKIP() << LoopbackServer::kUnreachable;
    }
    struct Case {
        const char* what;
        LoopbackServer::Answer answer;
    };
    // The 500 and the cut body both carry the valid kGood, so the document cannot be what fails
    // them. In the cut case all of kGood arrives, but the announced length is twice that, and only
    // the missing half reveals the fault.
    const Case cases[] = {
        {"500", {500, kGood}},
        {"404", {404, "missing"}},
        {"garbage", {200, "\x01\x02 not json at all"}},
        {"no HTTP at all", {200, kGood, Fault::Garbage}},
        {"not an object", {200, "[1, 2, 3]"}},
        {"cut mid-body", {200, kGood, Fault::CloseMidBody}},
        {"stalls", {200, "", Fault::Stall}},
        {"endless body", {200, "", Fault::Endless}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case; it is destroyed at the end of the round, while the c its
        // handler refers to is still alive.
        LoopbackServer server([&](const LoopbackServer::Request&) { return c.answer; });
        const Fetch f = FetchOnce(server.Url(), 1000);
        EXPECT_EQ(f.status, Status::Failure);
        EXPECT_FALSE(f.error.empty());
        // Leaves two seconds of slack over the 1000 ms time-out for slow machines.
        EXPECT_LT(f.seconds, 3.0);
        if (c.answer.fault == Fault::Stall) {
            EXPECT_NE(f.error.find("timed out"), std::string::npos) << f.error;
        }
        EXPECT_TRUE(f.values.empty()) << "nothing of a failed fetch is activated";
    }
}

TEST(RemoteConfigService, RefusedConnectionAndMissingAddressFail) {
    int port = 0;
    {
        // The inner scope destroys the server, which frees a port that was just in use and now has
        // no listener.
        LoopbackServer gone(
            [](const LoopbackServer::Request&) { return LoopbackServer::Answer{}; });
        port = std::stoi(gone.Url().substr(17));
    }
    const Fetch refused = FetchOnce("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(refused.status, Status::Failure);
    const Fetch none = FetchOnce("");
    EXPECT_EQ(none.status, Status::Failure);
    EXPECT_EQ(none.error, "no remote settings address is set");
}

TEST(RemoteConfigService, DocumentChecksRefuseHostileInput) {
    // The brackets balance, so it is the nesting depth that must be refused, not the syntax.
    std::string deep(5000, '[');
    deep += std::string(5000, ']');
    std::string many = "{";
    for (int i = 0; i < 100; ++i) {
        // Builds {"k0": 1,"k1": 1, and so on up to k99: valid JSON whose only oddity is its 100
        // keys.
        many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": 1";
    }
    many += "}";
    const std::string cases[] = {
        "{\"a\": " + deep + "}",
        "{\"a\": \"\xff\xfe\"}",  // invalid UTF-8
        many,
        "{\"a\": null}",
        "{\"\": 1}",
        "",
        "{\"a\": 1",
        std::string("{\"a\": 1}\0{{{", 12),  // the parser would stop at the NUL
        std::string("123\0", 4),
    };
    for (const std::string& text : cases) {
        platform::RemoteValues values;
        std::string error;
        // Only the first 40 characters are printed, since the nested case is over 10,000 long.
        EXPECT_FALSE(RemoteConfigService::ParseDocument(text, values, error)) << text.substr(0, 40);
        EXPECT_FALSE(error.empty());
    }
}
