/*
 * Drives a round slider with simulated presses, moves and releases as well as with its setters,
 * then compares its value, its thumb position and the number of callbacks. Every test starts from
 * the rig that MakeSlider builds. The static `current` slider is shared state: it names the slider
 * being held or running its callbacks, and it must be empty again after a release.
 */
#include "foundation/uikit/UICircleSlider.h"
#include "../../engine/ui/UiTestKit.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {
// Plain pointers into the canvas tree, plus the slider's centre in pointer coordinates, from which
// the tests measure offsets.
struct SliderRig {
    UICircleSlider* slider;
    ui::RectTransform* body;
    ui::RectTransform* thumb;
    Vec2 centre;
};

// A 100x100 slider at (400, 300); body and thumb centred in it.
SliderRig MakeSlider(ui::Canvas* canvas) {
    // Placed at (350, 250) with sides of 100, so the centre is 50 further on each axis: (400,
    // 300).
    auto* img = MakeImage("Spin", canvas, Vec2(350, 250), Vec2(100, 100));
    auto* body = MakeRect("Body", img, Vec2(0), Vec2(100, 100));
    body->anchorMin = body->anchorMax = body->pivot = Vec2(0.5f);
    auto* thumb = MakeImage("Thumb", body, Vec2(0), Vec2(20, 20));
    // Keeps the thumb from catching the press, which has to land on the slider's own image.
    thumb->raycastTarget = false;
    auto& t = thumb->rectTransform();
    t.anchorMin = t.anchorMax = t.pivot = Vec2(0.5f);
    // Set after the anchors and pivot move to the middle, so zero now means the centre of the
    // body.
    t.anchoredPosition = Vec2(0);
    auto* s = img->gameObject().AddComponent<UICircleSlider>();
    s->SetBody(body);
    s->SetThumb(&t);
    return {s, body, &t, Vec2(400, 300)};
}
} // namespace

TEST(UICircleSlider, RadiusComesFromTheRectangle) {
    testsupport::Harness h;
    auto rig = MakeSlider(MakeCanvas());
    // Half of the 100-unit side is 50, and the slider keeps one unit less.
    EXPECT_FLOAT_EQ(rig.slider->radius(), 49.0f);
}

TEST(UICircleSlider, DeadZoneClampAndNormalisation) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto rig = MakeSlider(canvas);
    // Goes first, so that the radius set next isn't replaced by the one taken from the rectangle.
    rig.slider->SetAutoAdjustRadius(false);
    rig.slider->SetRadius(20);
    Pointer p(h);
    struct Case {
        Vec2 offset;
        bool normalize;
        Vec2 value;
        Vec2 thumb;
    };
    // The offset (1.5, 0) falls in the dead zone and gives zero. The offset (30, 40) is 50 long
    // and is scaled by 20/50 to (12, 16); normalising divides that by the radius of 20 and gives
    // (0.6, 0.8). The thumb stays in plain units either way.
    const Case cases[] = {
        {{1.5f, 0}, false, {0, 0}, {0, 0}},       {{10, 0}, false, {10, 0}, {10, 0}},
        {{10, 0}, true, {0.5f, 0}, {10, 0}},      {{30, 40}, false, {12, 16}, {12, 16}},
        {{30, 40}, true, {0.6f, 0.8f}, {12, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y << " normalize " << c.normalize);
        rig.slider->SetNormalize(c.normalize);
        // Puts value and thumb back to zero, so a case can't pass on what the previous one left.
        rig.slider->SetNormalizedPosition(Vec2(0), true);
        h.StepFrames(1);
        p.Press(rig.centre + c.offset);
        EXPECT_NEAR(rig.slider->value().x, c.value.x, 1e-4f);
        EXPECT_NEAR(rig.slider->value().y, c.value.y, 1e-4f);
        EXPECT_NEAR(rig.thumb->anchoredPosition.x, c.thumb.x, 1e-4f);
        EXPECT_NEAR(rig.thumb->anchoredPosition.y, c.thumb.y, 1e-4f);
        // The press makes this slider current, and it stays so until the release below clears it.
        EXPECT_EQ(UICircleSlider::current(), rig.slider);
        p.Release(rig.centre + c.offset);
        EXPECT_EQ(UICircleSlider::current(), nullptr);
    }
}

