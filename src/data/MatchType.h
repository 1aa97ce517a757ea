#pragma once

#include <cstdint>

namespace Korvane::Core::Data {

// The kinds of match a card list holds.
enum class MatchType : int32_t { None = -1, Career = 0, Classic = 1, Multiplayer = 2 };

} // namespace Korvane::Core::Data
