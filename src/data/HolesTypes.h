#pragma once

#include <cstdint>

// What a match does to some pockets: nothing, closes them, or makes a pot in them a foul.
enum class HolesTypes : int32_t { None = 0, Blocked = 2, Forbidden = 4 };
