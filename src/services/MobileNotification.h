#pragma once

#include <string>

namespace Korvane::Mobile::Notification {

// Local notifications on the game's one channel, through the device's notification service
// (engine::LocalNotificationService on the desktop). Errors of the service are logged, never
// passed to the caller.
//
// How to bind: at start-up call `MobileNotification::ShowDueNotices()` (the due ones become in-game
// notices) and then `MobileNotification::DeleteNotifications()`; the popup view calls
// DeleteNotifications whenever the app regains focus.
class MobileNotification {
public:
    static constexpr const char* NOTIFICATIONS_ENTRY = "notifications";
    static constexpr const char* CHANNEL_ID = "channel_pool";
    static constexpr const char* CHANNEL_NAME = "Default Channel";
    static constexpr const char* CHANNEL_DESCRIPTION = "Generic notifications";
    static constexpr int CHANNEL_IMPORTANCE = 4; // high
    static constexpr const char* SMALL_ICON = "icon_small";
    static constexpr const char* LARGE_ICON = "icon_large";
    static constexpr float kLongestDelaySeconds = 10.0f * 365 * 24 * 3600; // far enough, and no overflow

    static void ScheduleNotification(const std::string& title, const std::string& description, float time);
    static void RegisterChannel();
    static void DeleteNotifications();
    // The desktop has no tray: the notifications that came due while the game was away show as
    // notices now, each once. Returns how many.
    static int ShowDueNotices();
};

} // namespace Korvane::Mobile::Notification
