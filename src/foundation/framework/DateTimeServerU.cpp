/*
 * Computes the time as a base instant plus the real-time seconds counted since that base. The
 * first use takes the base from the device's clock. SyncTime asks a time server, and OnServerTime
 * replaces the base on success or leaves it alone on failure; either way it ends the sync and
 * raises the event.
 */
#include "foundation/framework/DateTimeServerU.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/InternalObjectExtensions.h"
#include "foundation/framework/TimeU.h"

#include <cmath>

namespace {
std::string Prefix() {
    return Plimber::Internal::ObjectExtensions::GetClassLogPrefix<DateTimeServerU>(Plimber::EnclosingType::Brackets);
}
} // namespace

// Without a running engine the counter reads 0, so the clock can be queried at any time.
double DateTimeServerU::RealtimeCounter() {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    return running ? running->time().realtimeSinceStartup : 0.0;
}

UtcTime DateTimeServerU::DeviceNow() {
    if (m_deviceClock) return m_deviceClock();
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void DateTimeServerU::SetDeviceClock(std::function<UtcTime()> clock) {
    m_deviceClock = std::move(clock);
}

void DateTimeServerU::EnsureStarted() {
    if (m_started) return;
    m_started = true;
    m_lastSyncedTime = DeviceNow();
    m_lastSyncedFloat = 0.0;
}

// Drops the listeners as well, but a clock set through SetDeviceClock stays in place.
void DateTimeServerU::Reset() {
    m_synced = false;
    m_syncing = false;
    m_request.reset();
    m_started = false;
    m_syncedTime = {};
    m_lastSyncedTime = {};
    m_lastSyncedFloat = 0.0;
    m_onSyncTime.Clear();
}

UtcTime DateTimeServerU::syncedTimeStamp() {
    EnsureStarted();
    return m_synced ? m_syncedTime : m_lastSyncedTime;
}

float DateTimeServerU::realAppTime() {
    EnsureStarted();
    return static_cast<float>(RealtimeCounter() - m_lastSyncedFloat);
}

UtcTime DateTimeServerU::Now() {
    const UtcTime base = syncedTimeStamp();
    const double elapsed = RealtimeCounter() - m_lastSyncedFloat;
    // A base of 12:00:00 taken at counter 50.0 and read at 62.5 adds 12500 ms, giving
    // 12:00:12.500.
    return base + std::chrono::milliseconds(std::llround(elapsed * 1000.0));
}

void DateTimeServerU::SyncTime(const std::vector<std::string>& urls) {
    EnsureStarted();
    // The flag is still set but the token has expired, so the callback was destroyed without
    // clearing it. Without this check every later sync would be refused.
    if (m_syncing && m_request.expired()) {
        // The request went with an engine that shut down before it answered.
        engine::Log::Warning(Prefix() + " the last sync was cut off; starting again;");
        m_syncing = false;
    }
    if (m_syncing) {
        if (Plimber::DebugU::enabled()) engine::Log::Warning(Prefix() + " already in sync;");
        return;
    }
    std::vector<std::string> addresses = urls.empty() ? TimeU::DefaultAddresses() : urls;
    m_syncing = true;
    if (addresses.empty()) {
        // Offline by choice: nothing is sent and the clock stays on the device's time.
        engine::Log::Info(Prefix() + " no time server set; the clock runs on the device's time");
        // Goes through the normal ending, so the flag is cleared and listeners hear of the
        // failure; the date passed is not used.
        OnServerTime(ServerTimeResponse(false, DeviceNow()));
        return;
    }
    // After this function returns, only the callback's capture owns the token, which ties its
    // lifetime to the request; m_request merely watches it.
    auto request = std::make_shared<bool>(true);
    m_request = request;
    TimeU::GetServerTime([request](const ServerTimeResponse& r) { OnServerTime(r); }, std::move(addresses));
}

void DateTimeServerU::OnServerTime(const ServerTimeResponse& response) {
    if (response.success()) {
        m_syncedTime = response.date();
        // m_synced still tells whether an earlier sync succeeded, so it must be read before it is
        // set below.
        m_lastSyncedTime = m_synced ? m_syncedTime : DeviceNow();
        m_lastSyncedFloat = RealtimeCounter();
        m_synced = true;
    }
    // Cleared before the event so that a listener can start another sync from its handler.
    m_syncing = false;
    m_onSyncTime.Fire(response.success());
}
