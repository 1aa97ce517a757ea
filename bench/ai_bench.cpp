// The computer opponent's shot search on the practice table: a full rack with the cue ball at
// the head spot (most corridors blocked, so the cushion kicks are tried too) and an open table
// after a break.
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/SceneRegistry.h"
#include "support/CountingAllocator.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/HoleController.h"
#include "table/LogicAI.h"
#include "table/TargetsAI.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Owns an engine running the practice scene and the computer player added to it. The clock is
// declared before the engine because the engine is constructed from it; cue and ai are plain
// pointers into that engine and end with it.
struct ComputerGame {
    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(clock);
    CueController* cue = nullptr;
    LogicAI* ai = nullptr;

    explicit ComputerGame(int skill) {
        scenes::RegisterAll();
        engine->scenes().LoadScene("Game");
        Step(3);
        cue = engine->FindObjectOfType<CueController>();
        // Without a cue the constructor stops here and ai stays null, which Ready() reports to the
        // benchmarks.
        if (!cue) return;
        if (auto* menu = MenuControllerGenerator::controller()) {
            menu->AISkill = skill;
            menu->playWithAI = true; // else the aim points leave the practice table
        }
        engine::GameObject* holder = engine::GameObject::Create("Computer");
        ai = holder->AddComponent<LogicAI>();
        engine::GameObject* points = engine::GameObject::Create("Targets");
        // The object stays inactive until the loop below has filled m_targets, so the component is
        // switched on only after the list is complete. Holes without a Target child add nothing to
        // it.
        points->SetActive(false);
        auto* targets = points->AddComponent<TargetsAI>();
        for (HoleController* hole : cue->holes)
            if (engine::Transform* aim = hole->transform().Find("Target")) targets->m_targets.push_back(aim);
        points->SetActive(true);
        ai->targetsAI = targets;
        Step(2);
    }
    ~ComputerGame() {
        engine->DestroyAll();
        engine.reset();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the tick, so each frame sees 0.02 s of new time; Step(3)
            // covers 0.06 s.
            clock.Advance(0.02);
            engine->Tick();
        }
    }
    // Must hold before RunSearch, which dereferences cue and ai without a check.
    bool Ready() const { return cue && ai && ai->targetsAI && !ai->targetsAI->targets().empty(); }
};

// Times SearchShot alone: the engine is not ticked between iterations, so each search starts from
// the same table.
void RunSearch(benchmark::State& state, ComputerGame& game) {
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        game.ai->SearchShot(*game.cue);
        benchmark::DoNotOptimize(game.ai->targetPoint);
    }
    state.counters["allocs_per_search"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    // Reflects the last search only: 1 when it left a ball target or a wall target, else 0.
    state.counters["found"] = game.ai->haveBallTarget || game.ai->haveWallTarget ? 1 : 0;
}

void BM_SearchFullRack(benchmark::State& state) {
    ComputerGame game(static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("no practice table with aim points");
        return;
    }
    RunSearch(state, game);
}

void BM_SearchAfterBreak(benchmark::State& state) {
    ComputerGame game(static_cast<int>(state.range(0)));
    // The checks run left to right, so element 1 is read only once the list is known to hold two
    // entries.
    if (!game.Ready() || game.cue->startBallControllers.size() < 2 || !game.cue->startBallControllers[1]) {
        state.SkipWithError("no practice table with aim points");
        return;
    }
    game.cue->LookAt(game.cue->startBallControllers[1]->transform().position());
    game.Step(2);
    game.cue->ReleaseStroke(1.0f);
    // The wait needs both the balls asleep and the end-of-shot work finished. The cap of 3000
    // frames ends it after 60 s of game time.
    for (int i = 0; i < 3000 && (!game.cue->allIsSleeping || game.cue->EndOfShotRunning()); ++i)
        game.Step(1);
    RunSearch(state, game);
}

} // namespace

BENCHMARK(BM_SearchFullRack)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchAfterBreak)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
