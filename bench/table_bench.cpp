// What the table asks of every frame: the aim guide's prediction and a potted ball's gutter slide.
// Both must allocate nothing once running.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "scenes/BallTemplates.h"
#include "scenes/TableBuilder.h"
#include "support/CountingAllocator.h"
#include "table/AnimationSpline.h"
#include "table/VectorOperator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds a racked table without a window. The clock is declared before the engine because the
// engine is constructed with it, and because members are destroyed in reverse order, so the clock
// outlives the engine.
struct Table {
    engine::ManualClock clock;
    engine::Engine engine{clock};
    scenes::TableObjects objects;
    Table() {
        engine.Service<engine::PhysicsWorld>();
        const scenes::TableConfig config = scenes::TableConfig::Shipped();
        objects = scenes::TableBuilder::Build(nullptr, config);
        scenes::BallTemplates::Register(config);
        scenes::BallTemplates::Rack(*objects.firstBallPoint, *objects.mainBallPoint, objects.ballsParent, 0.35f);
        // Three ticks of 0.02 s run the new scene before anything is counted, so its first-tick
        // work stays out of the results.
        for (int i = 0; i < 3; ++i) {
            clock.Advance(0.02);
            engine.Tick();
        }
    }
};

void BM_AimPrediction(benchmark::State& state) {
    Table table;
    const uint32_t mask = engine::Layers::Get().GetMask({"Ball", "Wall", "Obstacle"});
    const engine::Vec3 from = table.objects.mainBallPoint->position();
    engine::Vec3 hit(0.0f);
    engine::Collider* collider = nullptr;
    float angle = 0.0f;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        // The aim turns 0.01 rad per call at a constant length of 100, so about 628 calls sweep a
        // full circle instead of repeating one prediction.
        angle += 0.01f;
        const engine::Vec3 v(std::cos(angle) * 100.0f, 0.0f, std::sin(angle) * 100.0f);
        benchmark::DoNotOptimize(VectorOperator::getBallVelocity(0.35f, v, from, mask, 6.3f, hit, collider, 0.3f));
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_GutterSlide(benchmark::State& state) {
    Table table;
    AnimationSpline path;
    path.CreateSpline(table.objects.pockets[0].nodes, true, false, false, 0.7f);
    auto* ball = engine::GameObject::Create("Potted");
    float step = 0.0f;
    engine::Vec3 velocity(0.0f);
    // Taken after the spline and the ball are made, so their allocations don't count against the
    // slide.
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        // step and velocity live outside the loop and carry the slide from one call to the next.
        // Once step passes the end of the spline it returns to zero, so any number of iterations
        // can run on one path.
        if (step > path.splineLength()) step = 0.0f;
        path.AnimationSlider(ball->transform(), 15.0f, step, velocity, 1.0f, false, 0.02f);
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_AimPrediction);
BENCHMARK(BM_GutterSlide);
BENCHMARK_MAIN();
