/*
 * Answers HTTP requests from a background thread, so that a test can steer what its client
 * receives. The constructor binds a port and starts the thread, which takes a connection, reads
 * one request, records it, asks the handler for an answer, sends it with the chosen fault and
 * closes the connection. The waits for input and the stall and endless loops watch a stop flag
 * that the destructor sets before joining. The recorded requests are shared with the test's thread
 * under a mutex.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for tests: one thread, one connection at a time, and a
// handler that decides each answer, including the faulty ones (a cut body, a stall, an endless
// body, bytes that are no HTTP at all). Every request is recorded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };
    enum class Fault { None, CloseMidBody, Stall, Endless, Garbage };
    struct Answer {
        int status = 200;
        std::string body;
        Fault fault = Fault::None;
    };
    using Handler = std::function<Answer(const Request&)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still 0, so the kernel picks a free one; getsockname then reads it
        // back for Url.
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listen_, 8);
        // Started last: the thread uses the listening socket at once, and in the constructor body
        // the members declared after thread_ already exist.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The flag must come before the join, or Serve would never return; the socket is closed
        // last because the thread polls it.
        stop_ = true;
        thread_.join();
        close(listen_);
    }

    // Whether this machine connects to itself over 127.0.0.1. A network namespace of its own
    // (unshare -n) has a loopback that is down: the tests that need a server skip there.
    static bool Reachable() {
        static const bool reachable = [] {
            const int server = socket(AF_INET, SOCK_STREAM, 0);
            const int client = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t len = sizeof addr;
            // The backlog completes the connect, so no accept is needed and one thread can play
            // both sides.
            const bool ok = server >= 0 && client >= 0 &&
                            bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                            getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len) == 0 &&
                            ::listen(server, 1) == 0 &&
                            connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(client);
            close(server);
            return ok;
        }();
        return reachable;
    }
    static constexpr const char* kUnreachable =
        "127.0.0.1 cannot be reached here (a network namespace whose loopback is down)";

    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<Request> Requests() {
        // Hands out a copy made under the lock, so the caller can read it while the server thread
        // appends.
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    // Waits for fd to be readable, giving up when the server stops.
    bool Readable(int fd) const {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            // The 20 ms limit bounds how long a quiet socket can delay noticing stop_. A hang-up
            // also counts as readable and shows up in the recv that follows.
            if (poll(&p, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }
    void Serve() {
        while (Readable(listen_)) {
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd >= 0) {
                Handle(fd);
                close(fd);
            }
        }
    }
    void Handle(int fd) {
        std::string in;
        char buf[4096];
        std::size_t headerEnd = std::string::npos;
        std::size_t length = 0;
        while (Readable(fd)) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                return;
            }
            in.append(buf, static_cast<std::size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != in.npos) {
                const std::size_t cl = in.find("Content-Length: ");
                if (cl != std::string::npos && cl < headerEnd) {
                    // 16 is the length of "Content-Length: "; stoul stops at the line's end.
                    // Without the header, length stays 0 and the request ends at the blank line.
                    length = std::stoul(in.substr(cl + 16));
                }
            }
            // The 4 is the blank-line marker itself: with headerEnd 60 and length 10, the request
            // is whole at 74 bytes.
            if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + length) {
                break;
            }
        }
        if (headerEnd == std::string::npos) {
            return;
        }
        Request r;
        // For "GET /settings.json HTTP/1.1" the spaces are at 3 and 18, so the path is the 14
        // characters from index 4.
        const std::size_t sp1 = in.find(' ');
        const std::size_t sp2 = in.find(' ', sp1 + 1);
        r.method = in.substr(0, sp1);
        r.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
        r.body = in.substr(headerEnd + 4, length);
        {
            // The lock ends before the handler runs, so a slow handler does not block Requests().
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(r);
        }
        const Answer a = handler_(r);
        if (a.fault == Fault::Garbage) {
            Send(fd, std::string("\x16\x03\x01 no status line \xff\xfe\r\n\r\n") + a.body);
            return;
        }
        // The length announced to the client. A cut body of 10 bytes is announced as 20 and the
        // connection closes after 10; a stall promises 100 bytes and sends none.
        const std::size_t told = a.fault == Fault::CloseMidBody ? a.body.size() * 2
                                 : a.fault == Fault::Stall      ? 100
                                                                : a.body.size();
        std::string head = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nConnection: close\r\n";
        if (a.fault != Fault::Endless) {
            head += "Content-Length: " + std::to_string(told) + "\r\n";
        }
        head += "Content-Type: application/json\r\n\r\n";
        Send(fd, head);
        switch (a.fault) {
            case Fault::Stall:
                // Sending an empty string transmits nothing; it only checks the socket for an
                // error or hang-up.
                while (!stop_ && !PeerClosed(fd) && Send(fd, "")) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                break;
            case Fault::Endless:
                while (!stop_ && Send(fd, std::string(4096, ' '))) {
                }
                break;
            case Fault::None:
            case Fault::CloseMidBody:
            case Fault::Garbage:
                Send(fd, a.body);
                break;
        }
    }
    // The client hung up (it gave up waiting): the next connection may be served.
    static bool PeerClosed(int fd) {
        pollfd p{fd, POLLIN, 0};
        char c;
        // Readable with nothing to receive means the peer closed; peeking leaves any real data in
        // place.
        return poll(&p, 1, 0) > 0 && recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }
    // Loops because send may take only part of the text. MSG_NOSIGNAL turns a write to a closed
    // connection into an error return instead of a SIGPIPE that would end the test process.
    static bool Send(int fd, const std::string& text) {
        std::size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        pollfd p{fd, POLLOUT, 0};
        return poll(&p, 1, 0) >= 0 && !(p.revents & (POLLERR | POLLHUP));
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Request> requests_;
};
