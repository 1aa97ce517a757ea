#pragma once

#include "engine/core/System.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
    bool networkError = false; // no HTTP answer at all (refused, time-out, TLS failure)
    long status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string error;

    bool ok() const { return !networkError && status >= 200 && status < 300; }
    // First header of that name, matched without regard to case; empty when absent.
    std::string Header(std::string_view name) const;
};

struct HttpRequest {
    std::string url;
    bool post = false;
    std::string body;
    std::string contentType;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxBodyBytes = 16u << 20;
    // A PEM file of the only CAs to trust instead of the system's (tests with their own CA).
    std::string caFile;
};

// HTTP(S) through libcurl on one worker thread; completions are handed to their callbacks on the
// main thread, at the start of a frame. Peer and host verification stay on; only http and https.
class HttpClient : public System {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient() override;

    void Send(HttpRequest request, Callback done);
    void Get(std::string url, Callback done);
    // An application/x-www-form-urlencoded post of the fields in order.
    void PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields, Callback done);

    // Blocking; for code already on a worker thread. A set `cancel` aborts the transfer.
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);
    static std::string UrlEncode(std::string_view text);
    static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

    // Requests sent whose callback has not run yet.
    size_t Pending() const;
    void BeginFrame() override;

private:
    struct Job {
        HttpRequest request;
        Callback done;
        HttpResponse response;
    };
    void WorkerLoop();

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Job> m_queue;
    std::vector<Job> m_finished;
    std::vector<Job> m_delivering;
    size_t m_pending = 0;
    bool m_stop = false;
    std::atomic<bool> m_cancel{false}; // ends a transfer in flight when the client goes
    std::thread m_worker;
};

} // namespace engine
