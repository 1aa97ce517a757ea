/*
 * Gets the current time from the Date header of https servers and keeps the once-a-day checks. A
 * request runs as a coroutine that tries the addresses in order, waits for each HTTP callback to
 * fill a shared record, and reports the first date that parses. When none does, the listener gets
 * the device clock with success false. The day checks turn an instant into a day number and
 * compare it with one kept in the preference store.
 */
#include "foundation/framework/TimeU.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/framework/CoroutineHelper.h"
#include "foundation/framework/DateTimeServerU.h"
#include "foundation/framework/DebugU.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using namespace std::chrono;

bool IsHttps(const std::string& url) {
    static constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

std::string HeaderDump(const std::string& address, const engine::HttpResponse& response) {
    std::string text = "SERVER TIME HEADERS[" + address + "]:\n";
    int n = 0;
    for (const auto& [name, value] : response.headers) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++n);
        text += std::string(number) + "[  {" + name + "}: \"" + value + "\"  ]\n";
    }
    return text;
}

// Only the first default address may send two dates joined by a comma; it is cut to the first.
std::string CutToFirstDate(const std::string& value) {
    // A date such as "Sun, 06 Nov 1994 08:49:37 GMT" has one comma of its own, so the second comma
    // is the one between two dates. Cutting there leaves the 29 characters FromHttpDate expects.
    const size_t first = value.find(',');
    if (first == std::string::npos) return value;
    const size_t second = value.find(',', first + 1);
    return second == std::string::npos ? value : value.substr(0, second);
}

// Header names are compared without regard to case, and the first match wins. The pointer leads
// into `response`, so it is good only while that lives.
const std::string* DateHeader(const engine::HttpResponse& response) {
    for (const auto& [name, value] : response.headers) {
        if (name.size() != 4) continue;
        bool same = true;
        for (size_t i = 0; i < 4; ++i)
            same = same && std::tolower(static_cast<unsigned char>(name[i])) == "date"[i];
        if (same) return &value;
    }
    return nullptr;
}

// Shared by the coroutine and the HTTP callback, so an answer that comes after the coroutine gave
// up still has somewhere to land.
struct PendingAnswer {
    bool done = false;
    engine::HttpResponse response;
};

} // namespace

std::vector<std::string> TimeU::DefaultAddresses() {
    const std::string url = engine::Settings::Get().GetString(TIME_URL_SETTING);
    if (url.empty()) return {};
    return {url};
}

void TimeU::GetServerTime(std::string address, Listener listener) {
    GetServerTime(std::move(listener), std::vector<std::string>{std::move(address)});
}

void TimeU::GetServerTime(Listener listener, std::vector<std::string> addresses) {
    // The listener hears exactly once: from the routine, or from its finish when it was stopped.
    auto heard = std::make_shared<bool>(false);
    Listener once = [listener = std::move(listener), heard](const ServerTimeResponse& r) {
        // The flag is set before the call, so a listener that leads back here is not called twice.
        if (*heard) return;
        *heard = true;
        if (listener) listener(r);
    };
    Plimber::CoroutineHelper::StartCoroutine(GetServerTimeEnum(once, std::move(addresses)), ROUTINE_TAG, [once] {
        once(ServerTimeResponse(false, DateTimeServerU::DeviceNow()));
        if (Plimber::CoroutineHelper::hasInstance()) Plimber::CoroutineHelper::instance()->DisposeMono(ROUTINE_TAG);
    });
}

