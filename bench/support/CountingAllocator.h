#pragma once

#include <atomic>
#include <cstddef>

// Counts every global operator new, so a benchmark can prove a loop allocates nothing.
namespace bench {
std::size_t AllocationCount();
} // namespace bench
