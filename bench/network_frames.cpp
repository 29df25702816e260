// The main thread's frames while the network is slow: the whole game headless (splash, menus,
// the bot's matches), stepped at 60 frames a second of real time, once with no network at all
// and once with the remote settings fetched from, and the analytics uploaded to, a loopback
// server that trickles its answer one byte every 100 ms. Both runs are timed side by side,
// alternating, and the main thread's work per frame (the step, not the wait for the next
// frame) is reported: the longest frame, the 99th percentile and the median.
//
//   bench_network_frames [FRAMES] [ROUNDS]    default 900 frames (15 s) and 3 rounds of each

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

struct Frames {
    std::vector<double> ms;  // main-thread work of each frame
    double Percentile(double p) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t i = std::min(
            sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())));
        return sorted[i];
    }
};

// One run of the game: frames steps paced at 60 a second of real time.
Frames Play(int frames, TrickleServer* server) {
    char folder[] = "/tmp/pd-bench-net-XXXXXX";
    Frames out;
    if (mkdtemp(folder) == nullptr) {
        return out;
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
    const auto period = std::chrono::microseconds(16667);
    Clock::time_point next = Clock::now();
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        app.engine().Step(GameApp::kFrameDt);
        out.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        next += period;
        std::this_thread::sleep_until(next);
    }
    app.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return out;
}

void Report(const char* what, int round, const Frames& f) {
    std::printf("%-18s round %d: %zu frames, longest %.2f ms, p99 %.2f ms, median %.3f ms\n", what,
                round, f.ms.size(), f.Percentile(1.0), f.Percentile(0.99), f.Percentile(0.5));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 900;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    double longestQuiet = 0;
    double longestSlow = 0;
    for (int r = 1; r <= rounds; ++r) {
        const Frames quiet = Play(frames, nullptr);
        Report("no network", r, quiet);
        TrickleServer server;
        const Frames slow = Play(frames, &server);
        Report("trickling server", r, slow);
        std::printf("%-18s round %d: %d fetches and %d uploads answered, %ld bytes trickled\n", "",
                    r, server.fetches(), server.uploads(), server.bytes());
        longestQuiet = std::max(longestQuiet, quiet.Percentile(1.0));
        longestSlow = std::max(longestSlow, slow.Percentile(1.0));
    }
    std::printf("longest frame over all rounds: no network %.2f ms, trickling server %.2f ms\n",
                longestQuiet, longestSlow);
    return 0;
}
