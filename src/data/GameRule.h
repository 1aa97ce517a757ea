#pragma once

#include <cstdint>

// The rule a match is played under.
enum class GameRule : int32_t { Standard = 0, Solo = 1, Simple = 2, NoGuideLine = 3 };
