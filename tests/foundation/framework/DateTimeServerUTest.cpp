/*
 * Checks the clock that takes its time from the Date header of an HTTPS answer and falls back to
 * the device's time when no usable date arrives. The requests go over real sockets to local
 * servers with canned replies, while the device clock is replaced by a settable value. SyncTime
 * starts a routine, frames must be stepped until syncing() turns false, and each finished sync
 * reports one bool to onSyncTime. The clock's state is static, so it has to be reset between
 * tests. The last test covers the day checks kept in the preferences.
 */
#include "foundation/framework/DateTimeServerU.h"

#include "TlsLoopbackServer.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "foundation/framework/CoroutineHelper.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/TimeU.h"
#include "support/Harness.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

using namespace std::chrono;
using testsupport::TlsLoopbackServer;

namespace {

// The same instant as the "Sun, 06 Nov 1994 08:49:37 GMT" used in the replies.
constexpr UtcTime kServerTime = sys_days{1994y / November / 6} + 8h + 49min + 37s;
// More than 35 years from the server's time, so a result shows at once which of the two clocks it
// came from.
constexpr UtcTime kDeviceTime = sys_days{2030y / March / 1} + 12h;

// Every header passed in must end with its own \r\n, because the fixed headers and the closing
// blank line are simply appended.
std::string Reply(const std::string& statusLine, const std::string& headers) {
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

class ServerClock : public ::testing::Test {
protected:
    void SetUp() override {
        DateTimeServerU::Reset();
        // The clock reads m_device at each call, so a test can wind the device's time by changing
        // the field. The lambda holds the fixture, which is why TearDown must replace it.
        DateTimeServerU::SetDeviceClock([this] { return m_device; });
        DateTimeServerU::onSyncTime().Add([this](bool ok) { m_results.push_back(ok); });
        Plimber::DebugU::SetEnabled(true);
    }
    void TearDown() override {
        Plimber::DebugU::SetEnabled(false);
        // The listener also captures the fixture; Reset drops it before the fixture goes away.
        DateTimeServerU::Reset();
        DateTimeServerU::SetDeviceClock({});
        TimeU::SetTrustedCaFile({});
    }
    void Trust(const TlsLoopbackServer& server) { TimeU::SetTrustedCaFile(server.caFile()); }

    // Frames run in step with real time, since the request runs on a real socket.
    bool PumpUntilSynced(double realSeconds = 10.0) {
        // The limit is measured on the real clock, so an answer that never comes fails the test
        // instead of hanging it.
        const auto end = steady_clock::now() + duration<double>(realSeconds);
        while (DateTimeServerU::syncing()) {
            if (steady_clock::now() > end) return false;
            std::this_thread::sleep_for(5ms);
            // Each step adds the same 5 ms that were just slept, which keeps the engine's time
            // close to real time. It runs somewhat behind, since the work between sleeps isn't
            // counted.
            h.StepFrames(1, 0.005);
        }
        return true;
    }

    testsupport::Harness h;
    UtcTime m_device = kDeviceTime;
    // One entry per finished sync, in order, so the length also shows that nothing was reported
    // twice.
    std::vector<bool> m_results;
};

struct AnswerCase {
    const char* name;
    std::string reply;
    bool synced;
    const char* logLine; // expected in the log; empty for none
};

TEST_F(ServerClock, ReadsTheDateOfAVerifiedAnswer) {
    const AnswerCase cases[] = {
        {"ok", Reply("200 OK", "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"), true, "Sun, 06 Nov 1994 08:49:37 GMT"},
        // Any answer of the verified server carries its time, whatever the status.
        {"error status with a date", Reply("503 Busy", "date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"), true, ""},
        {"error status without a date", Reply("500 Oops", ""), false, "\"DATE\" header was not found;"},
        {"obsolete date form", Reply("200 OK", "Date: Sunday, 06-Nov-94 08:49:37 GMT\r\n"), false,
         "DATE header string was malformed"},
        {"names of another language", Reply("200 OK", "Date: dim., 06 nov. 1994 08:49:37 GMT\r\n"), false,
         "DATE header string was malformed"},
        {"empty date", Reply("200 OK", "Date: \r\n"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset removes the listener added in SetUp, so it is added again; the check for a single
        // result would fail if both were still there.
        DateTimeServerU::Reset();
        DateTimeServerU::onSyncTime().Add([this](bool ok) { m_results.push_back(ok); });
        m_results.clear();
        TlsLoopbackServer server(c.reply);
        Trust(server);
        engine::LogCapture log;
        DateTimeServerU::SyncTime({server.Url("/")});
        EXPECT_TRUE(DateTimeServerU::syncing());
        ASSERT_TRUE(PumpUntilSynced());
        EXPECT_EQ(DateTimeServerU::synced(), c.synced);
        EXPECT_EQ(m_results, std::vector<bool>{c.synced});
        // An empty logLine means the case makes no claim about the log, not that the log must be
        // empty.
        if (*c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine)) << log.Text();
        }
        EXPECT_TRUE(log.Contains("SERVER TIME HEADERS[" + server.Url("/") + "]:\n01[  {")) << log.Text();
        // A failed sync must leave the device's time in force. The 2 s of slack cover the engine
        // time that passes while frames are pumped.
        const UtcTime expected = c.synced ? kServerTime : kDeviceTime;
        EXPECT_LE(abs(DateTimeServerU::UtcNow() - expected), 2s);
    }
}

TEST_F(ServerClock, AfterASyncRunsOnRealTimeWhateverTheDeviceSays) {
    TlsLoopbackServer server(Reply("200 OK", "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
    Trust(server);
    // Some frames run before the sync, so a clock that added the whole time since start to the
    // server's date would be ahead.
    h.StepFrames(10);
    DateTimeServerU::SyncTime({server.Url("/")});
    ASSERT_TRUE(PumpUntilSynced());
    ASSERT_TRUE(DateTimeServerU::synced());
    const UtcTime atSync = DateTimeServerU::Now();
    EXPECT_LE(abs(atSync - kServerTime), 50ms);
    // A jump of 400 days that must not show: after a sync the clock is the server's date plus the
    // time run since.
    m_device += 24h * 400; // the player winds the device's clock on
    h.StepFrames(60, 1.0);
    // 60 frames of 1 s each, so the difference is exactly 60 s.
    EXPECT_EQ(DateTimeServerU::Now() - atSync, 60s);
    EXPECT_NEAR(DateTimeServerU::realAppTime(), 60.0f, 0.1f);
    // The stamp stays at the date the server sent; Now is what moves on.
    EXPECT_EQ(DateTimeServerU::syncedTimeStamp(), kServerTime);
}

TEST_F(ServerClock, BeforeASyncRunsOnTheDeviceTimeOfFirstUsePlusTimeSinceStart) {
    h.StepFrames(10, 1.0); // the app ran 10 s before the clock was first read
    const UtcTime first = DateTimeServerU::Now();
    EXPECT_EQ(first, kDeviceTime + 10s);
    // The device was read once and isn't asked again, so the extra hour is ignored: 10 s before
    // the first reading and 5 s after it give 15 s.
    m_device += 1h;
    h.StepFrames(5, 1.0);
    EXPECT_EQ(DateTimeServerU::Now(), kDeviceTime + 15s);
}

TEST_F(ServerClock, ATimedOutServerLeavesTheDeviceTime) {
    h.engine();
    TlsLoopbackServer server("");
    Trust(server);
    // The value is in milliseconds: the sync has to be over in less than 3 s, far sooner than 300
    // s would allow.
    engine::Settings::Get().Set(TimeU::TOTAL_TIMEOUT_SETTING, "300");
    const auto start = steady_clock::now();
    DateTimeServerU::SyncTime({server.Url("/")});
    ASSERT_TRUE(PumpUntilSynced(5.0));
    EXPECT_LT(steady_clock::now() - start, 3s);
    EXPECT_FALSE(DateTimeServerU::synced());
    EXPECT_EQ(m_results, std::vector<bool>{false});
    // App time is a float in seconds, so it is rounded to whole milliseconds here to match the
    // clock exactly.
    EXPECT_EQ(DateTimeServerU::Now(), kDeviceTime + milliseconds(llround(DateTimeServerU::realAppTime() * 1000.0)));
}

TEST_F(ServerClock, AnUntrustedCertificateCountsAsNoAnswer) {
    // The reply itself is good, so only the certificate can make this sync fail.
    TlsLoopbackServer server(Reply("200 OK", "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
    // The system's CAs don't sign for the test's server.
    DateTimeServerU::SyncTime({server.Url("/")});
    ASSERT_TRUE(PumpUntilSynced());
    EXPECT_FALSE(DateTimeServerU::synced());
    EXPECT_EQ(m_results, std::vector<bool>{false});
}

TEST_F(ServerClock, SendsNothingWithoutAnHttpsAddress) {
    testsupport::LoopbackServer plain(Reply("200 OK", "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
    engine::LogCapture log;
    // No "time_url" setting: no address at all.
    DateTimeServerU::SyncTime({});
    // With no address the sync ends inside the call: the result is in before a frame is stepped.
    EXPECT_FALSE(DateTimeServerU::syncing());
    EXPECT_EQ(m_results, std::vector<bool>{false});
    // A plain http address is skipped without a request.
    DateTimeServerU::SyncTime({plain.Url("/")});
    ASSERT_TRUE(PumpUntilSynced());
    EXPECT_FALSE(DateTimeServerU::synced());
    EXPECT_EQ(m_results, (std::vector<bool>{false, false}));
    EXPECT_TRUE(plain.request.empty());
    EXPECT_TRUE(log.Contains("is not an https address")) << log.Text();
    // An exact match needs the skip to cost no frame, as even one step of 0.005 s would move the
    // clock by 5 ms.
    EXPECT_EQ(DateTimeServerU::Now(), kDeviceTime);
}

TEST_F(ServerClock, TheFirstAddressThatAnswersWinsAndTheSettingGivesTheDefault) {
    // This server does answer, but with a date that can't be read, so the sync has to go on to the
    // next address.
    TlsLoopbackServer broken(Reply("200 OK", "Date: nonsense\r\n"));
    TlsLoopbackServer good(Reply("200 OK", "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
    // Its date is a day later, so using it by mistake would show in the time stamp as well as in
    // the request count.
    TlsLoopbackServer never(Reply("200 OK", "Date: Mon, 07 Nov 1994 08:49:37 GMT\r\n"));
    // One CA file for all three: each made its own certificate, so concatenate them.
    testsupport::TempDir dir;
    {
        // The inner block closes the stream, so the file is complete on disk before it is used as
        // the CA file.
        std::ofstream out(dir.File("cas.pem"));
        for (const auto* s : {&broken, &good, &never})
            out << std::ifstream(s->caFile()).rdbuf();
    }
    TimeU::SetTrustedCaFile(dir.File("cas.pem"));
    DateTimeServerU::SyncTime({broken.Url("/"), good.Url("/"), never.Url("/")});
    ASSERT_TRUE(PumpUntilSynced());
    EXPECT_TRUE(DateTimeServerU::synced());
    EXPECT_EQ(DateTimeServerU::syncedTimeStamp(), kServerTime);
    EXPECT_EQ(never.requests(), 0);

    // The setting's address is the default; only it may send two dates joined by a comma.
    const std::string twoDates =
        Reply("200 OK", "Date: Mon, 07 Nov 1994 08:49:37 GMT, Tue, 08 Nov 1994 08:49:37 GMT\r\n");
    TlsLoopbackServer first(twoDates);
    TlsLoopbackServer other(twoDates);
    {
        // Opening the file again empties it, and the path set as CA file stays the same, so trust
        // now covers the two new servers.
        std::ofstream out(dir.File("cas.pem"));
        for (const auto* s : {&first, &other})
            out << std::ifstream(s->caFile()).rdbuf();
    }
    engine::Settings::Get().Set(TimeU::TIME_URL_SETTING, first.Url("/time"));
    DateTimeServerU::SyncTime({other.Url("/")});
    ASSERT_TRUE(PumpUntilSynced());
    // The explicit address may not send two dates, so that sync fails and the stamp from the
    // earlier success is kept.
    EXPECT_EQ(DateTimeServerU::syncedTimeStamp(), kServerTime);
    DateTimeServerU::SyncTime();
    ASSERT_TRUE(PumpUntilSynced());
    // Of the two dates the first is taken: 7 November, one day after kServerTime.
    EXPECT_EQ(DateTimeServerU::syncedTimeStamp(), kServerTime + 24h);
    EXPECT_EQ(m_results, (std::vector<bool>{true, false, true}));
}

TEST_F(ServerClock, OneSyncAtATimeAndAStoppedOneStillEnds) {
    TlsLoopbackServer server("");
    Trust(server);
    engine::LogCapture log;
    DateTimeServerU::SyncTime({server.Url("/")});
    // The second call is refused with a log line and reports nothing, so a single result is
    // expected at the end.
    DateTimeServerU::SyncTime({server.Url("/")});
    EXPECT_TRUE(log.Contains("[DateTimeServerU] already in sync;"));
    h.StepFrames(2);
    // Stopping the routine by its tag still runs its ending, which clears syncing() and reports
    // false; otherwise no later sync could start.
    Plimber::CoroutineHelper::StopCoroutine(TimeU::ROUTINE_TAG);
    h.StepFrames(2);
    EXPECT_FALSE(DateTimeServerU::syncing());
    EXPECT_EQ(m_results, std::vector<bool>{false});
    EXPECT_EQ(Plimber::CoroutineHelper::instance()->Host(TimeU::ROUTINE_TAG), nullptr);
}

// Two engine runs are needed in one test, so it doesn't use the fixture, which holds a single
// harness, and does its own setup and cleanup of the static state.
TEST(ServerClockRun, ASyncCutOffByAShutdownDoesNotBlockTheNextRun) {
    DateTimeServerU::Reset();
    TlsLoopbackServer silent("");
    TimeU::SetTrustedCaFile(silent.caFile());
    {
        // The harness goes away at the end of this block with the request still under way, so no
        // routine is left to finish the sync.
        testsupport::Harness h;
        DateTimeServerU::SyncTime({silent.Url("/")});
        h.StepFrames(2);
        ASSERT_TRUE(DateTimeServerU::syncing());
    }
    testsupport::Harness h;
    engine::LogCapture log;
    Plimber::DebugU::SetEnabled(true);
    DateTimeServerU::SyncTime({silent.Url("/")});
    Plimber::DebugU::SetEnabled(false);
    EXPECT_FALSE(log.Contains("already in sync;")) << log.Text();
    // Not only is the refusal absent, a new sync has really begun in the second run.
    EXPECT_TRUE(DateTimeServerU::syncing());
    Plimber::CoroutineHelper::StopCoroutine(TimeU::ROUTINE_TAG);
    h.StepFrames(2);
    EXPECT_FALSE(DateTimeServerU::syncing());
    TimeU::SetTrustedCaFile({});
    DateTimeServerU::Reset();
}

TEST(TimeDayChecks, StoreTheDayAsTheirFlagsSay) {
    testsupport::Harness h;
    DateTimeServerU::SetDeviceClock([] { return kDeviceTime; });
    const int today = TimeU::LocalDayNumber(kDeviceTime);
    // Day 1 is 31 December 1899, which puts day 0 on the 30th. By this count 1 March 2030 is day
    // 47543.
    EXPECT_EQ(TimeU::DayNumber(sys_days{1899y / December / 31}), 1);
    EXPECT_EQ(TimeU::UtcDayNumber(kDeviceTime), TimeU::DayNumber(sys_days{2030y / March / 1}));

    EXPECT_FALSE(TimeU::CheckToday(false));
    EXPECT_FALSE(h.prefs().HasKey(TimeU::PP_LASTTODAY_KEY));
    // With nothing stored yet the answer is false; the true flag stores today, so the following
    // calls find it.
    EXPECT_FALSE(TimeU::CheckToday(true));
    EXPECT_EQ(h.prefs().GetInt(TimeU::PP_LASTTODAY_KEY), today);
    EXPECT_TRUE(TimeU::CheckToday(true));
    EXPECT_TRUE(TimeU::CheckToday(false));

    // The first check with nothing stored says yes and stores the day even though the flag is
    // false.
    EXPECT_TRUE(TimeU::CheckForTomorrow(100, false));
    EXPECT_EQ(h.prefs().GetInt(TimeU::PP_LASTDATE_KEY), 100);
    EXPECT_FALSE(TimeU::CheckForTomorrow(100, true));
    // An earlier day is no tomorrow either: 99 is below the stored 100.
    EXPECT_FALSE(TimeU::CheckForTomorrow(99, true));
    // Without a day given, the clock's UTC day is used: 47543 is past 100, so the answer is yes
    // and the new day is stored.
    EXPECT_TRUE(TimeU::CheckForTomorrow(false));
    EXPECT_EQ(h.prefs().GetInt(TimeU::PP_LASTDATE_KEY), TimeU::UtcDayNumber(kDeviceTime));
    DateTimeServerU::SetDeviceClock({});
}

} // namespace
