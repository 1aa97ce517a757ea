/*
 * Exercises toggles, sliders and buttons through simulated pointer input and checks both their
 * values and what they show. Widgets are placed at known canvas positions, and since the canvas
 * matches the screen, pointer coordinates are canvas units. Each Pointer call steps a frame, so
 * the checks can follow it directly. Values set from code need a StepFrames before the dependent
 * rectangles are read.
 */
#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {
// Builds a 60x60 background that takes the clicks, with a smaller check image as the graphic the
// toggle shows or hides. The check ignores raycasts so that the background beneath it stays the
// pointer's target.
ui::Toggle* MakeToggle(const std::string& name, engine::Component* parent, Vec2 pos, ui::ToggleGroup* group) {
    auto* bg = MakeImage(name, parent, pos, Vec2(60, 60));
    auto* check = MakeImage(name + "Check", bg, Vec2(10, 10), Vec2(40, 40));
    check->raycastTarget = false;
    auto* t = bg->gameObject().AddComponent<ui::Toggle>();
    t->graphic = check;
    t->SetGroup(group);
    return t;
}
} // namespace

TEST(UiWidgets, ToggleGroupKeepsOneOnAndHidesTheOtherChecks) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* group = canvas->gameObject().AddComponent<ui::ToggleGroup>();
    ui::Toggle* t[3];
    for (int i = 0; i < 3; ++i)
        t[i] = MakeToggle("T" + std::to_string(i), canvas, Vec2(100.0f * i, 0), group);
    std::vector<std::pair<int, bool>> changes;
    // Listeners are added after the toggles have joined the group, so changes made during setup
    // are not recorded. The index is captured by value because the loop variable is gone when they
    // run.
    for (int i = 0; i < 3; ++i)
        t[i]->onValueChanged.AddListener([&, i](bool on) { changes.push_back({i, on}); });
    Pointer p(h);

    // Toggles are 100 apart and 60 wide, so x 30 is the middle of the first and 130 the middle of
    // the second.
    p.Click(Vec2(30, 30));
    p.Click(Vec2(130, 30));
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_FALSE(t[0]->graphic->enabled());
    EXPECT_TRUE(t[1]->graphic->enabled());
    // The order is part of the check: on the second click the old toggle reports off before the
    // new one reports on.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}}));

    p.Click(Vec2(130, 30)); // without allowSwitchOff the chosen one stays on
    EXPECT_TRUE(t[1]->isOn());
    group->allowSwitchOff = true;
    p.Click(Vec2(130, 30));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(UiWidgets, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* bg = MakeImage("Slider", canvas, Vec2(100, 100), Vec2(400, 40));
    auto* fillArea = MakeRect("FillArea", bg, Vec2(0), Vec2(0));
    // The fill area covers the whole track, so the fill and handle are measured against its full
    // width of 400.
    fillArea->Stretch();
    auto* fill = MakeImage("Fill", fillArea, Vec2(0), Vec2(0));
    fill->raycastTarget = false;
    auto* handle = MakeImage("Handle", fillArea, Vec2(0), Vec2(30, 50));
    // A centred pivot puts the handle's middle, not its edge, at the slider's value.
    handle->rectTransform().pivot = Vec2(0.5f);
    auto* s = bg->gameObject().AddComponent<ui::Slider>();
    s->fillRect = &fill->rectTransform();
    s->fillRect->sizeDelta = Vec2(0);
    s->handleRect = &handle->rectTransform();
    s->minValue = 10;
    s->maxValue = 20;
    float reported = 0;
    s->onValueChanged.AddListener([&](float v) { reported = v; });
    Pointer p(h);

    p.Press(Vec2(200, 120)); // a quarter along
    // (200 - 100) / 400 = 0.25 of the range from 10 to 20.
    EXPECT_NEAR(s->value(), 12.5f, 1e-3f);
    p.Move(Vec2(400, 120));
    EXPECT_NEAR(s->value(), 17.5f, 1e-3f);
    p.Move(Vec2(900, 120)); // past the end: clamped
    p.Release(Vec2(900, 120));
    EXPECT_FLOAT_EQ(s->value(), 20.0f);
    EXPECT_FLOAT_EQ(reported, 20.0f);
    // In whole-number mode 14.4 rounds to 14, so the fill covers 0.4 of the track, 160 units, and
    // the handle's centre sits at x 260.
    s->wholeNumbers = true;
    s->SetValue(14.4f);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(s->value(), 14.0f);
    EXPECT_NEAR(fill->rectTransform().size().x, 400 * 0.4f, 0.01f);
    EXPECT_NEAR(handle->rectTransform().CanvasCenter().x, 100 + 400 * 0.4f, 0.01f);

    s->interactable = false;
    // An active slider would move to about 19 here, so an unchanged 14 shows the click was
    // ignored.
    p.Click(Vec2(450, 120));
    EXPECT_FLOAT_EQ(s->value(), 14.0f) << "a disabled slider ignores the pointer";
}

TEST(UiWidgets, ButtonTintFollowsItsState) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* img = MakeImage("B", canvas, Vec2(0), Vec2(100, 100));
    auto* b = img->gameObject().AddComponent<ui::Button>();
    // Without a fade the tint reaches its target at once, so it can be checked right after a
    // single frame.
    b->fadeDuration = 0;
    b->pressedColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
    Pointer p(h);
    p.Press(Vec2(50, 50));
    EXPECT_EQ(b->state(), ui::Selectable::State::Pressed);
    EXPECT_FLOAT_EQ(img->DrawColor().r, 0.5f);
    p.Release(Vec2(50, 50));
    // The pointer is still over the button after the release, so it returns to Highlighted; only
    // moving away gives Normal.
    EXPECT_EQ(b->state(), ui::Selectable::State::Highlighted);
    p.Move(Vec2(500, 500));
    EXPECT_EQ(b->state(), ui::Selectable::State::Normal);
    EXPECT_FLOAT_EQ(img->DrawColor().r, 1.0f);
}
