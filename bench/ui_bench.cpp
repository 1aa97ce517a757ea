// A menu-like screen of 200 widgets, laid out, hit-tested and drawn every frame.
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "ingame_ui/InGameGuiController.h"
#include "ingame_ui/ProfileUI.h"
#include "match/GameManager.h"
#include "match/MasterServerGUI.h"
#include "match/ServerController.h"
#include "match/ServerMessenger.h"
#include "scenes/SceneRegistry.h"
#include "support/CountingAllocator.h"
#include "support/FrameLoop.h"
#include "table/CueController.h"

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <string>

namespace {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// Creates a child object under parent and returns its rectangle, so callers can chain components
// onto it. With anchors and pivot all at (0, 0), pos runs from the parent's corner to the child's
// matching corner, and sizeDelta is the plain size.
ui::RectTransform& Rect(const std::string& name, engine::Component* parent, Vec2 pos, Vec2 size) {
    auto& rt = ui::RectTransform::Of(*GameObject::Create(name, &parent->transform()));
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

// 40 rows of (panel, icon, label, button, caption) = 200 widgets, in a masked scroll list, plus a
// header with a slider and a toggle.
int BuildScreen() {
    int widgets = 0;
    auto* canvas = GameObject::Create("Canvas")->AddComponent<ui::Canvas>();
    auto& view = Rect("View", canvas, Vec2(100, 100), Vec2(900, 800));
    view.gameObject().AddComponent<ui::Image>();
    view.gameObject().AddComponent<ui::Mask>();
    auto& content = Rect("Content", &view, Vec2(0), Vec2(900, 0));
    // Replaces the anchoring Rect gave it. With anchors and pivot at y = 1 the content hangs from
    // the view's opposite edge, so height it gains extends away from that edge.
    content.anchorMin = content.anchorMax = content.pivot = Vec2(0, 1);
    content.gameObject().AddComponent<ui::VerticalLayoutGroup>()->spacing = 8;
    content.gameObject().AddComponent<ui::ContentSizeFitter>();
    view.gameObject().AddComponent<ui::ScrollRect>()->content = &content;
    for (int i = 0; i < 40; ++i) {
        // Rows are all created at (0, 0); the layout group on the content stacks them, 8 apart.
        auto& row = Rect("Row", &content, Vec2(0), Vec2(900, 90));
        auto* panel = row.gameObject().AddComponent<ui::Image>();
        panel->SetSprite("UI/Rounded");
        panel->type = ui::Image::Type::Sliced;
        auto* icon = Rect("Icon", &row, Vec2(10, 10), Vec2(70, 70)).gameObject().AddComponent<ui::Image>();
        icon->SetSprite("UI/Star");
        // Icons alternate between grey and coloured, so the frame contains both kinds.
        icon->greyscale = i % 2 == 0;
        auto* label = Rect("Label", &row, Vec2(100, 10), Vec2(500, 70)).gameObject().AddComponent<ui::Text>();
        // Each label mixes bold, coloured and sprite markup: row 0 shows "Level 1" and 0, row 3
        // shows "Level 4" and 300.
        label->text = "<b>Level " + std::to_string(i + 1) + "</b> <color=#FFD040>" + std::to_string(100 * i) +
                      "</color> <sprite=Star>";
        auto& button = Rect("Button", &row, Vec2(650, 15), Vec2(220, 60));
        button.gameObject().AddComponent<ui::Image>()->SetSprite("UI/Rounded");
        button.gameObject().AddComponent<ui::Button>();
        auto* caption = Rect("Caption", &button, Vec2(0), Vec2(220, 60)).gameObject().AddComponent<ui::Text>();
        caption->text = "PLAY";
        caption->alignment = ui::TextAnchor::MiddleCenter;
        widgets += 5;
    }
    auto& track = Rect("Slider", canvas, Vec2(1100, 900), Vec2(400, 30));
    track.gameObject().AddComponent<ui::Image>();
    auto* fill = Rect("Fill", &track, Vec2(0), Vec2(0)).gameObject().AddComponent<ui::Image>();
    auto* slider = track.gameObject().AddComponent<ui::Slider>();
    // The fill rectangle is assigned before the value, so the slider already has something to size
    // when SetValue runs.
    slider->fillRect = &fill->rectTransform();
    slider->SetValue(0.4f);
    auto& box = Rect("Toggle", canvas, Vec2(1100, 800), Vec2(60, 60));
    box.gameObject().AddComponent<ui::Image>();
    box.gameObject().AddComponent<ui::Toggle>()->SetIsOn(true);
    // 40 rows of 5 plus 4 gives 204. The 4 matches the images outside the rows (view, slider
    // track, fill and toggle box) and has to be changed by hand if those change.
    return widgets + 4;
}

void BM_UiScreenFrame(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine eng(clock);
    // No window is opened here: the UI service is given a screen size directly, and its ImGui draw
    // data shows how much was drawn.
    auto& uiSystem = eng.Service<ui::UiSystem>();
    uiSystem.SetScreenSize(Vec2(1920, 1080));
    const int widgets = BuildScreen();
    // The pointer hovers a row, so hit testing walks the tree every frame.
    ui::PointerState pointer;
    pointer.present = true;
    pointer.position = Vec2(500, 500);
    uiSystem.SetPointer(pointer);
    // 30 untimed frames let layout settle and buffers grow, so allocations counted afterwards
    // belong to steady state.
    for (int i = 0; i < 30; ++i) {
        clock.Advance(1.0 / 60.0);
        eng.Tick();
    }
    const size_t allocations = bench::TimeFrames(state, clock, eng);
    state.counters["widgets"] = widgets;
    // Read after the loop, so this is the vertex count of the last frame and not a sum.
    state.counters["vertices"] = uiSystem.drawData()->TotalVtxCount;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("the UI frame allocated in steady state");
    eng.DestroyAll();
}
BENCHMARK(BM_UiScreenFrame)->Unit(benchmark::kMicrosecond);

// A match against the computer on the Game scene, resting on the player's turn with the clock
// running: the bars, the rings, the score bar and its stars, the banner sliding, over the table.
void BM_MatchHudFrame(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine eng(clock);
    eng.Service<ui::UiSystem>().SetScreenSize(Vec2(1280, 720));
    GameObject* controller = GameObject::Create("Controller");
    // The controller has to survive the load of the Game scene below. The server object is its
    // child and goes with it, so the match details set here are still there afterwards.
    engine::DontDestroyOnLoad(controller);
    auto* menu = controller->AddComponent<Rackline::CustomMenu::MenuController>();
    menu->playWithAI = true;
    MenuControllerGenerator::SetController(menu);
    GameObject* server = GameObject::Create("Server", &controller->transform());
    // The object stays inactive while its three components are added and is switched on
    // afterwards, so they start with their siblings already in place.
    server->SetActive(false);
    server->AddComponent<MasterServerGUI>();
    auto* holder = server->AddComponent<ServerController>();
    server->AddComponent<ServerMessenger>();
    server->SetActive(true);
    // Filled in before the scene loads, so the match objects find a 20-shot, 600-second game
    // against a named opponent when they start.
    holder->hasDetails = true;
    holder->maxShots = 20;
    holder->timeLimit = 600.0f;
    holder->otherName = "Computer";
    // The clock moves only when advanced by hand, so every tick needs an advance first or no time
    // would pass in that frame.
    const auto step = [&] {
        clock.Advance(1.0 / 60.0);
        eng.Tick();
    };
    step();
    scenes::RegisterAll();
    eng.scenes().LoadScene("Game");
    // 240 frames are four seconds of game time for the scene to load and start its match.
    for (int i = 0; i < 240; ++i)
        step();
    auto* referee = eng.FindObjectOfType<GameManager>();
    // instance() is asked for only once a controller is known to exist. Otherwise gui stays null
    // and the check below ends the run.
    InGameGuiController* gui = InGameGuiController::hasInstance() || eng.FindObjectOfType<InGameGuiController>()
                                   ? InGameGuiController::instance()
                                   : nullptr;
    if (!referee || !gui || !gui->playerBar) {
        state.SkipWithError("no match screen on the Game scene");
        eng.DestroyAll();
        return;
    }
    // Puts the match into a fixed state by hand: no turn announcements, the table no longer open,
    // the player on solids and the banner showing. The timed frames then don't depend on how play
    // went.
    gui->announceTurns = false;
    referee->TableIsOpened = false;
    referee->SetBallType(BallType::Solid);
    gui->ShowGameInfo("Your turn");
    // Ten more seconds of warm-up after the state change, with the same shot clock reset as the
    // timed loop: below 5 it goes back to 25, so the turn doesn't expire before measuring starts.
    for (int i = 0; i < 600; ++i) {
        if (referee->ShotCurrentTime < 5.0f) referee->ShotCurrentTime = 25.0f;
        step();
    }
    // Counts allocations itself instead of calling TimeFrames, because the shot clock has to be
    // checked before each tick.
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        // The clock keeps running without ever running out.
        if (referee->ShotCurrentTime < 5.0f) referee->ShotCurrentTime = 25.0f;
        step();
    }
    const size_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("the match screen allocated in steady state");
    eng.DestroyAll();
}
BENCHMARK(BM_MatchHudFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
