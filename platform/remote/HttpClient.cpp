#include "platform/remote/HttpClient.h"

#include <curl/curl.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

struct Transfer {
    std::string* body;
    std::size_t limit;
    bool overflow = false;
    const std::atomic<bool>* cancel;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body->size() + n > t->limit) {
        t->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    t->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<const Transfer*>(user);
    return t->cancel != nullptr && t->cancel->load() ? 1 : 0;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsFileUrl(const std::string& url) {
    return url.rfind("file://", 0) == 0;
}

// A file:// address must name a regular file: the library would open a pipe and wait for a
// writer for ever, past every time-out, or read a device without end. Empty when it does.
std::string FileUrlRefusal(const std::string& url) {
    CURLU* parsed = curl_url();
    char* path = nullptr;
    std::string refusal;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK) {
        refusal = "not a file address";
    } else {
        struct stat st {};
        if (::stat(path, &st) != 0) {
            refusal = std::string(path) + ": cannot be read (" + std::strerror(errno) + ")";
        } else if (!S_ISREG(st.st_mode)) {
            refusal = std::string(path) + ": is not a regular file";
        }
    }
    curl_free(path);
    curl_url_cleanup(parsed);
    return refusal;
}

}  // namespace

HttpResponse CurlHttpClient::Send(const HttpRequest& request) {
    GlobalInit();
    HttpResponse response;
    if (IsFileUrl(request.url)) {
        if (response.error = FileUrlRefusal(request.url); !response.error.empty()) {
            return response;
        }
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "the HTTP library could not start a request";
        return response;
    }
    Transfer transfer{&response.body, request.maxBodyBytes, false, request.cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) {
        headers = curl_slist_append(headers, h.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS time-outs
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "pitch-duel");
    if (headers != nullptr) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (transfer.overflow) {
        response.error =
            "the answer is longer than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    } else if (!IsFileUrl(request.url) && (response.status < 200 || response.status > 299)) {
        response.error = "the server answered " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    if (!response.ok) {
        response.body.clear();
    }
    return response;
}

}  // namespace platform
