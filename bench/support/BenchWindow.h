#pragma once

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {

// A hidden 1280 x 720 window on whatever GL the machine has (the offscreen driver unless one is
// asked for); null, with the run marked skipped, when there is none.
inline engine::RenderSystem* OpenBenchWindow(benchmark::State& state, engine::Engine& eng) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto& rs = eng.Service<engine::RenderSystem>();
    if (!rs.OpenWindow("bench", 1280, 720, false)) {
        state.SkipWithError("no GL window");
        return nullptr;
    }
    return &rs;
}

} // namespace bench
