// The popup view on screen with a locked ad button whose clock ticks, frame after frame.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/ui/UiSystem.h"
#include "ingame_ui/PopupButtonAd.h"
#include "ingame_ui/PopupSystem.h"
#include "ingame_ui/TimedButton.h"
#include "support/CountingAllocator.h"
#include "support/FrameLoop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace Korvane::UI::Popup;
using Korvane::UI::TimedButton;

void BM_PopupFrame(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine eng(clock);
    eng.Service<engine::ui::UiSystem>().SetScreenSize(engine::Vec2(1280, 720));
    engine::Settings::Get().Set("network", "lan");
    const UtcTime start{};
    // The button's time is made to follow the engine: 1.5 s of unscaled time becomes start plus
    // 1500 ms. The lock therefore counts down with the simulated frames, not with the real speed
    // of the run.
    TimedButton::SetClock(
        {[] { return true; },
         [&] { return start + std::chrono::milliseconds(static_cast<long long>(eng.time().unscaledTime * 1000.0)); }});
    PopupSystem* view = PopupSystem::Create();
    clock.Advance(1.0 / 60.0);
    eng.Tick();
    PopupSystem::Confirm("Free chips", "Watch a video for a reward.", PopupSystem::DefaultClose(),
                         std::make_shared<ButtonData>("OK", nullptr));
    view->adButton->Setup(std::make_shared<ADButtonData>("bench", 36000.0f, "Watch", "", "", "", nullptr,
                                                         Korvane::UI::CurrencyCore::CurrencyUI::Currency::Bets, 50));
    for (int i = 0; i < 60; ++i) {
        clock.Advance(1.0 / 60.0);
        eng.Tick();
    }
    // Counting starts after the popup has had 60 frames, 1 s, on screen. Another 120 frames then
    // run, so the timed part begins with the clock already ticking.
    view->adButton->StartCount();
    for (int i = 0; i < 120; ++i) {
        clock.Advance(1.0 / 60.0);
        eng.Tick();
    }
    const size_t allocations = bench::TimeFrames(state, clock, eng);
    // The total is handed over whole; kAvgIterations makes the library divide it by the number of
    // iterations.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("the popup frame allocated in steady state");
    eng.DestroyAll();
    // The clock installed above captured eng and start by reference, so it is replaced before
    // those locals go away.
    TimedButton::SetClock({});
}
BENCHMARK(BM_PopupFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
