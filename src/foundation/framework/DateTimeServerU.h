#pragma once

#include "engine/core/Event.h"
#include "foundation/framework/PlimberClass.h"
#include "foundation/framework/ServerTimeResponse.h"
#include "foundation/framework/UtcTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Behaviour;
}

// The game's clock: the time of the latest answer of a time server plus the real time since it,
// so that changing the device's clock gains nothing. Until a sync succeeds (or when it fails or
// times out) it runs on the device's time. Held in UTC; nothing of it is saved.
class DateTimeServerU {
public:
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::StaticManager};

    static bool synced() { return m_synced; }
    static bool syncing() { return m_syncing; }
    // The base of the clock: the server's time while synced, else the device's time at first use.
    static UtcTime syncedTimeStamp();
    // Seconds of the real-time counter since the base moment.
    static float realAppTime();
    // The clock; an instant, so local and universal time are the same value.
    static UtcTime Now();
    static UtcTime UtcNow() { return Now(); }

    // Starts a sync with these addresses, or the clock's own ones (the "time_url" setting) when the
    // list is empty. Ignored while one runs. Without any address nothing is sent and it fails at once.
    static void SyncTime(const std::vector<std::string>& urls = {});
    static void SyncTime(engine::Behaviour*, const std::vector<std::string>& urls) { SyncTime(urls); }

    // Raised with the success flag whenever a sync ends.
    static engine::Event<bool>& onSyncTime() { return m_onSyncTime; }

    // The device's clock (the system clock unless a test sets one; empty restores it).
    static void SetDeviceClock(std::function<UtcTime()> clock);
    static UtcTime DeviceNow();
    // Back to the state of a fresh app run: unsynced, base taken at the next use.
    static void Reset();

private:
    static void EnsureStarted();
    static void OnServerTime(const ServerTimeResponse& response);
    static double RealtimeCounter();

    inline static bool m_synced = false;
    inline static bool m_syncing = false;
    inline static bool m_started = false;
    inline static UtcTime m_syncedTime{};
    inline static UtcTime m_lastSyncedTime{};
    inline static double m_lastSyncedFloat = 0.0;
    inline static engine::Event<bool> m_onSyncTime;
    inline static std::function<UtcTime()> m_deviceClock;
    // Alive while the request runs; it expires with the request's routine.
    inline static std::weak_ptr<bool> m_request;
};
