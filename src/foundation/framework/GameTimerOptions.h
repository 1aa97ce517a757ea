/*
 * Option bits for game timers, with the operators to combine and test them.
 */
#pragma once

namespace Plimber::Game {

// Combined by OR.
enum class GameTimerOptions : int { None = 0, ForceMax = 1, OnlyOnline = 2, AutoSaveData = 4, DynamicInterval = 8 };

constexpr GameTimerOptions operator|(GameTimerOptions a, GameTimerOptions b) {
    return static_cast<GameTimerOptions>(static_cast<int>(a) | static_cast<int>(b));
}
// ForceMax | AutoSaveData is 5, so testing OnlyOnline gives 5 & 2 = 0, false; testing None is
// false for every value.
constexpr bool HasOption(GameTimerOptions options, GameTimerOptions flag) {
    return (static_cast<int>(options) & static_cast<int>(flag)) != 0;
}

} // namespace Plimber::Game
