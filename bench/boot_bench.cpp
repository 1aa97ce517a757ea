// The boot in-process, as a player's first start runs it: from the engine's creation to the first
// frame of the menu scene with the scene loader done, on the shipped data and a fresh data folder.
// Frames are paced at 60 per second of game time (the loader's fades run on it) with a quarter
// millisecond of real time each for the worker threads; the time measured is real time.
#include "boot/Consts.h"
#include "data/ProfileData.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/framework/SceneLoader.h"
#include "scenes/InitScene.h"
#include "scenes/SceneRegistry.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Far more than a boot needs; a boot that takes this long has failed.
constexpr int kMaxFrames = 60 * 60;

// The first scene a player can touch: the tutorial match on a first start, else the menu.
bool InTheMenu(engine::Engine& eng) {
    const engine::Scene* active = eng.scenes().GetActiveScene();
    return active && (active->name() == Consts::menuSceneName || active->name() == Consts::inGameSceneName) &&
           !SceneLoader::loading();
}

void BM_BootToTheMenu(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto& info = engine::ApplicationInfo::Get();
    if (const char* built = std::getenv("POOL_BUILD_ASSETS"); built && *built) info.buildAssetsPath = built;
    if (info.assetsPath.empty()) info.assetsPath = POOL_BENCH_SOURCE_ASSETS;
    if (info.buildAssetsPath.empty()) info.buildAssetsPath = POOL_BENCH_BUILD_ASSETS;
    info.headless = !gl;
    Pocketry::Old::ProfileData::keySource = [] { return std::string("0123456789abcdef"); };
    const std::string root = std::filesystem::temp_directory_path() / ("pool-boot-bench-" + std::to_string(getpid()));

    int run = 0;
    double frames = 0.0, allocations = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        InitScene::ForgetRunForTests();
        info.dataPath = root + "/" + std::to_string(run++);
        std::filesystem::create_directories(info.dataPath);
        engine::PreferenceStore prefs;
        prefs.Open(info.dataPath + "/prefs.db");
        engine::PreferenceStore::Bind(&prefs);
        engine::ManualClock clock;
        const size_t before = bench::AllocationCount();
        state.ResumeTiming();
        int n = 0;
        bool windowOpen = true;
        {
            engine::Engine eng(clock);
            auto& render = eng.Service<engine::RenderSystem>();
            windowOpen = !gl || render.OpenWindow("boot", 1280, 720, false);
            // Nobody looks at the window: frames are drawn, not shown.
            render.presentFrames = false;
            if (windowOpen) {
                scenes::RegisterAll();
                eng.scenes().LoadScene(Consts::initSceneName);
                for (; n < kMaxFrames && !InTheMenu(eng); ++n) {
                    clock.Advance(kFrame);
                    eng.Tick();
                    // The table loads and the services answer on worker threads: give them a moment.
                    std::this_thread::sleep_for(std::chrono::microseconds(250));
                }
            }
            state.PauseTiming();
            allocations += static_cast<double>(bench::AllocationCount() - before);
            eng.DestroyAll();
        }
        engine::PreferenceStore::Bind(nullptr);
        frames += n;
        state.ResumeTiming();
        if (!windowOpen) {
            state.SkipWithError("no offscreen GL window");
            break;
        }
        if (n == kMaxFrames) {
            state.SkipWithError("the boot did not reach the menu");
            break;
        }
    }
    InitScene::ForgetRunForTests();
    Pocketry::Old::ProfileData::keySource = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    const double runs = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["frames"] = frames / runs;
    state.counters["allocs"] = allocations / runs;
}
BENCHMARK(BM_BootToTheMenu)->Arg(0)->Arg(1)->ArgName("gl")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
