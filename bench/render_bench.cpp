// Frame time of drawing the racked table at 1280 x 720 on whatever GL the machine has (llvmpipe here).
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "scenes/TableLook.h"
#include "support/BenchWindow.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>


namespace {

void BM_DrawTable(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine eng(clock);
    engine::RenderSystem* window = bench::OpenBenchWindow(state, eng);
    if (!window) return;
    auto& rs = *window;
    scenes::TableLook::BuildStandInRack();
    scenes::TableLook::Build();
    for (int i = 0; i < 3; ++i) {
        clock.Advance(1.0 / 60.0);
        eng.Tick();
    }
    std::vector<uint8_t> pixels;
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        rs.Render();
        // Reading one pixel back waits for the software renderer to finish the frame.
        rs.ReadPixels(pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = rs.drawCallsLastFrame();
    eng.DestroyAll();
}
BENCHMARK(BM_DrawTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
