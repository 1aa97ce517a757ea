#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiSystem.h"
#include "services/NoticeBanner.h"
#include "services/ServiceUi.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string ArtifactsDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto dir = (ec ? std::filesystem::temp_directory_path() : exe.parent_path().parent_path().parent_path()) /
                     "test-artifacts";
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

} // namespace

// A notice slid in at the top centre: the panel, its gold title and white text; the rest untouched.
TEST(NoticeBannerScreenshot, ANoticeShowsAtTheTopCentre) {
    testsupport::Harness h;
    auto& render = h.engine().Service<engine::RenderSystem>();
    if (!render.OpenWindow("notice", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
    render.presentFrames = false;
    h.engine().Service<engine::ui::UiSystem>().SetScreenSize(engine::Vec2(1280, 720));
    NoticeBanner::Post("Free chips", "Your free chips are ready to collect.");
    NoticeBanner::Post("Queued", "shows next");
    h.StepFrames(30);

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(render.ReadPixels(rgba));
    const std::string out = ArtifactsDir() + "/notice_banner.png";
    engine::ScreenCapture::SavePng(out, 1280, 720, rgba);
    SCOPED_TRACE("screenshot: " + out);
    const auto share = [&](int x0, int y0, int x1, int y1, auto test) {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const size_t i = (static_cast<size_t>(y) * 1280 + x) * 4;
                hits += test(engine::Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2])) ? 1 : 0;
            }
        return static_cast<float>(hits) / all;
    };
    const auto near = [](engine::Color want) {
        return [=](const engine::Color& p) {
            return std::abs(p.r - want.r) < 0.05f && std::abs(p.g - want.g) < 0.05f && std::abs(p.b - want.b) < 0.05f;
        };
    };
    // Panel from 24 px below the top edge, 96 px tall, 720 wide.
    EXPECT_GT(share(300, 610, 340, 680, near(ServiceUi::PANEL)), 0.9f);
    EXPECT_GT(share(540, 650, 740, 685, near(ServiceUi::PRIMARY)), 0.03f) << "gold title";
    EXPECT_GT(share(440, 610, 840, 640, [](const engine::Color& p) { return p.r > 0.8f && p.g > 0.8f; }), 0.02f)
        << "white text";
    EXPECT_LT(share(0, 0, 1280, 560, near(ServiceUi::PANEL)), 0.01f) << "nothing below the banner";
    EXPECT_EQ(NoticeBanner::Find()->queued(), 1u);
}
