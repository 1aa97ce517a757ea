// The practice table's picture in the states a player meets: a rack at rest, a shot into a corner
// pocket, the cue ball frozen to a cushion. Drawn on the offscreen driver and checked by regions;
// the PNGs stay in <build>/test-artifacts.
#include "PictureFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/SceneRegistry.h"
#include "scenes/TableConfig.h"
#include "scenes/TableLook.h"
#include "support/Harness.h"
#include "support/ScreenPixels.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueStick.h"
#include "table/HoleController.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

using engine::Vec2;
using engine::Vec3;

using apptest::Brightness;
using apptest::IsCloth;
using apptest::Picture;

namespace {

class TableLookPicture : public ::testing::Test {
protected:
    void Open(int width = 1280, int height = 720, int view = 1) {
        h.prefs().SetInt("Current Camera", view);
        auto& render = h.engine().Service<engine::RenderSystem>();
        render.SetScreenSize(width, height);
        if (!render.OpenWindow("look", width, height, false)) return;
        m_window = true;
        render.presentFrames = false;
        scenes::RegisterAll();
        h.engine().scenes().LoadScene("Game");
        h.StepFrames(3);
        cue = h.engine().FindObjectOfType<CueController>();
        ASSERT_NE(cue, nullptr);
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
    }
    Vec2 OnScreen(const Vec3& world) const { return Vec2(camera->WorldToScreenPoint(world)); }
    void KeepOnlyTheCueBall() {
        for (BallController* b : std::vector<BallController*>(cue->BallsInPlay)) {
            if (b == cue->whiteBall) continue;
            b->gameObject().SetActive(false);
            std::erase(cue->BallsInPlay, b);
        }
    }
    Picture Shoot(const std::string& name) {
        const std::string path = testsupport::ArtifactsDir() + "/" + name;
        std::filesystem::remove(path);
        engine::RenderSystem::Get().CaptureScreenshot(path);
        h.StepFrames(2);
        return apptest::LoadPicture(path);
    }

