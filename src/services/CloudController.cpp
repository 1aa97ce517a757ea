/*
 * Runs the cloud service's dependency check, hooks up messaging once the check succeeds and holds
 * the push token. The result is kept in two atomics that isAvailable() reads together, while the
 * token has its own mutex because the service calls in from its threads. InitAsync only launches
 * the check, so callers learn the outcome through the callback.
 */
#include "services/CloudController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/LocalCloudService.h"

namespace Korvane::Cloud {

std::atomic<bool> CloudController::m_initialized{false};
std::atomic<int> CloudController::m_status{0};
std::mutex CloudController::m_tokenMutex;
std::string CloudController::m_pushToken;

engine::LocalCloudService& CloudController::Service() {
    return engine::Engine::Current().Service<engine::LocalCloudService>();
}

engine::Routine CloudController::InitAsync(std::function<void(bool)> onInitialized) {
    // After a success a repeated call ends here without calling onInitialized, so nobody may wait
    // for it then; after a failed check a new call runs the check again.
    if (m_initialized.load(std::memory_order_acquire)) co_return;
    // The completion runs on the service's thread: it must not look the service up in the engine.
    engine::LocalCloudService& service = Service();
    service.CheckDependencies([&service, onInitialized](int status) {
        // Stored before the flag: a reader that sees m_initialized true through its acquire load
        // also sees the status 0 written here.
        m_status.store(status, std::memory_order_release);
        if (status == 0) {
            m_initialized.store(true, std::memory_order_release);
            StartMessaging(service);
        }
        if (onInitialized) onInitialized(isAvailable());
    });
    co_return;
}

void CloudController::StartMessaging() {
    StartMessaging(Service());
}

void CloudController::StartMessaging(engine::LocalCloudService& service) {
    service.onTokenReceived = [](const std::string& token) { OnTokenReceived(token); };
    service.onMessageReceived = [](const std::string& message) { OnMessageReceived(message); };
    service.Subscribe(TOPIC);
}

void CloudController::OnTokenReceived(const std::string& token) {
    PushToken(token);
}

std::string CloudController::PushToken() {
    std::lock_guard lock(m_tokenMutex);
    return m_pushToken;
}

void CloudController::PushToken(const std::string& token) {
    std::lock_guard lock(m_tokenMutex);
    m_pushToken = token;
}

void CloudController::ResetForTests() {
    m_initialized.store(false);
    m_status.store(0);
    PushToken("");
}

} // namespace Korvane::Cloud
