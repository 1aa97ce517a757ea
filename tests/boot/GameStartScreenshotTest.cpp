#include "BootFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameStartScene.h"
#include "services/ServiceUi.h"
#include "support/ScreenPixels.h"

namespace {

using engine::Vec2;

class GameStartScreenshot : public boottest::BootFixture {};

// The menu scene as the boot leaves a player in it: the menu gradient, the title, the Play button.
TEST_F(GameStartScreenshot, TheMenuShowsItsGradientTitleAndPlayButton) {
    auto& render = h.engine().Service<engine::RenderSystem>();
    if (!render.OpenWindow("game start", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
    render.presentFrames = false;
    h.engine().Service<engine::ui::UiSystem>().SetScreenSize(Vec2(1280, 720));
    h.engine().scenes().LoadScene(Consts::menuSceneName);
    h.StepFrames(2);

    testsupport::ScreenPixels px;
    ASSERT_TRUE(render.ReadPixels(px.rgba));
    px.width = 1280;
    px.height = 720;
    const std::string out = testsupport::ArtifactsDir() + "/game_start.png";
    engine::ScreenCapture::SavePng(out, 1280, 720, px.rgba);
    SCOPED_TRACE("screenshot: " + out);

    const auto near = [](engine::Color want) { return testsupport::NearColor(want); };
    // Rows count from the bottom: the lighter end of the gradient is at the bottom, the darker at the top.
    EXPECT_GT(px.Share(Vec2(0, 0), Vec2(1280, 8), near(ServiceUi::BACKGROUND_LOW)), 0.95f);
    EXPECT_GT(px.Share(Vec2(0, 712), Vec2(1280, 720), near(ServiceUi::BACKGROUND)), 0.95f);
    const auto white = [](const engine::Color& p) { return p.r > 0.9f && p.g > 0.9f && p.b > 0.9f; };
    const float title = px.Share(Vec2(500, 500), Vec2(780, 560), white);
    EXPECT_GT(title, 0.1f) << "the title is drawn";
    EXPECT_LT(title, 0.7f) << "as letters, not a block";
    EXPECT_LT(px.Share(Vec2(0, 500), Vec2(400, 560), white), 0.001f) << "and only in the middle";
    EXPECT_GT(px.Share(Vec2(470, 190), Vec2(560, 265), near(ServiceUi::PRIMARY)), 0.9f) << "the Play button is gold";
    EXPECT_GT(px.Share(Vec2(590, 210), Vec2(690, 245), near(ServiceUi::PRIMARY_TEXT)), 0.05f) << "with its dark label";
    EXPECT_LT(px.Share(Vec2(900, 190), Vec2(1200, 265), near(ServiceUi::PRIMARY)), 0.001f);
}

} // namespace
