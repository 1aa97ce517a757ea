#pragma once

#include <cstdint>

// A ball's kind; it also names a player's group, the opponent's being the negation.
enum class BallType : int32_t { White = 0, Solid = 1, Stripe = -1, Black = 8 };

inline BallType Opposite(BallType group) {
    return static_cast<BallType>(-static_cast<int32_t>(group));
}
