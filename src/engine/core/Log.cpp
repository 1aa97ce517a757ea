/*
 * Sends each log line to one replaceable sink, or to stderr when none is set. A mutex guards the
 * sink and keeps lines whole across threads, while LogCapture swaps itself in as the sink for its
 * lifetime.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_logMutex;
Log::Sink g_sink;
std::atomic<bool> g_infoEnabled{true};

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}
} // namespace

void Log::Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Info && !g_infoEnabled.load(std::memory_order_relaxed)) return;
    // Held while the sink runs, so a sink must not log or call SetSink itself: the mutex is not
    // recursive.
    std::lock_guard lock(g_logMutex);
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_logMutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void Log::SetInfoEnabled(bool enabled) { g_infoEnabled.store(enabled, std::memory_order_relaxed); }

LogCapture::LogCapture() {
    // The sink holds this, so the destructor must put the previous one back. Nested captures have
    // to end in reverse order.
    m_previous = Log::SetSink([this](LogLevel, std::string_view line) {
        m_text.append(line);
        m_text.push_back('\n');
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

bool LogCapture::Contains(std::string_view fragment) const { return m_text.find(fragment) != std::string::npos; }

int LogCapture::Count(std::string_view fragment) const {
    if (fragment.empty()) return 0;
    int n = 0;
    // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
    for (size_t pos = m_text.find(fragment); pos != std::string::npos; pos = m_text.find(fragment, pos + 1)) ++n;
    return n;
}

} // namespace engine
