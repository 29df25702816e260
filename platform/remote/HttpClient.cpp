/*
 * Sends one blocking request at a time per call through libcurl, which is loaded with dlopen on
 * first use. Send gets the function table from OpenCurl, checks file addresses before curl sees
 * them, sets up a fresh handle, and runs it with two callbacks that share a Transfer: one collects
 * the body up to its cap, the other watches the cancel flag. The outcome is then sorted into ok or
 * an error text. Failures come back in the response, not as exceptions of its own.
 */
#include "platform/remote/HttpClient.h"

#include <curl/curl.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// What the two callbacks share with Send. It lives on Send's stack and points at the response's
// body and the caller's cancel flag, so it is good only while the transfer runs.
struct Transfer {
    std::string* body;
    std::size_t limit;
    bool overflow = false;
    const std::atomic<bool>* cancel;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A chunk that would pass the limit is refused whole, while an exact fit is taken. With a
    // limit of 65536 and 60000 bytes held, a chunk of 10000 sets overflow, which lets Send tell
    // this apart from other write errors.
    if (t->body->size() + n > t->limit) {
        t->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    t->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<const Transfer*>(user);
    // Anything but 0 makes curl abandon the transfer. A request without a cancel flag ends only by
    // itself or by its time-outs.
    return t->cancel != nullptr && t->cancel->load() ? 1 : 0;
}

// The transfer library is opened the first time a request is sent, not at start-up: linked in,
// it and the sixty libraries it pulls in were a tenth of a headless match's instructions, spent
// by the dynamic linker before main on a run that never goes on line.
struct Curl {
    // Each pointer must have the exact signature of curl's function: Resolve casts whatever symbol
    // it finds, and the compiler cannot check the match.
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*url_cleanup)(CURLU*) = nullptr;
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    void (*free)(void*) = nullptr;
    std::string error;  // why it could not be opened; empty when it was
};

// The library's name with its ABI version, the one its development files link against.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// F is deduced from the field passed in, so the symbol is cast to that field's own type. False
// when the library has no such name.
template <class F>
bool Resolve(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    return out != nullptr;
}

const Curl& OpenCurl() {
    // A function-local static is built once, even when several threads send their first request
    // together. A failure is kept too: later requests get the same error without another attempt
    // to load.
    static const Curl curl = [] {
        Curl c;
        // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, rather
        // than in the middle of a request. RTLD_LOCAL keeps the library's symbols from serving
        // other libraries' lookups.
        void* library = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            c.error = std::string("the HTTP library could not be opened (") +
                      (why != nullptr ? why : kCurlLibrary) + ")";
            return c;
        }
        // Stops at the first missing name and leaves the later pointers null, so callers must look
        // at error before using the table.
        const bool all = Resolve(library, "curl_global_init", c.global_init) &&
                         Resolve(library, "curl_easy_init", c.easy_init) &&
                         Resolve(library, "curl_easy_setopt", c.easy_setopt) &&
                         Resolve(library, "curl_easy_perform", c.easy_perform) &&
                         Resolve(library, "curl_easy_getinfo", c.easy_getinfo) &&
                         Resolve(library, "curl_easy_cleanup", c.easy_cleanup) &&
                         Resolve(library, "curl_easy_strerror", c.easy_strerror) &&
                         Resolve(library, "curl_slist_append", c.slist_append) &&
                         Resolve(library, "curl_slist_free_all", c.slist_free_all) &&
                         Resolve(library, "curl_url", c.url) &&
                         Resolve(library, "curl_url_cleanup", c.url_cleanup) &&
                         Resolve(library, "curl_url_set", c.url_set) &&
                         Resolve(library, "curl_url_get", c.url_get) &&
                         Resolve(library, "curl_free", c.free);
        if (!all) {
            // Kept open: a half-resolved library is not used, and closing it buys nothing.
            c.error =
                std::string("the HTTP library ") + kCurlLibrary + " lacks a function it needs";
            return c;
        }
        // Curl's global set-up must come before any handle is made; inside the static's
        // initialiser it runs once.
        c.global_init(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return curl;
}

bool IsFileUrl(const std::string& url) {
    // Starting the backward search at position 0 tests the prefix alone, without scanning the rest
    // of the address.
    return url.rfind("file://", 0) == 0;
}

// A file:// address must name a regular file: the library would open a pipe and wait for a
// writer for ever, past every time-out, or read a device without end. Empty when it does.
std::string FileUrlRefusal(const Curl& curl, const std::string& url) {
    CURLU* parsed = curl.url();
    char* path = nullptr;
    std::string refusal;
    if (parsed == nullptr || curl.url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl.url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK) {
        refusal = "not a file address";
    } else {
        struct stat st {};
        // stat follows symbolic links, so a link to a regular file is accepted.
        if (::stat(path, &st) != 0) {
            refusal = std::string(path) + ": cannot be read (" + std::strerror(errno) + ")";
        } else if (!S_ISREG(st.st_mode)) {
            refusal = std::string(path) + ": is not a regular file";
        }
    }
    // The path was allocated by curl and must be freed by it. Both calls accept null, so the
    // failure branch ends here as well.
    curl.free(path);
    curl.url_cleanup(parsed);
    return refusal;
}

}  // namespace

HttpResponse CurlHttpClient::Send(const HttpRequest& request) {
    const Curl& lib = OpenCurl();
    HttpResponse response;
    if (!lib.error.empty()) {
        response.error = lib.error;
        return response;
    }
    if (IsFileUrl(request.url)) {
        if (response.error = FileUrlRefusal(lib, request.url); !response.error.empty()) {
            return response;
        }
    }
    CURL* curl = lib.easy_init();
    if (curl == nullptr) {
        response.error = "the HTTP library could not start a request";
        return response;
    }
    Transfer transfer{&response.body, request.maxBodyBytes, false, request.cancel};
    // Zeroed, so an empty text afterwards means curl gave no detail and its general message for
    // the code is used.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) {
        headers = lib.slist_append(headers, h.c_str());
    }
    lib.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list for the first address: a server must not be able to redirect a
    // request to a local file.
    lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS time-outs
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress reports are off by default; without this line OnProgress would not run and cancel
    // would have no effect.
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib.easy_setopt(curl, CURLOPT_USERAGENT, "pitch-duel");
    if (headers != nullptr) {
        lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    if (request.method == "POST") {
        lib.easy_setopt(curl, CURLOPT_POST, 1L);
        // Curl keeps this pointer and does not copy the body, so the request must stay unchanged
        // until the transfer ends. The explicit size lets the body hold NUL bytes.
        lib.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(request.body.size()));
    }

    const CURLcode code = lib.easy_perform(curl);
    // Read before the handle is cleaned up. It stays set on a failed response too, which is how a
    // caller can recognise a 429.
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // The handle refers to the header list during the transfer, so the list is freed only now.
    lib.slist_free_all(headers);
    lib.easy_cleanup(curl);

    // Tested before the code, because curl reports an overflow as a mere write error.
    if (transfer.overflow) {
        response.error =
            "the answer is longer than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = errorText[0] != '\0' ? errorText : lib.easy_strerror(code);
    } else if (!IsFileUrl(request.url) && (response.status < 200 || response.status > 299)) {
        response.error = "the server answered " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    if (!response.ok) {
        // A partial body or a server's error page is not passed on as if it were the answer.
        response.body.clear();
    }
    return response;
}

}  // namespace platform
