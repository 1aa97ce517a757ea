#pragma once

#include "CountingAllocator.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace bench {

// One 60 Hz engine frame per benchmark iteration; the allocations those frames made.
inline std::size_t TimeFrames(benchmark::State& state, engine::ManualClock& clock, engine::Engine& eng) {
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        eng.Tick();
    }
    return AllocationCount() - before;
}

} // namespace bench
