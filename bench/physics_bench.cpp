/*
 * Compares the cost of the engine's physics layer with raw Bullet on one walled table, first for
 * 16 scattered moving balls, then for a full break. Both sides build from the same box list and
 * start positions. The single-step pair relies on a fixed two substeps for the plain side. The
 * break pair shares a global list instead: the layer's run records how many substeps each step
 * took and the plain run replays it, so the layer's benchmark has to run first.
 */
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

// Our layer beside a plain Bullet world holding the same bodies and stepping at the same substeps.
namespace {

using namespace engine;

constexpr float R = 0.35f;
// The half sizes reach to the inner faces of the walls, not their centres: an end wall is centred
// at 15.55 + 0.5 = 16.05 and is 1 thick, so its face is at 15.55.
constexpr float HALF_LENGTH = 15.55f;
constexpr float HALF_WIDTH = 7.8f;
constexpr float WALL = 1.0f;
constexpr float DT = 0.02f;
constexpr float GRAVITY = -120.2f;

// The size holds full edge lengths; PlainTable halves it because Bullet's box shape takes half
// extents.
struct Box {
    Vec3 centre, size;
    float friction, bounciness;
};

std::vector<Box> TableBoxes() {
    const float lx = 2 * HALF_LENGTH + 2 * WALL, lz = 2 * HALF_WIDTH + 2 * WALL, h = 2.0f;
    // The first box is the floor, with its top at y = 0 and no bounce. The other four are the
    // walls, which rise 1 unit above it and overlap at the corners, so no gap is left there.
    return {{Vec3(0, -WALL / 2, 0), Vec3(lx, WALL, lz), 0.34f, 0.0f},
            {Vec3(HALF_LENGTH + WALL / 2, 0, 0), Vec3(WALL, h, lz), 0.2f, 0.7f},
            {Vec3(-HALF_LENGTH - WALL / 2, 0, 0), Vec3(WALL, h, lz), 0.2f, 0.7f},
            {Vec3(0, 0, HALF_WIDTH + WALL / 2), Vec3(lx, h, WALL), 0.2f, 0.7f},
            {Vec3(0, 0, -HALF_WIDTH - WALL / 2), Vec3(lx, h, WALL), 0.2f, 0.7f}};
}

// 16 balls in a grid, far enough apart that one step has no ball-ball contacts.
std::vector<Vec3> GridPositions() {
    std::vector<Vec3> out;
    // Columns are 6 apart in x and rows 3 apart in z, so ball 6 sits at x = 3, z = -1.5. Two balls
    // closing at 30 units/s each cover 1.2 units in one step, less than the smallest gap of 2.3.
    for (int i = 0; i < 16; ++i)
        out.emplace_back(-9.0f + 6.0f * (i % 4), R, -4.5f + 3.0f * (i / 4));
    return out;
}
Vec3 GridVelocity(int i) {
    // Each ball has speed 30 in the plane of the table, its direction turned 0.7 radians from the
    // ball before it.
    const float a = 0.7f * static_cast<float>(i);
    return Vec3(30.0f * std::cos(a), 0, 30.0f * std::sin(a));
}

// A 15-ball rack with its apex at x = 7 and a cue ball on the head string.
std::vector<Vec3> BreakPositions() {
    std::vector<Vec3> out;
    // The row pitch is the ball diameter times just over sin 60°. With neighbours in a row 0.701
    // apart, balls in adjacent rows are about 0.7003 apart, so none of the 0.7 wide balls overlap
    // at the start.
    const float dx = 2 * R * 0.8661f;
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i <= row; ++i)
            out.emplace_back(7.0f + row * dx, R, (i - row * 0.5f) * (2 * R + 0.001f));
    // The cue ball goes last, because the break benchmarks strike balls.back(). Its z of 0.02
    // makes it meet the apex ball, at z = 0, slightly off centre.
    out.emplace_back(-8.0f, R, 0.02f);
    return out;
}

// The table built through the engine's own components. The declaration order matters: the engine
// needs the clock, and world refers to a service obtained from the engine.
struct LayerTable {
    ManualClock clock;
    Engine engine{clock};
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    std::vector<Rigidbody*> balls;

