#pragma once
// Blocking HTTP(S) and file:// requests, meant for worker threads. The interface is ours so the
// game's services can be tested against a scripted client; the real one goes through libcurl.
//
// Every request is bounded: a connect time-out, a total time-out and a cap on the body, so a
// server that stalls, trickles or never stops sending ends the request instead of the worker.
// TLS peers and host names are always verified. Redirects are followed over HTTP(S) only.

#include <atomic>
#include <string>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    std::string body;            // POST only
    std::vector<std::string> headers;
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 10000;
    std::size_t maxBodyBytes = 1 << 20;
    // Set by another thread to abandon the request early (shutdown).
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    bool ok = false;  // transferred completely with a 2xx status (any status for file://)
    long status = 0;
    std::string body;
    std::string error;  // why not ok, for a log line
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpResponse Send(const HttpRequest& request) = 0;
};

class CurlHttpClient final : public HttpClient {
public:
    HttpResponse Send(const HttpRequest& request) override;
};

}  // namespace platform
