#pragma once

#include "engine/core/System.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The stand-in for the outside analytics, messaging and remote-configuration service. Remote values
// come from a JSON object of key -> text: the file named by the setting "remote_config_file"
// (default "remote_config.json"; a plain file name inside the data folder), or the https URL of
// "remote_config_url". Like the real service, every completion is called on a thread of its own, never
// on the main thread.
// Setting "cloud_status" (default 0) is the dependency-check status it reports.
class LocalCloudService : public EngineService {
public:
    static constexpr size_t kMaxValueBytes = 1u << 20;
    static constexpr size_t kMaxSourceBytes = 32u << 20;

    ~LocalCloudService() override; // waits for callbacks in flight

    // Dependency check; `done(status)` with 0 = available.
    void CheckDependencies(std::function<void(int status)> done);

    // Messaging.
    std::function<void(const std::string& token)> onTokenReceived;
    std::function<void(const std::string& message)> onMessageReceived;
    void Subscribe(const std::string& topic, std::function<void(bool)> done = {});
    std::vector<std::string> Topics() const;

    // Remote configuration.
    void SetSettings(long minimumFetchIntervalMs, long fetchTimeoutMs, std::function<void()> done);
    void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done);
    // Reads the source; `done(ok)`. Values over kMaxValueBytes are dropped with a log line.
    void FetchAndActivate(std::function<void(bool ok)> done);
    // The active value, else the default, else "".
    std::string GetValue(const std::string& key) const;
    // The only certificate authority trusted for the URL instead of the system's (a test's local server).
    void SetTrustedCaFile(std::string path);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    void Run(std::function<void()> work);
    // Where the values come from is read on the caller's thread: settings are not thread-safe.
    // An empty url and path mean the settings named no usable source.
    bool Fetch(const std::string& url, const std::string& path, const std::string& caFile);

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_defaults;
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_topics;
    long m_minimumFetchIntervalMs = 0;
    std::string m_caFile;
    std::vector<Worker> m_workers;
};

} // namespace engine
