#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the profile, items and cues tell or ask of later parts of the game: analytics, the
// game-services player, the flying-currency effect. Start-up binds them; unbound, nothing happens.
struct EconomyHooks {
    std::function<void(std::string_view kind, int amount, std::string_view source)> currencyEarn;
    std::function<void(std::string_view kind, int amount, std::string_view item)> currencySpend;
    std::function<void(std::string_view cueId, std::string_view value)> unlockCue;
    std::function<std::string()> playerName;
    std::function<std::string()> playerId;
    // The flying-currency effect, optionally towards a world point.
    std::function<void(int currency, const float* target)> currencyFeedback;

    static EconomyHooks& Get() {
        static EconomyHooks hooks;
        return hooks;
    }
};
