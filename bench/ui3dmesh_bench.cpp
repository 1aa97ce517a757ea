// A canvas widget showing a 3D stick that spins, so its picture is drawn again every frame, on
// whatever GL the machine has; the frame must not allocate in steady state.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/uikit/UI3DMesh.h"
#include "support/BenchWindow.h"
#include "support/CountingAllocator.h"
#include "support/FrameLoop.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_SpinningCueWidget(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine eng(clock);
    engine::RenderSystem* window = bench::OpenBenchWindow(state, eng);
    // The helper has already marked the run as skipped, and no objects have been created yet, so
    // returning is enough.
    if (!window) return;
    auto& rs = *window;
    rs.presentFrames = false;
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
    canvas->referenceResolution = engine::Vec2(1280, 720);
    engine::GameObject* widget = engine::GameObject::Create("CueModel", &canvas->transform());
    engine::ui::RectTransform::Of(*widget).sizeDelta = engine::Vec2(480, 160);
    auto* mesh = widget->AddComponent<UI3DMesh>();
    // Five parts sit at z 0, -2, -4, -6 and -8, a step equal to the 2.0 given to each cylinder,
    // while the first size grows from 0.10 to 0.14.
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* part = engine::GameObject::Create("Part", &widget->transform());
        part->transform().SetLocalPosition(engine::Vec3(0, 0, -2.0f * static_cast<float>(i)));
        part->transform().SetLocalRotation(engine::Rotation::Euler(90, 0, 0));
        part->AddComponent<engine::MeshRenderer>(
            engine::Mesh::Cylinder(0.1f + 0.01f * static_cast<float>(i), 2.0f, 20),
            std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::Color(0.8f, 0.6f, 0.4f)));
    }
    mesh->modelRotation = engine::Vec3(0, 90, 10);
    mesh->spinAxis = engine::Vec3(1, 1, 0);
    mesh->spinSpeed = 60.0f;
    // Comes after the loop because the widget is given the filters it finds itself, and the parts
    // have to be attached before they can be found.
    mesh->MeshFilters(mesh->GetFilters());
    // Half a second of frames absorbs first-use allocations, so the count below starts in steady
    // state.
    for (int i = 0; i < 30; ++i) {
        clock.Advance(1.0 / 60.0);
        eng.Tick();
    }
    // Read after the warm-up, so pictures_per_frame covers just the timed frames. A value near 1
    // means the picture really was redrawn each frame.
    const int drawsBefore = mesh->drawCount();
    const size_t allocations = bench::TimeFrames(state, clock, eng);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["pictures_per_frame"] =
        benchmark::Counter(static_cast<double>(mesh->drawCount() - drawsBefore), benchmark::Counter::kAvgIterations);
    // Tests the total and not the average: one allocation in 1000 frames would show as 0.001 in
    // the counter, yet it still fails the run.
    if (allocations != 0) state.SkipWithError("the spinning widget's frame allocated in steady state");
    eng.DestroyAll();
}
BENCHMARK(BM_SpinningCueWidget)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