    explicit LayerTable(const std::vector<Vec3>& positions) {
        Physics::SetGravity(Vec3(0, GRAVITY, 0));
        for (const Box& b : TableBoxes()) {
            GameObject* go = GameObject::Create("Box");
            go->transform().SetPosition(b.centre);
            auto* c = go->AddComponent<BoxCollider>();
            c->SetSize(b.size);
            c->SetFriction(b.friction);
            c->SetBounciness(b.bounciness);
        }
        for (const Vec3& p : positions) {
            GameObject* go = GameObject::Create("Ball");
            go->transform().SetPosition(p);
            auto* s = go->AddComponent<SphereCollider>();
            s->SetRadius(R);
            s->SetFriction(0.06f);
            s->SetBounciness(0.94f);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetDrag(0.1f);
            rb->SetAngularDrag(0.7f);
            rb->SetMaxAngularVelocity(250);
            // Kept in the order of the positions, so that index i means the same ball here and in
            // the grid.
            balls.push_back(rb);
        }
    }
    ~LayerTable() { engine.DestroyAll(); }
    // Drives the physics world directly rather than ticking the engine, so the frame loop is not
    // part of the time. Dispatching the events is included in it.
    void Step() {
        world.FixedStep(DT);
        world.DispatchFixedStepEvents();
    }
    bool AllAsleep() const {
        for (const Rigidbody* rb : balls)
            if (!rb->IsSleeping()) return false;
        return true;
    }
};

// The same table in bare Bullet. The world keeps raw pointers to the dispatcher, broadphase,
// solver and configuration, so they are declared before it and destroyed after it.
struct PlainTable {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape sphere{R};
    std::vector<std::unique_ptr<btBoxShape>> boxShapes;
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
    std::vector<std::unique_ptr<btRigidBody>> balls;

    explicit PlainTable(const std::vector<Vec3>& positions) {
        world.setGravity(btVector3(0, GRAVITY, 0));
        for (const Box& b : TableBoxes()) {
            boxShapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            // A plain collision object is static by default, so the floor and walls need no mass
            // or inertia.
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(boxShapes.back().get());
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.centre.x, b.centre.y, b.centre.z)));
            o->setFriction(b.friction);
            o->setRestitution(b.bounciness);
            world.addCollisionObject(o.get());
            boxes.push_back(std::move(o));
        }
        btVector3 inertia;
        // One sphere shape and one inertia serve all the balls, since they have equal radius and
        // mass 1: 0.4 * 0.35 * 0.35 = 0.049 about each axis.
        sphere.calculateLocalInertia(1, inertia);
        for (const Vec3& p : positions) {
            // With no motion state, Bullet takes the starting place from m_startWorldTransform.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &sphere, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_friction = 0.06f;
            info.m_restitution = 0.94f;
            info.m_linearDamping = 0.002f;
            info.m_angularDamping = 0.014f;
            auto rb = std::make_unique<btRigidBody>(info);
            world.addRigidBody(rb.get());
            balls.push_back(std::move(rb));
        }
    }
    ~PlainTable() {
        // The bodies are declared after the world and so are freed before it. They must be taken
        // out here, or the world would be left holding dangling pointers.
        for (auto& b : balls)
            world.removeRigidBody(b.get());
        for (auto& o : boxes)
            world.removeCollisionObject(o.get());
    }
    void Step(int substeps) {
        const float h = DT / static_cast<float>(substeps);
        // A maximum of 0 substeps makes Bullet advance by exactly h in one solve, without its own
        // accumulator. Step(2) is thus two solves of 0.01 s.
        for (int i = 0; i < substeps; ++i)
            world.stepSimulation(h, 0, h);
    }
    void Place(const std::vector<Vec3>& positions, int i, const Vec3& v) {
        btRigidBody& b = *balls[i];
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(positions[i].x, R, positions[i].z)));
        b.setLinearVelocity(btVector3(v.x, v.y, v.z));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // Setting a velocity does not wake a Bullet body, so a ball that had fallen asleep has to
        // be activated to move again.
        b.activate(true);
    }
};

