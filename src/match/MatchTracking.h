#pragma once

#include <functional>
#include <string>

// The analytics lines of a match. Start-up binds them; unbound, nothing is sent.
struct MatchTracking {
    struct LevelEnd {
        int levelNum = -1;
        int success = 0; // 1 won, 0 lost, -1 forfeited
        std::string levelHelp;
        int levelCategory = 0;
        std::string levelInitials;
        std::string levelResults;
        std::string levelCue;
    };

    std::function<void(int levelNum)> levelStart;
    std::function<void(const LevelEnd&)> levelEnd;

    static MatchTracking& Get() {
        static MatchTracking hooks;
        return hooks;
    }
};
