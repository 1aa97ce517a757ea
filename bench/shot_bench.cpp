// A 15-ball break simulated to rest through the whole game loop, headless, beside the same
// break in a plain Bullet world with the same step and substeps.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/SceneRegistry.h"
#include "support/CountingAllocator.h"
#include "table/BallController.h"
#include "table/CueController.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

// Simulated seconds the game's break took, so the plain world runs as long.
double g_breakSeconds = 8.0;

// The practice table loaded and settled, the cue aimed at the rack; null cue when the scene has none.
struct Table {
    // The clock is not held here but passed to each tick. It belongs to the caller and is declared
    // before the table, so it outlives the engine built on it.
    std::unique_ptr<engine::Engine> engine;
    CueController* cue = nullptr;
    void Tick(engine::ManualClock& clock, double dt) {
        clock.Advance(dt);
        engine->Tick();
    }
};

Table AimedTable(engine::ManualClock& clock) {
    Table t{std::make_unique<engine::Engine>(clock), nullptr};
    scenes::RegisterAll();
    t.engine->scenes().LoadScene("Game");
    for (int i = 0; i < 3; ++i)
        t.Tick(clock, 0.02);
    CueController* cue = t.engine->FindObjectOfType<CueController>();
    // An early return leaves t.cue null even if a cue was found, so callers have a single check to
    // make. The size test comes first because element 1 is read right after it.
    if (!cue || cue->startBallControllers.size() < 2 || !cue->startBallControllers[1]) return t;
    cue->LookAt(cue->startBallControllers[1]->transform().position());
    // Two frames pass between aiming and handing the table over, so the stroke does not follow the
    // aim within the same frame.
    for (int i = 0; i < 2; ++i)
        t.Tick(clock, 0.02);
    t.cue = cue;
    return t;
}

// Each iteration plays one full break on a newly loaded scene. Loading and tearing down happen
// with the timer paused, so the time covers the stroke and the frames up to rest.
void BM_GameBreakToRest(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::ManualClock clock;
        Table t = AimedTable(clock);
        auto& engine = t.engine;
        CueController* cue = t.cue;
        if (!cue) {
            state.SkipWithError("no practice table");
            return;
        }
        int ended = 0;
        // The handler writes to a local by reference, which holds because the engine is destroyed
        // within the same iteration.
        cue->OnEndShot.Add([&](const CueController::HitBallEvent&) { ++ended; });
        state.ResumeTiming();
        cue->ReleaseStroke(1.0f);
        double simulated = 0.0;
        // The end-of-shot event alone is not enough: work may still be running after it, so both
        // have to be over. The limit of 60 simulated seconds, about 3000 frames, ends a shot that
        // never finishes.
        while ((ended == 0 || cue->EndOfShotRunning()) && simulated < 60.0) {
            t.Tick(clock, 0.02);
            simulated += 0.02;
        }
        state.PauseTiming();
        // The last break's length is what the plain world runs for; without this benchmark it uses
        // the initial 8 s.
        g_breakSeconds = simulated;
        state.counters["simulated_s"] = simulated;
        engine->DestroyAll();
        engine.reset();
        state.ResumeTiming();
    }
}