void BM_Layer_GameStep_16BallsAt30(benchmark::State& state) {
    const std::vector<Vec3> grid = GridPositions();
    LayerTable table(grid);
    auto reset = [&] {
        for (size_t i = 0; i < table.balls.size(); ++i) {
            table.balls[i]->SetPosition(grid[i]);
            table.balls[i]->SetVelocity(GridVelocity(static_cast<int>(i)));
            table.balls[i]->SetAngularVelocity(Vec3(0));
        }
    };
    reset();
    for (int i = 0; i < 20; ++i)
        table.Step(); // warm up the pair cache and pools
    reset();
    int substeps = 0, steps = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        // The balls go back to the grid every 20 steps, 0.4 s of play, so the timed steps keep
        // covering the same lively stretch instead of a table slowing to rest. The reset is kept
        // out of the time.
        if (steps % 20 == 0) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        // Counted around the step alone, so what a reset allocates is left out.
        const size_t before = bench::AllocationCount();
        table.Step();
        allocations += bench::AllocationCount() - before;
        substeps += table.world.lastSubstepCount();
        ++steps;
    }
    state.counters["substeps_per_step"] = benchmark::Counter(double(substeps) / steps);
    state.counters["allocs_per_step"] = benchmark::Counter(double(allocations) / steps);
}
BENCHMARK(BM_Layer_GameStep_16BallsAt30)->Unit(benchmark::kMicrosecond);

void BM_PlainBullet_GameStep_16BallsAt30(benchmark::State& state) {
    const std::vector<Vec3> grid = GridPositions();
    PlainTable table(grid);
    auto reset = [&] {
        for (size_t i = 0; i < table.balls.size(); ++i)
            table.Place(grid, int(i), GridVelocity(int(i)));
    };
    reset();
    for (int i = 0; i < 20; ++i)
        table.Step(2);
    reset();
    int steps = 0;
    for (auto _ : state) {
        if (steps % 20 == 0) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        table.Step(2); // what the layer takes at 30 units/s
        ++steps;
    }
}
BENCHMARK(BM_PlainBullet_GameStep_16BallsAt30)->Unit(benchmark::kMicrosecond);

// The whole break, until every ball sleeps; the plain world replays the layer's substep counts.
std::vector<int> g_breakSubsteps;

void BM_Layer_BreakToRest(benchmark::State& state) {
    const std::vector<Vec3> rack = BreakPositions();
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<LayerTable>(rack);
        // One step runs before the strike and outside the time.
        table->Step();
        table->balls.back()->SetVelocity(Vec3(150, 0, 0));
        std::vector<int> substeps;
        // Reserved before timing so that recording a break of up to 4096 steps does not reallocate
        // inside the timed loop.
        substeps.reserve(4096);
        state.ResumeTiming();
        steps = 0;
        // The cap of 6000 steps, 120 s of play, ends a break in which some ball never sleeps.
        while (!table->AllAsleep() && steps < 6000) {
            table->Step();
            substeps.push_back(table->world.lastSubstepCount());
            ++steps;
        }
        state.PauseTiming();
        // Each run overwrites the list, so the replay and the counters below describe the last
        // break.
        g_breakSubsteps = substeps;
        table.reset();
        state.ResumeTiming();
    }
    int total = 0;
    for (int k : g_breakSubsteps)
        total += k;
    state.counters["game_steps"] = benchmark::Counter(steps);
    state.counters["simulated_s"] = benchmark::Counter(steps * DT);
    state.counters["substeps"] = benchmark::Counter(total);
}
BENCHMARK(BM_Layer_BreakToRest)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainBullet_BreakSameSubsteps(benchmark::State& state) {
    const std::vector<Vec3> rack = BreakPositions();
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<PlainTable>(rack);
        table->Step(1);
        table->balls.back()->setLinearVelocity(btVector3(150, 0, 0));
        table->balls.back()->activate(true);
        state.ResumeTiming();
        // One entry per game step: an entry of 4 becomes four solves of 0.005 s. An empty list
        // replays nothing.
        for (int k : g_breakSubsteps)
            table->Step(k);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.counters["game_steps"] = benchmark::Counter(double(g_breakSubsteps.size()));
}
BENCHMARK(BM_PlainBullet_BreakSameSubsteps)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
