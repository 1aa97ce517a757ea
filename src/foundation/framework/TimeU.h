#pragma once

#include "engine/core/Routine.h"
#include "foundation/framework/PlimberClass.h"
#include "foundation/framework/ServerTimeResponse.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Behaviour;
}

// Asks time servers for the current time (their Date header) and keeps the once-a-day checks.
class TimeU {
public:
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::StaticManager};
    using Listener = std::function<void(const ServerTimeResponse&)>;

    static constexpr const char* PP_LASTDATE_KEY = "PP_LastDate";
    static constexpr const char* PP_LASTTODAY_KEY = "PP_LastToday";
    static constexpr const char* ROUTINE_TAG = "getServerTime";
    // Settings: the time server (https only) and the request's time-outs in milliseconds.
    static constexpr const char* TIME_URL_SETTING = "time_url";
    static constexpr const char* CONNECT_TIMEOUT_SETTING = "time_connect_timeout_ms";
    static constexpr const char* TOTAL_TIMEOUT_SETTING = "time_timeout_ms";

    // The clock's own addresses: the "time_url" setting, none when it is unset.
    static std::vector<std::string> DefaultAddresses();

    // Runs the request on the routine host; `listener` always hears once, also when the routine is stopped.
    static void GetServerTime(Listener listener, std::vector<std::string> addresses);
    static void GetServerTime(std::string address, Listener listener);
    static void GetServerTime(engine::Behaviour*, Listener listener, std::vector<std::string> addresses) {
        GetServerTime(std::move(listener), std::move(addresses));
    }
    // Asks the addresses in order; the first readable Date wins.
    static engine::Routine GetServerTimeEnum(Listener listener, std::vector<std::string> addresses);

    // Day numbers count whole days since 30 December 1899.
    // False when the stored day is serverDate or later; else stores serverDate and gives true,
    // whatever `save` says.
    static bool CheckForTomorrow(int serverDate, bool save);
    // The same with today's UTC date of the device.
    static bool CheckForTomorrow(bool save);
    // True when today's local date is the stored one; else false, storing today only with `save`.
    static bool CheckToday(bool save);

    static int DayNumber(std::chrono::sys_days day);
    static int UtcDayNumber(UtcTime time);
    static int LocalDayNumber(UtcTime time);

    // Tests with their own CA trust only that one (a PEM file); empty: the system's.
    static void SetTrustedCaFile(std::string path) { m_caFile = std::move(path); }

private:
    inline static std::string m_caFile;
};