void BM_PlainBulletBreak(benchmark::State& state) {
    const float r = 0.35f;
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity(btVector3(0, -120.2f, 0));
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        std::vector<std::unique_ptr<btDefaultMotionState>> states;
        // Takes ownership of the shape and builds a body at the given place. In Bullet a mass of 0
        // makes the body static, so the mass also picks the surface values: above 0 for a ball, 0
        // for the floor and walls.
        auto add = [&](btCollisionShape* shape, float mass, const btVector3& at) {
            shapes.emplace_back(shape);
            btVector3 inertia(0, 0, 0);
            if (mass > 0) shape->calculateLocalInertia(mass, inertia);
            // Each motion state is a separate heap object, so the pointer held by its body stays
            // valid when the vector grows.
            states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
            bodies.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape, inertia)));
            bodies.back()->setFriction(mass > 0 ? 0.06f : 0.3f);
            bodies.back()->setRestitution(mass > 0 ? 0.94f : 0.7f);
            world.addRigidBody(bodies.back().get());
            return bodies.back().get();
        };
        // The box sizes are half extents. The floor's top is at y = 0, and the walls' inner faces
        // are at 16.05 - 0.5 = 15.55 along x and 8.3 - 0.5 = 7.8 along z.
        add(new btBoxShape(btVector3(17.5f, 0.5f, 9.8f)), 0, btVector3(0, -0.5f, 0));
        add(new btBoxShape(btVector3(0.5f, 1, 8)), 0, btVector3(16.05f, 0.5f, 0));
        add(new btBoxShape(btVector3(0.5f, 1, 8)), 0, btVector3(-16.05f, 0.5f, 0));
        add(new btBoxShape(btVector3(16, 1, 0.5f)), 0, btVector3(0, 0.5f, 8.3f));
        add(new btBoxShape(btVector3(16, 1, 0.5f)), 0, btVector3(0, 0.5f, -8.3f));
        btRigidBody* cueBall = add(new btSphereShape(r), 1, btVector3(-7.775f, r, 0));
        const float a = r + 0.02f;
        // Here a is half the spacing within a row, 0.37, and f is the distance between rows: the
        // root of 0.84² - 0.47², about 0.696. Balls in adjacent rows are then about 0.79 apart,
        // wider than the 0.7 diameter, so none touch at the start.
        const float f = std::sqrt((2 * a + 0.1f) * (2 * a + 0.1f) - (a + 0.1f) * (a + 0.1f));
        for (int row = 0; row < 5; ++row)
            for (int k = 0; k <= row; ++k) {
                // The term 2 * k - row centres each row and 0.1 shifts the whole rack sideways:
                // row 2 gets z = -0.64, 0.1 and 0.84.
                btRigidBody* b = add(new btSphereShape(r), 1, btVector3(7.775f + row * f, r, a * (2 * k - row) + 0.1f));
                b->setDamping(0.0016f, 0.012f);
            }
        cueBall->setLinearVelocity(btVector3(141.0f, 0, 0.1f));
        state.ResumeTiming();
        // The initial 8 s would give 400 steps.
        const int steps = static_cast<int>(g_breakSeconds / 0.02);
        for (int i = 0; i < steps; ++i)
            world.stepSimulation(0.02f, 8, 0.0025f);
        state.PauseTiming();
        // The vectors of bodies and shapes are destroyed before the world, which must not still
        // refer to them.
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        state.ResumeTiming();
    }
}

// The player aiming at a resting table: the frame loop with the shot prediction each frame.
void BM_AimingFrame(benchmark::State& state) {
    engine::ManualClock clock;
    auto engine = std::make_unique<engine::Engine>(clock);
    scenes::RegisterAll();
    engine->scenes().LoadScene("Game");
    // 150 frames, 2.5 s of game time, pass untimed after the scene is loaded. No stroke is played,
    // so one engine serves all the iterations.
    for (int i = 0; i < 150; ++i) {
        clock.Advance(1.0 / 60.0);
        engine->Tick();
    }
    const std::size_t before = bench::AllocationCount();
    std::size_t frames = 0;
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine->Tick();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
    engine->DestroyAll();
}

// The frames of a soft shot while the cue ball rolls up to the rack and the others rest: no
// frame of the roll may allocate.
void BM_RollingFrames(benchmark::State& state) {
    constexpr int FIRST = 5, LAST = 35; // the frames after the stroke, before the cue ball reaches the rack
    std::size_t allocations = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::ManualClock clock;
        Table t = AimedTable(clock);
        if (!t.cue) {
            state.SkipWithError("no practice table");
            return;
        }
        t.cue->ReleaseStroke(0.3f);
        // The first frames after the stroke are played with the timer paused and before the
        // allocation count is read.
        for (int i = 0; i < FIRST; ++i)
            t.Tick(clock, 1.0 / 60.0);
        state.ResumeTiming();
        const std::size_t before = bench::AllocationCount();
        // One iteration times 30 frames together, so its time is for the whole stretch, while the
        // allocation counter is divided by the number of frames.
        for (int i = FIRST; i < LAST; ++i)
            t.Tick(clock, 1.0 / 60.0);
        allocations += bench::AllocationCount() - before;
        frames += LAST - FIRST;
        state.PauseTiming();
        t.engine->DestroyAll();
        t.engine.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    // The total covers all the iterations, so a single allocation in one of them is enough to fail
    // the run.
    if (allocations != 0) state.SkipWithError("a rolling frame allocated");
}

} // namespace

BENCHMARK(BM_AimingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RollingFrames)->Unit(benchmark::kMicrosecond)->Iterations(3);
// Registered before the plain Bullet break because benchmarks run in this order by default, and
// that one reads the duration this one stores.
BENCHMARK(BM_GameBreakToRest)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainBulletBreak)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
