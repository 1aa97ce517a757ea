#pragma once

#include <cstdint>

// Where the player stands on a career level.
enum class LevelState : int32_t { Locked = 1, Avaliable = 2, Completed = 4, Aced = 8 };