TEST(UICircleSlider, NormaliseFactor) {
    testsupport::Harness h;
    auto rig = MakeSlider(MakeCanvas());
    rig.slider->SetAutoAdjustRadius(false);
    rig.slider->SetRadius(20);
    rig.slider->SetDeadZone(0.5f);
    // With length and radius both 20 and a dead zone of 0.5, the result is (20 - 1) / (20 - 0.5),
    // about 0.974.
    EXPECT_NEAR(rig.slider->Normalize({20, 0, 0}).x, 19.0f / 19.5f, 1e-5f);
    // Radius 1 makes the upper part of that fraction zero while the lower part is still 0.5.
    rig.slider->SetRadius(1);
    EXPECT_FLOAT_EQ(rig.slider->Normalize({1, 0, 0}).x, 0.0f);
    // Now both parts are zero. A plain division would give NaN, so the result has to be zero by
    // rule.
    rig.slider->SetDeadZone(1);
    EXPECT_FLOAT_EQ(rig.slider->Normalize({1, 0, 0}).x, 0.0f) << "dead zone equal to the radius";
}

TEST(UICircleSlider, JoystickSpringsBackWithOneCallbackAndDragFollowsThePointer) {
    testsupport::Harness h;
    auto rig = MakeSlider(MakeCanvas());
    rig.slider->SetType(UICircleSlider::UIType::JoyStick);
    // Choosing the joystick type switches this on; the test never sets it.
    EXPECT_TRUE(rig.slider->releaseReset());
    int calls = 0;
    rig.slider->onChange.Add([&] { ++calls; });
    Pointer p(h);
    p.Press(rig.centre + Vec2(5, 5));
    p.Move(rig.centre + Vec2(20, 5));
    // The value follows the pointer's offset from the centre, not the sum of the moves. (20, 25)
    // is about 32 long, inside the radius of 49, so nothing is clamped.
    p.Move(rig.centre + Vec2(20, 25));
    EXPECT_NEAR(rig.slider->value().x, 20, 1e-3f);
    EXPECT_NEAR(rig.slider->value().y, 25, 1e-3f);
    // Forgets the calls made while dragging, so only those from the release are counted.
    calls = 0;
    p.Release(rig.centre + Vec2(20, 25));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rig.slider->value(), Vec2(0));
    EXPECT_NEAR(rig.thumb->anchoredPosition.x, 0.0f, 1e-3f);
    rig.slider->SetType(UICircleSlider::UIType::CircleSlider);
    EXPECT_FALSE(rig.slider->firstPressReposition());
}

TEST(UICircleSlider, CurrentIsTheSliderWhoseCallbacksRun) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas();
    auto a = MakeSlider(canvas);
    auto b = MakeSlider(canvas);
    // Moves B away from A, which puts its centre at (700, 300). The stored `b.centre` still holds
    // the old point, so the press below uses absolute numbers.
    b.slider->gameObject().GetComponent<ui::RectTransform>()->anchoredPosition = Vec2(650, 250);
    UICircleSlider* seen = nullptr;
    a.slider->onChange.Add([&] { seen = UICircleSlider::current(); });
    Pointer p(h);
    p.Press(Vec2(700, 330)); // presses B, and holds it
    ASSERT_EQ(UICircleSlider::current(), b.slider);
    // A changes from code while B is held: inside A's callback `current` must be A, and afterwards
    // it must go back to B, not to null.
    a.slider->SetValue(Vec2(0.3f, 0));
    EXPECT_EQ(seen, a.slider);
    EXPECT_EQ(UICircleSlider::current(), b.slider);
}

TEST(UICircleSlider, ComputerSpinPlacesTheThumbWithoutAStalePointer) {
    testsupport::Harness h;
    auto rig = MakeSlider(MakeCanvas());
    rig.slider->SetNormalize(true);
    Pointer p(h);
    p.Click(rig.centre + Vec2(-30, 0)); // leaves a pointer position behind
    int calls = 0;
    rig.slider->onChange.Add([&] { ++calls; });
    // With `false` the placement reports like a user's change, with one callback. Value and thumb
    // must come from the given numbers and not from the click before.
    rig.slider->SetNormalizedPosition(Vec2(0.5f, 0.25f), false);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(rig.slider->value().x, 0.5f, 1e-4f);
    EXPECT_NEAR(rig.slider->value().y, 0.25f, 1e-4f);
    rig.slider->SetNormalizedPosition(Vec2(0.0f, 0.5f), true);
    EXPECT_EQ(calls, 1) << "a forced placement fires nothing";
    // Starts from the thumb position left by the forced placement, so the zero checks below have
    // something to undo.
    rig.slider->Reset();
    EXPECT_EQ(rig.slider->value(), Vec2(0));
    EXPECT_NEAR(rig.thumb->anchoredPosition.y, 0.0f, 1e-3f);
}
