#pragma once

#include "engine/core/System.h"
#include "engine/services/LocalServiceDatabase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The stand-in for the platform's game services on the desktop: nobody signs in, and achievements
// and leaderboard scores are kept in "gameservices.db" in the data folder.
//
// How to bind: nothing to create; `Engine::Current().Service<LocalGameServices>()` makes it.
class LocalGameServices final : public EngineService {
public:
    static constexpr const char* kFileName = "gameservices.db";

    struct Achievement {
        double percent = 0.0; // 0..100
        long long steps = 0;
        bool unlocked = false;
        bool revealed = false;
    };

    LocalGameServices();

    bool Unlock(const std::string& key);
    bool Increment(const std::string& key, long long steps);
    // Progress only grows; 100 unlocks.
    bool Report(const std::string& key, double percent);
    bool Reveal(const std::string& key);
    std::optional<Achievement> FindAchievement(const std::string& key);

    // Keeps the best (highest) score of each leaderboard.
    bool PostScore(const std::string& leaderboard, long long value);
    std::optional<long long> BestScore(const std::string& leaderboard);
    void Close() { m_db.Close(); }

private:
    static bool Run(SqliteStatement& statement, const std::string& key);
    LocalServiceDatabase m_db;
};

} // namespace engine
