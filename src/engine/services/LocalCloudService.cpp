/*
 * Serves topics, a token and remote configuration values from local settings, a file or an https
 * address. Public calls read settings and store state on the caller's thread, then hand the slow
 * work and the completion to Run, which starts one thread for each job. A fetch parses its source
 * into a new map and swaps it in only when the whole source was usable; GetValue looks there first
 * and then in the defaults. One mutex guards the maps, topics and worker list, and it is not held
 * while completions run, so they may call back into the service.
 */
#include "engine/services/LocalCloudService.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The prefix must be given in lower case, since only the text is lowered. The cast is needed
// because tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A plain file name: the setting may name a file in the data folder, never a path out of it.
bool PlainFileName(std::string_view name) {
    // The explicit length 3 makes the zero byte part of the refused set; without it the literal
    // would end there. So "a/b.json" is refused and "values.json" passes.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) ==
                                                                 std::string_view::npos;
}

} // namespace

LocalCloudService::~LocalCloudService() {
    // A completion may ask for the next step (defaults, then a fetch) while we wait: wait for those too.
    for (;;) {
        // The list is taken under the lock but joined outside it: a completion that calls Run
        // needs the same mutex, and joining while holding it would deadlock. The loop ends only
        // when a pass finds no workers.
        std::vector<Worker> workers;
        {
            std::lock_guard lock(m_mutex);
            workers.swap(m_workers);
        }
        if (workers.empty()) return;
        for (auto& w : workers)
            w.thread.join();
    }
}

void LocalCloudService::Run(std::function<void()> work) {
    // Finished threads are joined here, so a long session holds only the ones still running.
    std::vector<Worker> finished;
    {
        std::lock_guard lock(m_mutex);
        // Running workers move to the front and finished ones to the back, which is then cut off.
        // A completion may call Run from its own worker: that worker's flag is not yet set, so it
        // never tries to join itself.
        auto done = std::partition(m_workers.begin(), m_workers.end(), [](const Worker& w) { return !*w.finished; });
        // Moved out before the erase, because destroying a std::thread that was not joined ends
        // the program.
        std::move(done, m_workers.end(), std::back_inserter(finished));
        m_workers.erase(done, m_workers.end());
        // Shared by the thread and its list entry, so it stays valid while the entry is moved
        // about. It is set last, after the work and its completion.
        auto flag = std::make_shared<std::atomic<bool>>(false);
        m_workers.push_back(Worker{std::thread([work = std::move(work), flag] {
                                       work();
                                       *flag = true;
                                   }),
                                   flag});
    }
    // These threads have already set their flag, so the joins wait only for their last moments,
    // and without the lock.
    for (auto& w : finished)
        w.thread.join();
}

void LocalCloudService::CheckDependencies(std::function<void(int)> done) {
    const int status = Settings::Get().GetInt("cloud_status", 0);
    Run([status, done = std::move(done)] {
        if (done) done(status);
    });
}

// The topic is listed before the thread starts, so Topics shows it as soon as this returns. The
// token callback runs before the completion, on the worker thread, and must therefore be set
// before subscribing.
void LocalCloudService::Subscribe(const std::string& topic, std::function<void(bool)> done) {
    {
        std::lock_guard lock(m_mutex);
        m_topics.push_back(topic);
    }
    Run([this, done = std::move(done)] {
        if (onTokenReceived) onTokenReceived("local-token");
        if (done) done(true);
    });
}

std::vector<std::string> LocalCloudService::Topics() const {
    std::lock_guard lock(m_mutex);
    return m_topics;
}

void LocalCloudService::SetSettings(long minimumFetchIntervalMs, long, std::function<void()> done) {
    {
        std::lock_guard lock(m_mutex);
        m_minimumFetchIntervalMs = minimumFetchIntervalMs;
    }
    Run([done = std::move(done)] {
        if (done) done();
    });
}

