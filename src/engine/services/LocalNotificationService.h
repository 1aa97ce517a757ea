#pragma once

#include "engine/core/System.h"
#include "engine/services/LocalServiceDatabase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The stand-in for the device's local notifications. Scheduled ones are rows of "notifications.db"
// in the data folder with their fire time (UTC seconds). The desktop has no tray: a notification
// whose time has come counts as displayed, and the game shows it as an in-game notice at the next
// start (`TakeDue`). Cancelling the displayed ones deletes every row whose time has come.
//
// How to bind: nothing to create; `Engine::Current().Service<LocalNotificationService>()` makes it.
class LocalNotificationService final : public EngineService {
public:
    static constexpr const char* kFileName = "notifications.db";

    struct Channel {
        std::string id, name, description;
        int importance = 0;
    };
    struct Notification {
        long long id = 0;
        std::string channel, title, text, smallIcon, largeIcon;
        int64_t fireTime = 0; // seconds since the epoch, UTC
    };

    LocalNotificationService();

    // Registering a channel again changes nothing.
    void RegisterChannel(const Channel& channel);
    const Channel* FindChannel(const std::string& id) const;
    // False (logged) for an unknown channel or when the file can't be written.
    bool Schedule(Notification notification);
    // Due ones not shown yet, oldest first; each is handed out once.
    std::vector<Notification> TakeDue();
    // Deletes every displayed (due) notification.
    void CancelAllDisplayed();
    std::vector<Notification> Pending();
    void Close() { m_db.Close(); }

    // The clock (seconds since the epoch); tests move it.
    std::function<int64_t()> now;
    int64_t Now() const;

private:
    LocalServiceDatabase m_db;
    std::map<std::string, Channel> m_channels;
};

} // namespace engine
