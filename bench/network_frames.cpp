// The main thread's frames while the network is slow: the whole game headless (splash, menus,
// the bot's matches), stepped at 60 frames a second of real time, once with no network at all
// and once with the remote settings fetched from, and the analytics uploaded to, a loopback
// server that trickles its answer one byte every 100 ms. Both runs are timed side by side,
// alternating, and the main thread's work per frame (the step, not the wait for the next
// frame) is reported: the longest frame, the 99th percentile and the median.
//
// The game is deterministic frame by frame (fixed steps, seed 1), so frame N of one round does
// the same work as frame N of the next. A single wall-clock maximum on a shared machine is
// mostly the scheduler; each frame's least time over the rounds is its own cost, and the
// longest of those is compared. The ad framework starts once in each run, whenever the remote
// settings are known (at once with no network, at the fetch's time-out with the slow server):
// that frame is reported on its own and left out of the comparison, so that like is compared
// with like.
//
//   bench_network_frames [FRAMES] [ROUNDS]    default 900 frames (15 s) and 5 rounds of each
//   bench/network_frames_callgrind.sh BUILD   the same frames counted in instructions

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "game/ads/VantorAnalysisManager.h"

// Under callgrind each frame's main-thread work is counted on its own (one dump a frame, named
// after the run and the frame), so the longest frames can be compared by instructions, which
// do not drift with the machine's load. Outside valgrind the requests cost nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PD_FRAME_BEGIN() CALLGRIND_TOGGLE_COLLECT
#define PD_FRAME_END(label)             \
    do {                                \
        CALLGRIND_TOGGLE_COLLECT;       \
        CALLGRIND_DUMP_STATS_AT(label); \
    } while (0)
#else
#define PD_FRAME_BEGIN()
#define PD_FRAME_END(label) (void)(label)
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Answers every request with a 200 whose body comes one byte every 100 ms, each connection on
// a thread of its own, until the client gives up.
class TrickleServer {
public:
    TrickleServer() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listen_, 16);
        accept_ = std::thread([this] { Accept(); });
    }
    ~TrickleServer() {
        stop_ = true;
        accept_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::thread& t : clients_) {
            t.join();
        }
        close(listen_);
    }
    std::string Url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int fetches() const { return fetches_; }
    int uploads() const { return uploads_; }
    long bytes() const { return bytes_; }

private:
    void Accept() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) {
                continue;
            }
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) {
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            clients_.emplace_back([this, fd] { Trickle(fd); });
        }
    }
    void Trickle(int fd) {
        char buf[4096];
        std::string in;
        while (!stop_ && in.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                const ssize_t n = recv(fd, buf, sizeof buf, 0);
                if (n <= 0) {
                    close(fd);
                    return;
                }
                in.append(buf, static_cast<std::size_t>(n));
            }
        }
        ++(in.rfind("POST", 0) == 0 ? uploads_ : fetches_);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
        bool open = send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        while (open && !stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            open = send(fd, "{", 1, MSG_NOSIGNAL) == 1;
            bytes_ += open ? 1 : 0;
        }
        close(fd);
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> fetches_{0};
    std::atomic<int> uploads_{0};
    std::atomic<long> bytes_{0};
    std::thread accept_;
    std::mutex mutex_;
    std::vector<std::thread> clients_;
};

struct Run {
    std::vector<double> ms;  // main-thread work of each frame
    int adStart = -1;        // the frame in which the ad framework started
};

double Percentile(std::vector<double> sorted, double p) {
    std::sort(sorted.begin(), sorted.end());
    const std::size_t i = std::min(
        sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())));
    return sorted[i];
}

