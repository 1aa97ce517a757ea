/*
 * Schedules notifications through the static mobile facade and checks them in the engine's local
 * notification service. Time is a plain member that the service reads through a replaced clock, so
 * a test makes a notification due by adding seconds. Restart closes the service's file to imitate
 * the next launch, after which due entries are turned into a banner. Errors are expected in the
 * log and not as exceptions.
 */
#include "services/MobileNotification.h"
#include "engine/core/Log.h"
#include "engine/services/LocalNotificationService.h"
#include "services/NoticeBanner.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using Korvane::Mobile::Notification::MobileNotification;

namespace {

class MobileNotificationTest : public ::testing::Test {
protected:
    // The lambda reads the member on each call, so a later change to it takes effect at once. It
    // captures the fixture, which owns the harness and its service.
    void SetUp() override {
        Service().now = [this] { return now; };
    }
    engine::LocalNotificationService& Service() { return h.engine().Service<engine::LocalNotificationService>(); }
    // The stand-in's file, closed and opened again, as at the next start.
    void Restart() { Service().Close(); }

    testsupport::Harness h;
    int64_t now = 1'800'000'000;
};

} // namespace

TEST_F(MobileNotificationTest, ScheduledNotificationsAreKeptWithTheirFireTime) {
    MobileNotification::ScheduleNotification("Free chips", "Your free chips are ready", 3600.0f);
    MobileNotification::ScheduleNotification("Free chips", "Your free chips are ready", 60.0f);
    Restart();
    const auto pending = Service().Pending();
    ASSERT_EQ(pending.size(), 2u) << "a second one replaces nothing";
    // Index 1 is the notification an hour away although it was scheduled first, so the list is not
    // in scheduling order.
    EXPECT_EQ(pending[1].fireTime, now + 3600);
    EXPECT_EQ(pending[1].channel, "channel_pool");
    EXPECT_EQ(pending[1].smallIcon, "icon_small");
    EXPECT_EQ(pending[1].largeIcon, "icon_large");
    EXPECT_EQ(pending[1].title, "Free chips");
    const auto* channel = Service().FindChannel("channel_pool");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->name, "Default Channel");
    EXPECT_EQ(channel->description, "Generic notifications");
    EXPECT_EQ(channel->importance, 4);
}

TEST_F(MobileNotificationTest, ADueNotificationShowsOnceAsANoticeAtTheNextStart) {
    MobileNotification::ScheduleNotification("Free chips", "Your free chips are ready", 60.0f);
    MobileNotification::ScheduleNotification("Later", "not yet", 7200.0f);
    EXPECT_EQ(MobileNotification::ShowDueNotices(), 0) << "not due yet";
    // One second past the 60 s delay, and far short of the 7200 s one, so exactly one notice is
    // due.
    now += 61;
    Restart();
    EXPECT_EQ(MobileNotification::ShowDueNotices(), 1);
    ASSERT_NE(NoticeBanner::Find(), nullptr);
    EXPECT_EQ(NoticeBanner::Find()->currentTitle(), "Free chips");
    EXPECT_EQ(NoticeBanner::Find()->currentText(), "Your free chips are ready");
    h.StepFrames(200);
    EXPECT_FALSE(NoticeBanner::Find()->showing()) << "the banner goes after its time";
    // Deleting leaves the entry that is still in the future, as the last two checks show.
    MobileNotification::DeleteNotifications();
    Restart();
    EXPECT_EQ(MobileNotification::ShowDueNotices(), 0);
    ASSERT_EQ(Service().Pending().size(), 1u) << "the one not due stays scheduled";
    EXPECT_EQ(Service().Pending()[0].title, "Later");
}

TEST_F(MobileNotificationTest, ACancelledNotificationNeverShows) {
    MobileNotification::ScheduleNotification("Free chips", "ready", 60.0f);
    now += 120;
    // The notification is already 60 s overdue but was never shown. Deleting before the due check
    // drops it, so the order of these two calls decides whether the player sees it.
    MobileNotification::DeleteNotifications();
    MobileNotification::DeleteNotifications(); // nothing left: still no error
    Restart();
    EXPECT_EQ(MobileNotification::ShowDueNotices(), 0);
    EXPECT_TRUE(Service().Pending().empty());
    EXPECT_EQ(NoticeBanner::Find(), nullptr);
}

TEST_F(MobileNotificationTest, ServiceErrorsAreLoggedAndNeverReachTheCaller) {
    engine::LogCapture log;
    // NaN has no meaningful fire time. The error is caught inside the call and logged, and nothing
    // is stored.
    MobileNotification::ScheduleNotification("t", "d", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains("[MobileNotification] Exception"));
    EXPECT_TRUE(Service().Pending().empty());
    // A huge delay is held at the longest one instead of overflowing.
    MobileNotification::ScheduleNotification("t", "d", 1e30f);
    ASSERT_EQ(Service().Pending().size(), 1u);
    EXPECT_GT(Service().Pending()[0].fireTime, now);
}
