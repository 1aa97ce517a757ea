/*
 * Measures what one engine frame costs when components and routines do almost no work of their
 * own. Each benchmark fills a fresh engine driven by a manual clock, then hands both to a shared
 * timing function. That function runs untimed warm-up frames first, so that one-off growth is over
 * before it starts counting allocations.
 */
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

namespace {

// Overrides the three per-frame callbacks with bodies that only pin the pointer, so the compiler
// cannot treat them as empty and the cost measured is that of the calls.
class Idle : public engine::Behaviour {
public:
    void FixedUpdate() override { benchmark::DoNotOptimize(this); }
    void Update() override { benchmark::DoNotOptimize(this); }
    void LateUpdate() override { benchmark::DoNotOptimize(this); }
};

class Host : public engine::Behaviour {};

engine::Routine EveryFrame() {
    for (;;)
        co_await engine::NextFrame{};
}

// The wait length is taken by value because a coroutine copies its parameters into its own frame,
// where they outlive the call.
engine::Routine EveryFewSeconds(double seconds) {
    for (;;)
        co_await engine::WaitSeconds{seconds};
}

constexpr double kFrame = 1.0 / 60.0;

void Tick(engine::ManualClock& clock, engine::Engine& eng) {
    clock.Advance(kFrame);
    eng.Tick();
}

// Warms up, then times one frame per iteration. Steady-state frames allocate nothing: anything
// else is reported and fails the run.
void TimeFrames(benchmark::State& state, engine::ManualClock& clock, engine::Engine& eng, int warmUpFrames) {
    for (int i = 0; i < warmUpFrames; ++i)
        Tick(clock, eng);
    const size_t before = bench::AllocationCount();
    for (auto _ : state)
        Tick(clock, eng);
    const size_t allocations = bench::AllocationCount() - before;
    // The division below falls back to 1 when no iteration ran.
    const int64_t frames = state.iterations();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1));
    if (allocations != 0) state.SkipWithError("the frame loop allocated in steady state");
}

void BM_FrameLoop_1000IdleComponents(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine eng(clock);
    for (int i = 0; i < 1000; ++i)
        engine::GameObject::Create("idle")->AddComponent<Idle>();
    TimeFrames(state, clock, eng, 10);
}
BENCHMARK(BM_FrameLoop_1000IdleComponents)->Unit(benchmark::kMicrosecond);

// One frame whose routine sweep resumes every one of 10,000 waiting routines.
void BM_Resume10000WaitingRoutines(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine eng(clock);
    auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
    // Room for 16384 is asked for up front, more than the 10,000 routines started below.
    eng.routines().Reserve(16384);
    for (int i = 0; i < 10000; ++i)
        host->StartRoutine(EveryFrame());
    TimeFrames(state, clock, eng, 10);
    state.counters["resumes_per_frame"] = 10000;
}
BENCHMARK(BM_Resume10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

// Mixed waits: two queues in play at once, most routines not yet due.
void BM_MixedWaits10000Routines(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine eng(clock);
    auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
    eng.routines().Reserve(16384);
    // Odd routines wake each frame. Even ones wait 0.05 to 0.148 s: for i = 42 it is 0.092 s,
    // between five and six frames.
    for (int i = 0; i < 10000; ++i)
        host->StartRoutine(i % 2 ? EveryFrame() : EveryFewSeconds(0.05 + 0.001 * (i % 100)));
    // 120 frames are 2 s, so even the longest wait has come round about thirteen times before
    // counting starts.
    TimeFrames(state, clock, eng, 120);
}
BENCHMARK(BM_MixedWaits10000Routines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