// One run of the game: frames steps paced at 60 a second of real time.
Run Play(int frames, TrickleServer* server) {
    char folder[] = "/tmp/pd-bench-net-XXXXXX";
    Run out;
    if (mkdtemp(folder) == nullptr) {
        std::fprintf(stderr, "no folder for the game's data in /tmp\n");
        std::exit(1);
    }
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.timeline = false;
    options.seed = 1;
    options.matches = 100;
    options.splashSeconds = 0;
    options.dataDir = folder;
    options.logLevel = engine::LogLevel::None;
    if (server != nullptr) {
        options.remoteConfig = server->Url("/remote");
        options.analyticsUrl = server->Url("/collect");
    }
    GameApp app;
    if (!app.Init(options) || !app.engine().scenes().LoadScene(options.scene)) {
        std::fprintf(stderr, "the game did not start\n");
        std::exit(1);
    }
    int frame = 0;
    // Raised after the ad framework's own listener, in the frame that starts it.
    if (VantorAnalysisManager* manager = VantorAnalysisManager::Instance()) {
        manager->OnRemoteConfigInitialized.Add([&out, &frame] {
            if (out.adStart < 0) {
                out.adStart = frame;
            }
        });
    }
    const auto period = std::chrono::microseconds(16667);
    Clock::time_point next = Clock::now();
    for (; frame < frames; ++frame) {
        const Clock::time_point start = Clock::now();
        PD_FRAME_BEGIN();
        app.engine().Step(GameApp::kFrameDt);
        const Clock::time_point end = Clock::now();
        const std::string label =
            std::string(server != nullptr ? "slow" : "quiet") + " frame " + std::to_string(frame);
        PD_FRAME_END(label.c_str());
        out.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        next += period;
        std::this_thread::sleep_until(next);
    }
    app.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return out;
}

std::size_t Longest(const std::vector<double>& ms) {
    return static_cast<std::size_t>(std::max_element(ms.begin(), ms.end()) - ms.begin());
}

void Report(const char* what, int round, const Run& run) {
    const std::size_t longest = Longest(run.ms);
    char start[64] = "did not start";
    if (run.adStart >= 0) {
        std::snprintf(start, sizeof start, "started in frame %d (%.2f ms)", run.adStart,
                      run.ms[static_cast<std::size_t>(run.adStart)]);
    }
    std::printf(
        "%-16s round %d: longest %6.2f ms (frame %3zu), p99 %.2f ms, median %.3f ms; ad "
        "framework %s\n",
        what, round, run.ms[longest], longest, Percentile(run.ms, 0.99), Percentile(run.ms, 0.5),
        start);
    std::fflush(stdout);
}

// Each frame's least time over the rounds, the frame that started the ad framework left out
// (its start is the same work in both runs, at a different moment); and that start's least.
struct Settled {
    std::vector<double> ms;
    double adStart = 1e9;
};

Settled Settle(const std::vector<Run>& runs) {
    Settled out;
    out.ms.assign(runs.front().ms.size(), 1e9);
    for (const Run& run : runs) {
        for (std::size_t i = 0; i < run.ms.size() && i < out.ms.size(); ++i) {
            if (static_cast<int>(i) == run.adStart) {
                out.adStart = std::min(out.adStart, run.ms[i]);
            } else {
                out.ms[i] = std::min(out.ms[i], run.ms[i]);
            }
        }
    }
    for (double& ms : out.ms) {
        ms = ms >= 1e9 ? 0 : ms;  // a frame that started the ads in every round
    }
    return out;
}

void Summary(const char* what, const std::vector<Run>& runs) {
    const Settled s = Settle(runs);
    const std::size_t longest = Longest(s.ms);
    double raw = 0;
    for (const Run& run : runs) {
        raw = std::max(raw, run.ms[Longest(run.ms)]);
    }
    char start[32] = "none";
    if (s.adStart < 1e9) {
        std::snprintf(start, sizeof start, "%.2f ms", s.adStart);
    }
    std::printf(
        "%-16s longest frame %5.2f ms (frame %3zu), median %.3f ms; ad framework's start %s; "
        "single longest of all rounds %.2f ms\n",
        what, s.ms[longest], longest, Percentile(s.ms, 0.5), start, raw);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 900;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (frames < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: bench_network_frames [FRAMES >= 1] [ROUNDS >= 1]\n");
        return 2;
    }
    std::vector<Run> quiet;
    std::vector<Run> slow;
    for (int r = 1; r <= rounds; ++r) {
        quiet.push_back(Play(frames, nullptr));
        Report("no network", r, quiet.back());
        TrickleServer server;
        slow.push_back(Play(frames, &server));
        Report("trickling server", r, slow.back());
        std::printf("%-16s round %d: %d fetches and %d uploads answered, %ld bytes trickled\n", "",
                    r, server.fetches(), server.uploads(), server.bytes());
    }
    std::printf("each frame's least time over %d rounds, the ad framework's start apart:\n",
                rounds);
    Summary("no network", quiet);
    Summary("trickling server", slow);
    return 0;
}