// An empty list sends no request and goes straight to the device clock. A direct caller must pass
// a callable listener, as the null test sits in GetServerTime's wrapper.
engine::Routine TimeU::GetServerTimeEnum(Listener listener, std::vector<std::string> addresses) {
    const std::vector<std::string> defaults = DefaultAddresses();
    const std::string firstDefault = defaults.empty() ? std::string() : defaults.front();
    const auto& settings = engine::Settings::Get();
    // At least 1 ms, which keeps the clamp below valid: its upper bound must not lie under its
    // lower. With a total of 3000, a connect setting of 4000 becomes 3000.
    const long totalMs = std::max(1, settings.GetInt(TOTAL_TIMEOUT_SETTING, 8000));
    const long connectMs = std::clamp<long>(settings.GetInt(CONNECT_TIMEOUT_SETTING, 4000), 1, totalMs);
    bool success = false;
    UtcTime date{};
    for (const std::string& address : addresses) {
        if (!IsHttps(address)) {
            // A clock anyone on the way could set is no clock: only verified https answers count.
            engine::Log::Warning("GetServerTime: " + address + " is not an https address; skipped;");
            continue;
        }
        engine::HttpRequest request;
        request.url = address;
        request.connectTimeoutMs = connectMs;
        request.totalTimeoutMs = totalMs;
        request.maxBodyBytes = 64u << 10;
        request.caFile = m_caFile;
        auto pending = std::make_shared<PendingAnswer>();
        engine::Engine::Current().Service<engine::HttpClient>().Send(std::move(request),
                                                                     [pending](const engine::HttpResponse& r) {
                                                                         pending->response = r;
                                                                         pending->done = true;
                                                                     });
        // The client times out on its own; this only guards against a queue that never delivers.
        const double giveUp = engine::Engine::Current().time().realtimeSinceStartup + totalMs / 1000.0 + 2.0;
        // With a total of 8000 ms the wait ends at the latest about 10 s after sending: 8000 /
        // 1000.0 + 2.0.
        auto answered = [pending, giveUp] {
            return pending->done || engine::Engine::Current().time().realtimeSinceStartup >= giveUp;
        };
        co_await engine::WaitUntil{answered};
        if (!pending->done) {
            engine::Log::Warning("GetServerTime: " + address + " gave no answer in time;");
            continue;
        }
        const engine::HttpResponse& response = pending->response;
        if (response.networkError) {
            engine::Log::Warning("GetServerTime: " + address + " failed: " + response.error + ";");
            continue;
        }
        if (Plimber::DebugU::enabled()) engine::Log::Info(HeaderDump(address, response));
        const std::string* header = DateHeader(response);
        if (!header) {
            if (Plimber::DebugU::enabled())
                engine::Log::Warning("GetServerTime: " + address + " \"DATE\" header was not found;");
            continue;
        }
        std::string value = *header;
        if (address == firstDefault) value = CutToFirstDate(value);
        if (value.empty()) continue;
        engine::Log::Info(value);
        engine::Log::Info("");
        if (auto parsed = UtcTimeText::FromHttpDate(value)) {
            success = true;
            date = *parsed;
            break;
        }
        if (Plimber::DebugU::enabled())
            engine::Log::Warning("GetServerTime: DATE header string was malformed " + address + "[" + value + "]; ");
    }
    listener(ServerTimeResponse(success, success ? date : DateTimeServerU::DeviceNow()));
}

// Day 0 is 30 December 1899, so 1 January 1900 is 2 and 1 January 1970 is 25569.
int TimeU::DayNumber(sys_days day) {
    return static_cast<int>((day - sys_days{1899y / December / 30}).count());
}

// floor rounds down also before 1970, so 23:00 on 31 December 1969 is day 25568, not 25569.
int TimeU::UtcDayNumber(UtcTime time) {
    return DayNumber(floor<days>(time));
}

// The date is that of the device's time zone: 23:30 UTC in a zone two hours ahead belongs to the
// next day. tm_year counts from 1900 and tm_mon from 0, hence the offsets.
int TimeU::LocalDayNumber(UtcTime time) {
    const std::time_t t = system_clock::to_time_t(time_point_cast<system_clock::duration>(time));
    std::tm local{};
    localtime_r(&t, &local);
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    return DayNumber(sys_days{date});
}

bool TimeU::CheckForTomorrow(int serverDate, bool) {
    auto& prefs = engine::PreferenceStore::Current();
    // With 45000 stored, 45000 and 44999 give false, while 45001 is stored and gives true. A clock
    // set back thus opens no new day. With nothing stored, a serverDate above 0 passes.
    if (prefs.GetInt(PP_LASTDATE_KEY, 0) >= serverDate) return false;
    prefs.SetInt(PP_LASTDATE_KEY, serverDate);
    return true;
}

bool TimeU::CheckForTomorrow(bool save) {
    return CheckForTomorrow(UtcDayNumber(DateTimeServerU::DeviceNow()), save);
}

bool TimeU::CheckToday(bool save) {
    auto& prefs = engine::PreferenceStore::Current();
    const int today = LocalDayNumber(DateTimeServerU::DeviceNow());
    // Tested for equality only, so an earlier local day counts as a new one just as a later one
    // does. Until a call with `save` stores the day, the answer stays false.
    if (prefs.GetInt(PP_LASTTODAY_KEY, 0) == today) return true;
    if (save) prefs.SetInt(PP_LASTTODAY_KEY, today);
    return false;
}
