/*
 * Renders a posted notice into an offscreen 1280x720 window and judges the picture by the share of
 * pixels near each expected colour. The frame is also saved as an image, named in the trace of a
 * failing check. Shares with loose limits are used, so small differences in text rendering do not
 * fail the test.
 */
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiSystem.h"
#include "services/NoticeBanner.h"
#include "services/ServiceUi.h"
#include "support/Harness.h"
#include "support/ScreenPixels.h"

#include <gtest/gtest.h>

// A notice slid in at the top centre: the panel, its gold title and white text; the rest untouched.
TEST(NoticeBannerScreenshot, ANoticeShowsAtTheTopCentre) {
    testsupport::Harness h;
    auto& render = h.engine().Service<engine::RenderSystem>();
    if (!render.OpenWindow("notice", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
    render.presentFrames = false;
    h.engine().Service<engine::ui::UiSystem>().SetScreenSize(engine::Vec2(1280, 720));
    NoticeBanner::Post("Free chips", "Your free chips are ready to collect.");
    NoticeBanner::Post("Queued", "shows next");
    // Gives the banner time to finish sliding in before the pixels are read.
    h.StepFrames(30);

    testsupport::ScreenPixels px;
    ASSERT_TRUE(render.ReadPixels(px.rgba));
    const std::string out = testsupport::ArtifactsDir() + "/notice_banner.png";
    engine::ScreenCapture::SavePng(out, 1280, 720, px.rgba);
    SCOPED_TRACE("screenshot: " + out);
    const auto near = [](engine::Color want) { return testsupport::NearColor(want, 0.05f); };
    // Panel from 24 px below the top edge, 96 px tall, 720 wide.
    EXPECT_GT(px.Share(300, 610, 340, 680, near(ServiceUi::PANEL)), 0.9f);
    EXPECT_GT(px.Share(540, 650, 740, 685, near(ServiceUi::PRIMARY)), 0.03f) << "gold title";
    EXPECT_GT(px.Share(440, 610, 840, 640, [](const engine::Color& p) { return p.r > 0.8f && p.g > 0.8f; }), 0.02f)
        << "white text";
    EXPECT_LT(px.Share(0, 0, 1280, 560, near(ServiceUi::PANEL)), 0.01f) << "nothing below the banner";
    // One banner shows at a time, so the second post is still waiting.
    EXPECT_EQ(NoticeBanner::Find()->queued(), 1u);
}
