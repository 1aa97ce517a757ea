/*
 * Holds a scrollbar's step button down and follows the bar's value through the first long step,
 * the pause, the small repeated steps and the release.
 */
#include "../../engine/ui/UiTestKit.h"
#include "engine/ui/Scrollbar.h"
#include "foundation/uikit/UIScrollBarButton.h"

#include <gtest/gtest.h>

using namespace uitest;

TEST(UIScrollBarButton, OneLongStepThenSmallStepsWhileHeld) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto* track = MakeImage("Bar", canvas, Vec2(500, 0), Vec2(20, 400));
    auto* handle = MakeImage("Handle", track, Vec2(0), Vec2(0));
    auto* bar = track->gameObject().AddComponent<ui::Scrollbar>();
    bar->direction = ui::Scrollbar::Direction::BottomToTop;
    bar->handleRect = &handle->rectTransform();
    bar->SetSize(0.2f);
    auto* up = MakeImage("Up", canvas, Vec2(0), Vec2(50, 50))->gameObject().AddComponent<UIScrollBarButton>();
    up->m_scrollBar = bar;
    h.StepFrames(2, 0.02);
    Pointer p(h);
    p.Press(Vec2(25, 25));
    // The press itself moves the bar by eight small steps: 0.2 * 8 * 0.02 = 0.032.
    EXPECT_NEAR(bar->value(), 0.2f * 8 * 0.02f, 1e-5f);
    h.StepFrames(19, 0.02); // the pause
    EXPECT_NEAR(bar->value(), 0.2f * 8 * 0.02f, 1e-5f);
    h.StepFrames(10, 0.02);
    const float held = bar->value();
    EXPECT_GT(held, 0.2f * 8 * 0.02f);
    // A small step is 0.2 * 0.02 = 0.004. Rounding the gain to whole steps checks that held lies
    // on that grid without fixing how many steps ran.
    EXPECT_NEAR(held - 0.2f * 8 * 0.02f, 0.2f * 0.02f * std::round((held - 0.032f) / 0.004f), 1e-5f);
    p.Release(Vec2(25, 25));
    h.StepFrames(10, 0.02);
    EXPECT_FLOAT_EQ(bar->value(), held) << "the release stops it before that frame's step";
    h.StepFrames(1);
    EXPECT_NEAR(handle->rectTransform().size().y, 400 * 0.2f, 0.01f);
}
