/*
 * Checks which analytics events the tracking calls leave in the local database, read back through
 * Events, and when they leave none. An event is kept only while the cloud service is available and
 * the analytics setting is on. Tutorial progress is stored in the player data apart from the
 * events, so it moves on even when an event is dropped. Currency events can also come from the
 * profile, once its hooks are bound to the tracking.
 */
#include "services/EventTracking.h"
#include "ServicesFixture.h"
#include "data/EconomyHooks.h"

using servicestest::ServicesFixture;
using Json = nlohmann::ordered_json;

namespace {

class EventTrackingTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        MakeCloudAvailable();
        // The level events report this value as their level_id, so it has to be in the player data
        // before one is sent.
        player.Add("stats", "guid", "matchGuid", std::string("6f1c2a9e-1111-4b2b-9c3d-000000000042"));
    }
};

} // namespace

TEST_F(EventTrackingTest, EventsKeepTheirParametersInOrderWithTheBalanceLast) {
    EventTracking::CurrencyEarn("SoftCurrency", 100, "ADVIEW");
    EventTracking::CurrencyEarn("SoftCurrency", 100, "");
    EventTracking::LevelStart(0);
    EventTracking::LevelRating("12", true);
    EventTracking::LevelEnd(7, -1, "0_1_0_0_2", 2, "20_15_0", "18_9_3", "cue_oak");

    const auto events = Events();
    // Five calls make six events, because LevelStart adds a second one with the level in its name,
    // padded to three digits: level 0 gives level_start_000.
    ASSERT_EQ(events.size(), 6u);
    struct Case {
        const char* name;
        const char* parameters;
    };
    const Case want[] = {
        {"earn_virtual_currency",
         R"({"virtual_currency_name":"SoftCurrency","value":100,"source_id":"ADVIEW","balance_soft":"500"})"},
        // The empty reason tag is no filter of the gate: the profile leaves those out.
        {"earn_virtual_currency",
         R"({"virtual_currency_name":"SoftCurrency","value":100,"source_id":"","balance_soft":"500"})"},
        {"level_start", R"({"level_name":0,"level_id":"6f1c2a9e-1111-4b2b-9c3d-000000000042","balance_soft":"500"})"},
        {"level_start_000", R"({"balance_soft":"500"})"},
        {"level_rating",
         R"({"level_name":"12","value":"Yes","level_id":"6f1c2a9e-1111-4b2b-9c3d-000000000042","balance_soft":"500"})"},
        {"level_end", R"({"level_name":7,"success":-1,"level_help":"0_1_0_0_2","level_category":2,)"
                      R"("level_initials":"20_15_0","level_results":"18_9_3","level_cue":"cue_oak",)"
                      R"("level_id":"6f1c2a9e-1111-4b2b-9c3d-000000000042","balance_soft":"500"})"},
    };
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(events[i].name, want[i].name);
        // Parsing the expected text into ordered JSON and dumping it again evens out the spacing
        // but keeps the order of the keys. The comparison therefore also checks parameter order
        // and types, such as the number 7 against the string "500".
        EXPECT_EQ(events[i].parameters.dump(), Json::parse(want[i].parameters).dump());
    }
}

TEST_F(EventTrackingTest, ProfileCreditIsReportedWithTheBalanceBeforeIt) {
    EventTracking::BindEconomyHooks();
    // Gold goes from 500 to 600, 700 and, after the charge, 650. The tagged credit reports 500
    // since it is sent before the amount is added; the untagged one sends nothing but still counts
    // towards the 650.
    Profile::instance().AddCurrency(Currency::Gold, 100, false, false, "ADVIEW", false);
    Profile::instance().AddCurrency(Currency::Gold, 100, false, false, "", false);
    Profile::instance().ChargeCurrency(Currency::Gold, 50, false, "chalk_blue");
    // The hooks are shared by the whole process, so they are emptied here; otherwise currency
    // changes in later tests would be reported as well.
    EconomyHooks::Get() = {};
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u) << "a credit without a reason tag is not reported";
    EXPECT_EQ(events[0].parameters["balance_soft"], "500");
    EXPECT_EQ(events[1].name, "spend_virtual_currency");
    EXPECT_EQ(events[1].parameters["item_name"], "chalk_blue");
    EXPECT_EQ(events[1].parameters["balance_soft"], "650") << "a charge is reported after it";
}