    testsupport::Harness h;
    CueController* cue = nullptr;
    engine::Camera* camera = nullptr;
    bool m_window = false;
};

TEST_F(TableLookPicture, ARackAtRestHasSoftShadowsAndSmoothEdges) {
    Open();
    if (!m_window) GTEST_SKIP() << "no offscreen OpenGL here";
    h.StepFrames(3);
    const Picture pic = Shoot("look-rack.png");
    ASSERT_EQ(pic.width, 1280);
    const float r = cue->ballRadius;
    const Vec3 white = cue->whiteBall->transform().position();
    // Beside the cue ball on the cloth, the shadow darkens the cloth; farther off it is clean.
    const int shaded = Brightness(pic.At(OnScreen(Vec3(white.x - r * 1.05f, 0.0f, white.z + r * 0.6f))));
    const int clean = Brightness(pic.At(OnScreen(Vec3(white.x - r * 4.0f, 0.0f, white.z + r * 3.0f))));
    EXPECT_LT(shaded, clean - 20) << "shadow " << shaded << " cloth " << clean;
    // The cue ball's outline blends into the cloth: some pixel on its rim is between the two.
    const Vec2 centre = OnScreen(white);
    const Vec2 rim = OnScreen(white + Vec3(0.0f, 0.0f, r));
    const float radius = std::abs(rim.x - centre.x);
    int between = 0;
    for (int a = 0; a < 32; ++a) {
        const float t = static_cast<float>(a) / 32.0f * 6.2832f;
        const auto c = pic.At(centre + Vec2(std::cos(t), std::sin(t)) * radius);
        between += Brightness(c) > clean + 60 && Brightness(c) < 600;
    }
    EXPECT_GE(between, 4) << "edge pixels mixed with the cloth";
    EXPECT_GT(engine::RenderSystem::Get().multisamples(), 1);
}

TEST_F(TableLookPicture, AimedIntoACornerPocketTheGhostBallSitsInTheJaw) {
    Open();
    if (!m_window) GTEST_SKIP() << "no offscreen OpenGL here";
    KeepOnlyTheCueBall();
    HoleController* corner = nullptr;
    for (HoleController* hole : cue->holes)
        if (hole->HoleId() == 3) corner = hole;
    ASSERT_NE(corner, nullptr);
    const Vec3 mouth = corner->transform().position();
    const float r = cue->ballRadius;
    const Vec3 in = glm::normalize(Vec3(1.0f, 0.0f, 1.0f));
    cue->whiteBall->ResetPosition(Vec3(mouth.x, r, mouth.z) - in * 7.0f, true);
    h.StepFrames(2);
    cue->LookAt(Vec3(mouth.x, 0.0f, mouth.z) + in * 0.5f);
    h.StepFrames(8);
    const Picture pic = Shoot("look-corner-pocket.png");
    const Vec3 drawn = cue->collisionSphere->position();
    const scenes::TableConfig table;
    // The physics' ghost lies behind the jaw, under the rail; the one drawn stays by the opening.
    EXPECT_GT(engine::VectorMath::Distance(cue->ghostPosition, drawn), 0.2f);
    EXPECT_LT(std::abs(drawn.x), table.bedLength * 0.5f + table.cushionDepth);
    EXPECT_LT(std::abs(drawn.z), table.bedWidth * 0.5f + table.cushionDepth);
    EXPECT_GT(engine::VectorMath::Distance(drawn, cue->whiteBall->transform().position()), 5.0f);
    // The translucent ghost lightens what lies under it.
    EXPECT_GT(Brightness(pic.At(OnScreen(drawn))), 200) << "ghost ball drawn in the jaw";
}

TEST_F(TableLookPicture, WithTheCueBallFrozenToACushionTheCuePassesOverTheRail) {
    Open();
    if (!m_window) GTEST_SKIP() << "no offscreen OpenGL here";
    KeepOnlyTheCueBall();
    const scenes::TableConfig table;
    const float r = cue->ballRadius, hz = table.bedWidth * 0.5f;
    // Against the far long cushion, shooting away from it: the cue lies over that cushion.
    cue->whiteBall->ResetPosition(Vec3(-4.0f, r, hz - r - 0.01f), true);
    h.StepFrames(2);
    cue->LookAt(Vec3(-4.0f, 0.0f, -hz));
    h.StepFrames(8);
    const Picture pic = Shoot("look-frozen-cue-ball.png");
    engine::GameObject* stick = h.engine().Find("CueStick");
    ASSERT_NE(stick, nullptr);
    const Vec3 tip = stick->transform().position();
    const Vec3 back = -stick->transform().forward();
    ASSERT_GT(back.z, 0.0f) << "the cue runs back over the cushion";
    // Where the stick crosses the rail's outer edge it is above the rail's top.
    const float railTop = table.cushionNoseHeight + 0.05f + 0.15f;
    const float across = (hz + table.cushionDepth + table.railWidth - tip.z) / back.z;
    const Vec3 overRail = tip + back * across;
    EXPECT_GT(overRail.y - 0.15f, railTop) << "stick centre " << overRail.y;
    // And on the picture, the pale shaft shows there, not the rail's dark wood.
    const Vec3 onShaft = tip + back * ((hz + table.cushionDepth - tip.z) / back.z);
    const auto c = pic.At(OnScreen(onShaft));
    EXPECT_GT(Brightness(c), 330) << c[0] << "," << c[1] << "," << c[2];
}

TEST_F(TableLookPicture, TheFlatViewShowsTheWholeTableFromAbove) {
    Open(1280, 720, 0);
    if (!m_window) GTEST_SKIP() << "no offscreen OpenGL here";
    ASSERT_TRUE(camera->orthographic);
    EXPECT_EQ(cue->currentCamera, camera);
    EXPECT_LT(camera->transform().forward().y, -0.99f) << "straight down";
    h.StepFrames(3);
    const Picture pic = Shoot("look-top-view.png");
    ASSERT_EQ(pic.width, 1280);
    // Every pocket is on the picture, dark, and clear of the screen's controls.
    for (HoleController* hole : cue->holes) {
        const Vec3 p = hole->transform().position();
        const Vec2 s = OnScreen(Vec3(p.x, 0.0f, p.z));
        SCOPED_TRACE(hole->HoleId());
        EXPECT_GT(s.x, 100.0f);
        EXPECT_LT(s.x, 1130.0f) << "left of the power slider";
        EXPECT_GT(s.y, 40.0f);
        EXPECT_LT(s.y, 680.0f);
    }
    // The bed fills the middle, and its long axis runs across the screen.
    const Vec2 head = OnScreen(Vec3(-12.0f, 0.0f, 0.0f)), foot = OnScreen(Vec3(12.0f, 0.0f, 5.0f));
    EXPECT_GT(std::abs(foot.x - head.x), 600.0f);
    EXPECT_TRUE(IsCloth(pic.At(OnScreen(Vec3(-3.0f, 0.0f, 4.0f)))));
    EXPECT_TRUE(IsCloth(pic.At(OnScreen(Vec3(3.0f, 0.0f, -5.0f)))));
    // The cue ball is white on it; the pad that turns the perspective view is gone.
    EXPECT_GT(Brightness(pic.At(OnScreen(cue->whiteBall->transform().position()))), 600);
    engine::GameObject* pad = h.engine().Find("CameraPad");
    EXPECT_TRUE(!pad || !pad->activeInHierarchy());
}

TEST_F(TableLookPicture, APortraitWindowShowsTheLandscapeTableBetweenBars) {
    Open(720, 1280);
    if (!m_window) GTEST_SKIP() << "no offscreen OpenGL here";
    h.StepFrames(3);
    const Picture pic = Shoot("look-portrait.png");
    ASSERT_EQ(pic.width, 720);
    ASSERT_EQ(pic.height, 1280);
    const auto band = engine::RenderSystem::Get().SceneArea();
    EXPECT_NEAR(band.width / band.height, 16.0f / 9.0f, 0.01f);
    // Black above and below the band, the table inside it.
    for (const float y : {60.0f, band.y - 20.0f, band.y + band.height + 20.0f, 1220.0f})
        for (const float x : {40.0f, 360.0f, 680.0f})
            EXPECT_LT(Brightness(pic.At(Vec2(x, y))), 30) << x << "," << y;
    const Vec2 middle = OnScreen(Vec3(0.0f, 0.0f, 3.0f));
    EXPECT_GT(middle.y, band.y);
    EXPECT_LT(middle.y, band.y + band.height);
    EXPECT_TRUE(IsCloth(pic.At(middle)));
    // The power slider sits in the band and still strikes from a pull.
    engine::GameObject* fill = h.engine().Find("FillArea");
    ASSERT_NE(fill, nullptr);
    auto& rt = engine::ui::RectTransform::Of(*fill);
    const float scale = rt.canvas()->scaleFactor();
    const Vec2 offset(band.x, band.y);
    const Vec2 top = rt.LocalToCanvas(Vec2(0.0f, rt.rect().max().y)) * scale + offset;
    const Vec2 bottom = rt.LocalToCanvas(Vec2(0.0f, rt.rect().min().y)) * scale + offset;
    EXPECT_GT(bottom.y, band.y);
    EXPECT_LT(top.y, band.y + band.height);
    auto& script = engine::Input::Get().script();
    script.Drag(top + (bottom - top) * 0.2f, top + (bottom - top) * 0.7f, 8);
    while (!script.empty() && !cue->shotingInProgress)
        h.StepFrames(1);
    EXPECT_TRUE(cue->shotingInProgress || !cue->allIsSleeping) << "the pull strikes";
    EXPECT_NEAR(cue->cueForceValue, 0.5f, 0.04f);
}

} // namespace
