#pragma once

#include <cstdint>

// How the pockets a match lists are modified.
enum class HolesTypes : int32_t { None = 0, Blocked = 2, Forbidden = 4 };
