/*
 * Runs HTTP requests through libcurl, either blocking the calling thread or queued to one worker.
 * A queued job goes from m_queue to the worker, which performs it without holding the lock, then
 * to m_finished; BeginFrame swaps that list out and runs the callbacks on its own thread. m_mutex
 * guards the queue, the finished list, the stop flag and the pending count. The single worker
 * takes jobs from the front, so they finish in the order they were sent.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <cctype>

namespace engine {
namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct Sink {
    HttpResponse* response;
    size_t max;
    bool overflow = false;
};

// libcurl takes a return value other than the chunk size as a write error and ends the transfer;
// the flag lets Perform tell that case apart. With a limit of 10 and 8 bytes held, a chunk of 2 is
// kept and a chunk of 3 stops the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->response->body.size() + n > sink->max) {
        sink->overflow = true;
        return 0;
    }
    sink->response->body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<HttpResponse*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) response->headers.clear(); // a new response (after a 100 or a redirect)
    // Splitting at the first colon keeps later ones in the value: "Host: a:80" gives "Host" and
    // "a:80". A line without a colon, such as the blank one that ends the headers, is skipped.
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.remove_suffix(1);
        response->headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return n;
}

// A nonzero return makes libcurl abort the transfer. Relaxed order is enough because the flag
// guards no other data.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load(std::memory_order_relaxed) ? 1 : 0;
}

} // namespace

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [k, v] : headers) {
        // Equal lengths also keep name[i] in range in the loop below.
        if (k.size() != name.size()) continue;
        bool same = true;
        // tolower is undefined for negative values, so a char above 127 has to go through unsigned
        // char.
        for (size_t i = 0; same && i < k.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return v;
    }
    return {};
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
    // A local static is set up once even if several threads get here together, and before the
    // first handle is made.
    static CurlGlobal global;
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.networkError = true;
        response.error = "can't start a request";
        return response;
    }
    Sink sink{&response, request.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    // Keeps libcurl from using signals for time-outs, which don't mix with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    if (cancel) {
        // libcurl leaves the progress callback off by default, so without this line OnProgress
        // would not run.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    }
    curl_slist* headers = nullptr;
    if (request.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the request must stay unchanged until the
        // transfer ends. The explicit size lets the body hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        if (!request.contentType.empty()) {
            headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        }
    }
    const CURLcode rc = curl_easy_perform(curl);
    // On failure the status stays 0, and headers or part of a body that already arrived stay in
    // the response.
    if (rc != CURLE_OK) {
        response.networkError = true;
        response.error = sink.overflow ? "response body over the limit" : curl_easy_strerror(rc);
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        if (!response.ok()) response.error = "HTTP " + std::to_string(response.status);
    }
    // The list has to outlive the transfer, hence the release here; for a request without one it
    // is null, which libcurl accepts.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

std::string HttpClient::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep c >> 4 within 0 to 15, a valid index into hex. A space (0x20) becomes
    // "%20", and a UTF-8 character is escaped byte by byte.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string HttpClient::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) out.push_back('&');
        // Escaping both parts keeps '&' and '=' inside a value from reading as separators: a =
        // "1&2" and b = "" give "a=1%262&b=".
        out += UrlEncode(k) + "=" + UrlEncode(v);
    }
    return out;
}

// m_worker is the last member declared, so the mutex, queue and flags exist before the thread
// starts using them.
HttpClient::HttpClient() : m_worker([this] { WorkerLoop(); }) {}

// Stopping under the lock means the worker can't miss it between its check and its sleep. Setting
// m_cancel cuts a running transfer short, so the join need not wait for the full time-out. Jobs
// still queued or not yet delivered are dropped without their callbacks.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_cancel.store(true);
    m_cv.notify_all();
    m_worker.join();
}

void HttpClient::Send(HttpRequest request, Callback done) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(Job{std::move(request), std::move(done), {}});
        ++m_pending;
    }
    m_cv.notify_one();
}

void HttpClient::Get(std::string url, Callback done) {
    HttpRequest r;
    r.url = std::move(url);
    Send(std::move(r), std::move(done));
}

void HttpClient::PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields,
                          Callback done) {
    HttpRequest r;
    r.url = std::move(url);
    r.post = true;
    r.body = FormEncode(fields);
    r.contentType = "application/x-www-form-urlencoded";
    Send(std::move(r), std::move(done));
}

size_t HttpClient::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_pending;
}

void HttpClient::WorkerLoop() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_cv.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_stop) return;
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        // The transfer runs unlocked so that Send, Pending and BeginFrame don't wait for the
        // network.
        lock.unlock();
        job.response = Perform(job.request, &m_cancel);
        lock.lock();
        m_finished.push_back(std::move(job));
    }
}

void HttpClient::BeginFrame() {
    {
        std::lock_guard lock(m_mutex);
        if (m_finished.empty()) return;
        // Callbacks then run from a list the worker doesn't touch and without the lock, so they
        // may call Send or Pending without a deadlock.
        m_delivering.swap(m_finished);
    }
    for (auto& job : m_delivering) {
        if (job.done) job.done(job.response);
        std::lock_guard lock(m_mutex);
        // Lowered after the callback, so a callback that asks Pending still finds its own job
        // counted.
        --m_pending;
    }
    m_delivering.clear();
}

} // namespace engine
