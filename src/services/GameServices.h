#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
namespace ui {
struct Sprite;
}
} // namespace engine

namespace Plimber::Game {

enum class Type { NONE = 0, GPGS = 1, GAMECENTER = 2 };

// The platform's game services as the game sees them. The desktop build has none: nobody signs in
// and no callback is ever called, so callers never wait on one. Achievements and scores are still
// kept, locally (engine::LocalGameServices), so nothing the player earned is lost.
//
// How to bind: nothing to create; the calls are static. The profile's name and id hooks may point
// at `name()` and `id()` (both give nothing, so the profile falls back to its own defaults).
class GameServices {
public:
    using Callback = std::function<void(bool)>;
    using ScoresCallback = std::function<void(std::optional<long> playerScore, const std::vector<long>& scores)>;

    inline static bool m_initialized = false;
    inline static Type m_type = Type::NONE;
    inline static std::shared_ptr<engine::Texture> m_picture;
    inline static std::string m_picURL;
    inline static engine::Event<> onPictureChanged;
    inline static engine::Event<bool> onSignedInOut;

    static Type type() { return m_type; }
    static std::optional<std::string> name() { return std::nullopt; }
    static std::optional<std::string> id() { return std::nullopt; }
    static bool signedIn() { return false; }
    // Always none: there is no player picture on the desktop.
    static std::shared_ptr<engine::Texture> picture() { return nullptr; }
    static void picture(std::shared_ptr<engine::Texture> texture);
    static const engine::ui::Sprite* pictureSprite() { return nullptr; }
    static std::string pictureURL() { return {}; }

    static void Init() {}
    // Waits for the end of one frame; loads nothing.
    static engine::Routine LoadImage(std::string url);
    static void SignIn(Callback callback);
    static void SignOut() {}
    static void AchievementShow() {}
    static void AchievementUnlock(const std::string& key, Callback callback);
    static void AchievementIncrement(const std::string& key, int steps, Callback callback);
    static void AchievementReport(const std::string& key, float percent, Callback callback);
    static void AchevementReveal(const std::string& key);
    static void LeaderboardShow() {}
    static void LeaderboardShow(const std::string& key);
    static void LeaderboardPostScore(const std::string& key, long value, Callback callback);
    static void LeaderboardWeekTopScores(const std::string& leaderboard, int scoresCount, ScoresCallback callback);
    static void EventIncrement(const std::string& key, uint32_t steps);
};

} // namespace Plimber::Game