void LocalCloudService::SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) {
    {
        std::lock_guard lock(m_mutex);
        // Replaces the whole set; defaults from an earlier call are not merged in.
        m_defaults = std::move(defaults);
    }
    Run([done = std::move(done)] {
        if (done) done();
    });
}

// An address takes precedence over the file. A refused address does not fall back to the file:
// both url and path stay empty, and the completion gets false.
void LocalCloudService::FetchAndActivate(std::function<void(bool)> done) {
    std::string url = Settings::Get().GetString("remote_config_url");
    const std::string file = Settings::Get().GetString("remote_config_file", "remote_config.json");
    std::string path;
    if (!url.empty()) {
        // Game data changes prices and rules: never from a source anyone on the way can rewrite.
        if (!StartsWithNoCase(url, "https://")) {
            Log::Error("[LocalCloudService] the setting remote_config_url is not an https address; not fetched");
            url.clear();
        }
    } else if (PlainFileName(file)) {
        path = ApplicationInfo::Get().dataPath + "/" + file;
    } else {
        Log::Error("[LocalCloudService] the setting remote_config_file is not a plain file name; not read");
    }
    std::string caFile;
    {
        // Copied for the worker, so a later SetTrustedCaFile affects only fetches started after
        // it.
        std::lock_guard lock(m_mutex);
        caFile = m_caFile;
    }
    Run([this, url = std::move(url), path = std::move(path), caFile = std::move(caFile), done = std::move(done)] {
        const bool ok = Fetch(url, path, caFile);
        if (done) done(ok);
    });
}

void LocalCloudService::SetTrustedCaFile(std::string path) {
    std::lock_guard lock(m_mutex);
    m_caFile = std::move(path);
}

// Runs on a worker thread. Each failure returns before m_values is touched, so the values of the
// last good fetch stay active.
bool LocalCloudService::Fetch(const std::string& url, const std::string& path, const std::string& caFile) {
    std::string text;
    if (url.empty() && path.empty()) return false;
    if (!url.empty()) {
        HttpRequest r;
        r.url = url;
        r.maxBodyBytes = kMaxSourceBytes;
        r.caFile = caFile;
        const HttpResponse response = HttpClient::Perform(r);
        if (!response.ok()) {
            Log::Warning("[LocalCloudService] remote configuration fetch failed: " + response.error);
            return false;
        }
        text = response.body;
    } else {
        std::error_code ec;
        // The size is checked before reading, so an oversized file is never loaded into memory. A
        // file of exactly 32 MiB, 33554432 bytes, still passes.
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) {
            Log::Warning("[LocalCloudService] no remote values file in the data folder");
            return false;
        }
        if (size > kMaxSourceBytes) {
            Log::Error("[LocalCloudService] the remote values file is over " + std::to_string(kMaxSourceBytes) +
                       " bytes; ignored");
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    // The false turns parse exceptions off and yields a discarded value instead; an exception
    // leaving a worker thread would end the program.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("[LocalCloudService] remote configuration is not a JSON object; ignored");
        return false;
    }
    // A skipped entry does not fail the fetch. Its key is absent from the new map, so GetValue
    // falls back to the default rather than to the previously fetched text.
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            Log::Warning("[LocalCloudService] remote value '" + key + "' is not text; ignored");
            continue;
        }
        const auto& s = value.get_ref<const std::string&>();
        if (s.size() > kMaxValueBytes) {
            Log::Error("[LocalCloudService] remote value '" + key + "' has " + std::to_string(s.size()) +
                       " bytes, over the limit of " + std::to_string(kMaxValueBytes) + "; ignored");
            continue;
        }
        values[key] = s;
    }
    // Locked only for the swap, so GetValue is not held up by the download or the parsing.
    std::lock_guard lock(m_mutex);
    m_values = std::move(values);
    return true;
}

std::string LocalCloudService::GetValue(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    // A fetched empty text counts as found and hides the default.
    if (auto it = m_values.find(key); it != m_values.end()) return it->second;
    if (auto it = m_defaults.find(key); it != m_defaults.end()) return it->second;
    return {};
}

} // namespace engine
