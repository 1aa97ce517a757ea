/*
 * Passes title and text to the engine's notification service with a fire time in whole seconds,
 * and later turns the entries that came due into in-game banners. The three methods below
 * RegisterChannel call it before they use the service, so callers need no set-up step. They also
 * catch and log standard exceptions, which makes the log the place to look when a notification is
 * missing.
 */
#include "services/MobileNotification.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/LocalNotificationService.h"
#include "services/NoticeBanner.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

namespace Korvane::Mobile::Notification {

namespace {
engine::LocalNotificationService& Service() {
    return engine::Engine::Current().Service<engine::LocalNotificationService>();
}
// Default stream formatting keeps the log short: 2.0f prints as "2", not "2.000000".
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

// It has no catch of its own, so a direct caller sees any exception.
void MobileNotification::RegisterChannel() {
    Service().RegisterChannel({CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION, CHANNEL_IMPORTANCE});
}

void MobileNotification::ScheduleNotification(const std::string& title, const std::string& description, float time) {
    engine::Log::Info("MobileNotification.ScheduleNotification(" + title + ", " + description + ", " + Number(time) +
                      ")");
    try {
        // NaN compares false with both bounds and would pass through std::clamp into llround.
        // Infinities are refused here too, not clamped.
        if (!std::isfinite(time)) throw std::invalid_argument("the delay is not a number");
        RegisterChannel();
        auto& service = Service();
        engine::LocalNotificationService::Notification n;
        n.channel = CHANNEL_ID;
        n.title = title;
        n.text = description;
        n.smallIcon = SMALL_ICON;
        n.largeIcon = LARGE_ICON;
        // Negative delays become 0 and halves round up: 2.5 fires at Now() + 3, -4 at Now().
        n.fireTime = service.Now() + static_cast<int64_t>(std::llround(std::clamp(time, 0.0f, kLongestDelaySeconds)));
        if (!service.Schedule(n)) throw std::runtime_error("the notification service refused it");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[MobileNotification] Exception: ") + e.what());
    }
}

void MobileNotification::DeleteNotifications() {
    try {
        RegisterChannel();
        Service().CancelAllDisplayed();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[MobileNotification] Exception: ") + e.what());
    }
}

// A result of 0 means either that nothing was due or that an exception was caught.
int MobileNotification::ShowDueNotices() {
    try {
        RegisterChannel();
        const auto due = Service().TakeDue();
        for (const auto& n : due)
            NoticeBanner::Post(n.title, n.text);
        return static_cast<int>(due.size());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[MobileNotification] Exception: ") + e.what());
        return 0;
    }
}

} // namespace Korvane::Mobile::Notification
