// The practice table's controls as a finger meets them, through the engine's scripted pointer: the
// power slider strikes only from a pull measured from the press; a drag on the cloth turns the cue.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/SceneRegistry.h"
#include "support/Harness.h"
#include "table/BallController.h"
#include "table/CueController.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vec2;

namespace {

class TableControls : public ::testing::Test {
protected:
    void SetUp() override {
        h.engine().Service<engine::RenderSystem>().SetScreenSize(1280, 720);
        scenes::RegisterAll();
        h.engine().scenes().LoadScene("Game");
        h.StepFrames(3);
        cue = h.engine().FindObjectOfType<CueController>();
        ASSERT_NE(cue, nullptr);
        engine::GameObject* fill = h.engine().Find("FillArea");
        ASSERT_NE(fill, nullptr);
        auto& rt = engine::ui::RectTransform::Of(*fill);
        const float scale = rt.canvas()->scaleFactor();
        top = rt.LocalToCanvas(Vec2(0.0f, rt.rect().max().y)) * scale;
        bottom = rt.LocalToCanvas(Vec2(0.0f, rt.rect().min().y)) * scale;
    }
    // A point `f` of the way down the track, in screen pixels.
    Vec2 Down(float f) const { return top + (bottom - top) * f; }
    void Run() {
        while (!engine::Input::Get().script().empty())
            h.StepFrames(1);
        h.StepFrames(2);
    }

    testsupport::Harness h;
    CueController* cue = nullptr;
    Vec2 top{0.0f}, bottom{0.0f};
};

TEST_F(TableControls, OnlyAPullFromThePressStrikes) {
    struct Case {
        const char* what;
        float pressAt;           // where on the track the finger goes down
        std::vector<float> path; // where it moves to, frame by frame
        bool strikes;
    };
    const Case cases[] = {
        {"a tap in the middle of the track", 0.45f, {}, false},
        {"a tap near the bottom", 0.9f, {}, false},
        {"a pull that comes back to its start", 0.3f, {0.4f, 0.55f, 0.7f, 0.5f, 0.3f}, false},
        {"a pull that comes back above its start", 0.3f, {0.5f, 0.2f}, false},
        {"a twitch of a few pixels", 0.5f, {0.502f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& script = engine::Input::Get().script();
        script.Press(Down(c.pressAt)).NextFrame();
        for (float f : c.path)
            script.MoveTo(Down(f)).NextFrame();
        script.Release().NextFrame();
        Run();
        EXPECT_TRUE(cue->allIsSleeping);
        EXPECT_FALSE(cue->shotingInProgress);
        EXPECT_EQ(cue->cueDisplacement, 0.0f) << "the cue is back at rest";
    }
}

TEST_F(TableControls, APullStrikesAtThePulledPowerWhereverItStarts) {
    // Pressed low on the track, the pull still counts from the press, not from the top.
    auto& script = engine::Input::Get().script();
    script.Drag(Down(0.35f), Down(0.95f), 8);
    while (!script.empty() && !cue->shotingInProgress)
        h.StepFrames(1);
    EXPECT_TRUE(cue->shotingInProgress || !cue->allIsSleeping) << "the release strikes";
    EXPECT_NEAR(cue->cueForceValue, 0.6f, 0.03f);
}

TEST_F(TableControls, ADragTurnsTheCueByItsSpeedUpToACap) {
    struct Case {
        const char* what;
        float pixels;
        int frames;
        float atLeast, atMost; // degrees
    };
    const Case cases[] = {
        {"a slow short drag", 40.0f, 20, 0.3f, 5.0f},
        {"a quick short drag", 40.0f, 4, 2.0f, 20.0f},
        {"a fast flick across half the screen", 600.0f, 10, 15.0f, 90.0f},
    };
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 pivot(camera->WorldToScreenPoint(cue->whiteBall->transform().position()));
        const Vec2 from = pivot + Vec2(-c.pixels * 0.5f, -150.0f);
        auto& script = engine::Input::Get().script();
        script.Drag(from, from + Vec2(c.pixels, 0.0f), c.frames);
        // Summed frame by frame, so a turn past half a circle still counts in full.
        float turned = 0.0f;
        for (int frame = 0; frame < 60 && (!script.empty() || frame < 40); ++frame) {
            const engine::Vec3 before = cue->cuePivot->forward();
            h.StepFrames(1);
            turned += engine::VectorMath::Angle(before, cue->cuePivot->forward());
        }
        EXPECT_GE(turned, c.atLeast);
        EXPECT_LE(turned, c.atMost);
    }
}

} // namespace