TEST_F(EventTrackingTest, TutorialStepsAreReportedOnceEachAndOnlyUpwards) {
    EventTracking::LogEventFTUE(3);
    EventTracking::LogEventFTUE(3);
    EventTracking::LogEventFTUE(2);
    EventTracking::LogEventFTUE(12);
    std::vector<std::string> names;
    for (const auto& e : Events())
        names.push_back(e.name);
    // Of the steps 3, 3, 2 and 12 only the first 3 and the 12 lie above the stored step. Each of
    // them writes a general event and one with the padded step in its name, and the skipped steps
    // 4 to 11 get none.
    EXPECT_EQ(names,
              (std::vector<std::string>{"ftue_landmark", "ftue_landmark_003", "ftue_landmark", "ftue_landmark_012"}));
    EXPECT_EQ(Events()[0].parameters["step_number"], "3");
    EXPECT_EQ(player.Get<int32_t>("stats", "ftue", "eventFtue"), 12);
}

TEST_F(EventTrackingTest, WithTheServiceUnavailableNothingIsKeptButTheStepStillAdvances) {
    // Takes back the availability that SetUp arranged, so the two calls below find no service.
    Korvane::Cloud::CloudController::ResetForTests();
    EventTracking::LogEventFTUE(4);
    EventTracking::AdView("REWARDED", "X", "1");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(player.Get<int32_t>("stats", "ftue", "eventFtue"), 4);
    // The step was used up while the service was away.
    MakeCloudAvailable();
    EventTracking::LogEventFTUE(4);
    EXPECT_TRUE(Events().empty());
}

TEST_F(EventTrackingTest, TheAnalyticsSettingTurnsEventsOff) {
    engine::Settings::Get().Set("analytics", "off");
    EventTracking::LogEvent("tutorial_begin");
    EXPECT_TRUE(Events().empty());
    engine::Settings::Get().Set("analytics", "on");
    EventTracking::LogEvent("tutorial_begin");
    // The count is one and not two: an event sent while the setting is off is dropped, not held
    // back until it is on again.
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(EventTrackingTest, TheTableKeepsTheNewestRowsUpToItsCap) {
    engine::Settings::Get().Set("analytics_max_rows", "3");
    for (int i = 0; i < 5; ++i)
        EventTracking::LogEvent("e" + std::to_string(i));
    std::vector<std::string> names;
    for (const auto& e : Events())
        names.push_back(e.name);
    // Five events against a cap of 3 leave the last three: the oldest rows go first and the rest
    // keep their order.
    EXPECT_EQ(names, (std::vector<std::string>{"e2", "e3", "e4"}));
}

TEST_F(EventTrackingTest, NamesAndValuesAreStoredAsTheyAreNeverAsSql) {
    // Pasted into an SQL statement, this text would end the string and drop the table. It serves
    // as event name, parameter key and part of a value, so each of these has to be stored as plain
    // data.
    const std::string hostile = "x'); DROP TABLE events; --";
    EventTracking::LogEvent(hostile, hostile, std::string("\"quoted\" \\ ") + hostile);
    // A second event shows that the table still exists and accepts rows.
    EventTracking::LogEvent("after");
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, hostile);
    EXPECT_EQ(events[0].parameters[hostile], std::string("\"quoted\" \\ ") + hostile);
    const auto rows = h.engine().Service<engine::LocalAnalyticsService>().Rows();
    // The time depends on the clock, so only its length is compared: 24 characters, with
    // milliseconds and a closing Z.
    EXPECT_EQ(rows[0].time.size(), std::string("2026-01-01T00:00:00.000Z").size()) << rows[0].time;
}

TEST(EventTrackingArrays, AddtoArrayCopiesAndPlaces) {
    const std::vector<int> org{1, 2, 3};
    // Position -1 appends. Any other position used here replaces: 9 at index 1 overwrites the 2
    // and the length stays 3.
    EXPECT_EQ(EventTracking::AddtoArray(org, 9, -1), (std::vector<int>{1, 2, 3, 9}));
    EXPECT_EQ(EventTracking::AddtoArray(org, 9, 1), (std::vector<int>{1, 9, 3}));
    EXPECT_EQ(org, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(EventTracking::ThreeDigits(4), "004");
    EXPECT_EQ(EventTracking::ThreeDigits(123), "123");
    // Three digits is a minimum width, so a longer number is kept whole and not cut.
    EXPECT_EQ(EventTracking::ThreeDigits(1234), "1234");
}
