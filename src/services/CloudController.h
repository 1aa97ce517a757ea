#pragma once

#include "engine/core/Routine.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace engine {
class LocalCloudService;
}

namespace Korvane::Cloud {

// Starts the analytics, messaging and remote-configuration service and records whether it can be
// used. The service answers on its own threads: the flags are atomics and the token is guarded.
class CloudController {
public:
    static constexpr const char* TOPIC = "/topics/pool";

    static bool isAvailable() {
        return m_initialized.load(std::memory_order_acquire) && m_status.load(std::memory_order_acquire) == 0;
    }
    // Ends at once; the outcome arrives through onInitialized (on the service's thread).
    static engine::Routine InitAsync(std::function<void(bool)> onInitialized);
    static void StartMessaging();
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& message) { (void)message; }
    static std::string PushToken();
    static void PushToken(const std::string& token);

    // The service of the running engine.
    static engine::LocalCloudService& Service();
    // Back to "not started" (tests).
    static void ResetForTests();

private:
    static void StartMessaging(engine::LocalCloudService& service);
    static std::atomic<bool> m_initialized;
    static std::atomic<int> m_status;
    static std::mutex m_tokenMutex;
    static std::string m_pushToken;
};

} // namespace Korvane::Cloud
