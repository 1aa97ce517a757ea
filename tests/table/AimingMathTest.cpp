/*
 * Checks the turn made by a touch drag, the colours given to a guide line and the shape of the
 * built cue stick. The drag test feeds plain numbers to a static function, while the other two
 * start a Harness first because they create game objects. The drag and colour tests run through
 * tables of independent rows.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "support/Harness.h"
#include "table/AimGuide.h"
#include "table/CueAimInput.h"
#include "table/CueStick.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Vec2;

// The drag turn takes its sign from where the finger is against the cue ball on screen.
TEST(CueAimInputDrag, TurnFollowsTheSideOfThePointer) {
    const Vec2 pivot(100.0f, 100.0f);
    // The factor shared by all rows, with the same 2.1 and 0.02 that DragTarget gets below. What
    // is left in the table is the signed square of the speed: 10 gives 100 and 20 gives 400.
    const float k = CueAimInput::TouchSensibility() * 2.1f * 0.02f;
    struct Case {
        const char* what;
        Vec2 pointer;
        Vec2 speed;
        float expected; // before the common factor
    };
    // Sideways motion takes its sign from whether the pointer is above the pivot, upward motion
    // from whether it is to the right of it.
    const Case cases[] = {
        {"above, moving right", {100.0f, 150.0f}, {10.0f, 0.0f}, 100.0f},
        {"below, moving right", {100.0f, 50.0f}, {10.0f, 0.0f}, -100.0f},
        {"level counts as below", {150.0f, 100.0f}, {10.0f, 0.0f}, -100.0f},
        {"right, moving up", {150.0f, 150.0f}, {0.0f, 10.0f}, -100.0f},
        {"left, moving up", {50.0f, 150.0f}, {0.0f, 10.0f}, 100.0f},
        {"squared: twice the speed, four times the turn", {100.0f, 150.0f}, {20.0f, 0.0f}, 400.0f},
        {"still", {100.0f, 150.0f}, {0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CueAimInput::DragTarget(pivot, c.pointer, c.speed, 2.1f, 0.02f), c.expected * k, 1e-5f) << c.what;
}

TEST(AimGuideColours, EndColourClearMeansTheStartColourAndAlphaCanStay) {
    testsupport::Harness h;
    auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    const Color clear(0, 0, 0, 0);
    const Color red(1, 0, 0, 1);
    struct Case {
        Color endColor;
        bool keepAlpha;
        Color start, end;
    };
    // A clear end colour gives red at both ends. With keepAlpha each end retains its earlier
    // alpha, 0.8 and 0.3; without it the alpha comes from the colour passed in.
    const Case cases[] = {
        {clear, true, {1, 0, 0, 0.8f}, {1, 0, 0, 0.3f}},
        {clear, false, {1, 0, 0, 1}, {1, 0, 0, 1}},
        {{0, 0, 1, 0.5f}, false, {1, 0, 0, 1}, {0, 0, 1, 0.5f}},
        {{0, 0, 1, 0.5f}, true, {1, 0, 0, 0.8f}, {0, 0, 1, 0.3f}},
    };
    for (const Case& c : cases) {
        // ApplyLineColor writes into the line, so both ends are reset for each row; otherwise a
        // kept alpha would come from the row before.
        line->startColor = Color(1, 1, 1, 0.8f);
        line->endColor = Color(1, 1, 1, 0.3f);
        AimGuide::ApplyLineColor(*line, red, c.endColor, c.keepAlpha);
        EXPECT_EQ(line->startColor, c.start);
        EXPECT_EQ(line->endColor, c.end);
    }
}

TEST(CueStick, TipAtTheOriginAndTheButtBehindIt) {
    testsupport::Harness h;
    auto* parent = engine::GameObject::Create("CueRotation");
    engine::GameObject* stick = CueStick::Build(&parent->transform(), CueStick::LookFor("common", 0));
    ASSERT_EQ(stick->transform().childCount(), 6);
    const engine::Transform* tip = stick->transform().Find("Tip");
    const engine::Transform* butt = stick->transform().Find("Bumper");
    ASSERT_TRUE(tip && butt);
    EXPECT_GT(tip->position().z, butt->position().z) << "the cue runs back along -Z";
    EXPECT_GT(butt->position().y, tip->position().y) << "the butt is raised";
    // The positions compared lie inside the ends of the cue, so 0.06 and 0.29, 0.35 in all, come
    // off the full length.
    EXPECT_NEAR(glm::length(butt->position() - tip->position()), CueStick::LENGTH - 0.12f / 2 - 0.58f / 2, 0.05f);
    EXPECT_NE(CueStick::LookFor("common", 0).ring, CueStick::LookFor("common", 1).ring) << "the index picks the accent";
    EXPECT_EQ(CueStick::LookFor("common", -1).ring, CueStick::LookFor("common", 5).ring);
}
