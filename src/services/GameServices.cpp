/*
 * Forwards achievement and score calls to the engine's local game services and leaves the online
 * features without effect. Local() looks the service up on each call, so the forwarding methods do
 * nothing when no engine is running. They return before any outcome is known to the caller, since
 * the callbacks passed in are dropped.
 */
#include "services/GameServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/LocalGameServices.h"

namespace Plimber::Game {

namespace {
engine::LocalGameServices* Local() {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    return running ? &running->Service<engine::LocalGameServices>() : nullptr;
}
} // namespace

void GameServices::picture(std::shared_ptr<engine::Texture> texture) {
    // Stored before the event fires, so a handler finds the new texture in m_picture; the getter
    // picture() returns null even then. The event fires on every call, also for an unchanged
    // texture.
    m_picture = std::move(texture);
    onPictureChanged.Fire();
}

engine::Routine GameServices::LoadImage(std::string /*url*/) {
    // The co_await is also what makes this function a coroutine, so it needs no return statement.
    co_await engine::EndOfFrame{};
}

void GameServices::SignIn(Callback /*callback*/) {
    engine::Log::Info("[GameServices] No game services on this platform; the player stays signed out");
}

void GameServices::AchievementUnlock(const std::string& key, Callback /*callback*/) {
    if (auto* local = Local()) local->Unlock(key);
}

void GameServices::AchievementIncrement(const std::string& key, int steps, Callback /*callback*/) {
    if (auto* local = Local()) local->Increment(key, steps);
}

void GameServices::AchievementReport(const std::string& key, float percent, Callback /*callback*/) {
    if (auto* local = Local()) local->Report(key, percent);
}

void GameServices::AchevementReveal(const std::string& key) {
    if (auto* local = Local()) local->Reveal(key);
}

void GameServices::LeaderboardShow(const std::string& /*key*/) {}

void GameServices::LeaderboardPostScore(const std::string& key, long value, Callback /*callback*/) {
    if (auto* local = Local()) local->PostScore(key, value);
}

void GameServices::LeaderboardWeekTopScores(const std::string& /*leaderboard*/, int /*scoresCount*/,
                                            ScoresCallback /*callback*/) {}

void GameServices::EventIncrement(const std::string& /*key*/, uint32_t /*steps*/) {}

} // namespace Plimber::Game
