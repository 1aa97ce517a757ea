#include "ServicesFixture.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiSystem.h"
#include "services/AdPlaceholderScreen.h"
#include "services/AdsManager.h"
#include "services/LocalAdNetwork.h"
#include "services/ServiceUi.h"
#include "support/ScreenPixels.h"

using servicestest::ServicesFixture;

using Pixels = testsupport::ScreenPixels;

namespace {
auto Near(engine::Color want, float tolerance = 0.06f) {
    return testsupport::NearColor(want, tolerance);
}
} // namespace

namespace {

class AdPlaceholderScreenshot : public ServicesFixture {};

} // namespace

// The rewarded placeholder as a player sees it, a second into its five: the dark screen, the panel
// with its title, the gold countdown ring and the round close button in the corner.
TEST_F(AdPlaceholderScreenshot, RewardedPlaceholderShowsPanelCountdownAndClose) {
    auto& render = h.engine().Service<engine::RenderSystem>();
    if (!render.OpenWindow("ad placeholder", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
    render.presentFrames = false;
    h.engine().Service<engine::ui::UiSystem>().SetScreenSize(engine::Vec2(1280, 720));
    AdsManager::ResetForTests();
    AdsManager::SetupIronSource();
    AdsManager::ShowRewarded([](bool) {}, "", "screenshot");
    ASSERT_NE(LocalAdNetwork::Get().screen(), nullptr);
    h.StepFrames(60);

    Pixels px;
    ASSERT_TRUE(render.ReadPixels(px.rgba));
    const std::string out = testsupport::ArtifactsDir() + "/ad_placeholder.png";
    engine::ScreenCapture::SavePng(out, 1280, 720, px.rgba);
    SCOPED_TRACE("screenshot: " + out);

    const auto bright = [](const engine::Color& p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; };
    // Background bands, darker at the top: no game shows through.
    EXPECT_GT(px.Share(10, 690, 200, 710, Near(ServiceUi::BACKGROUND, 0.03f)), 0.9f);
    EXPECT_GT(px.Share(10, 10, 200, 40, Near(ServiceUi::BACKGROUND_LOW, 0.03f)), 0.9f);
    // Panel: its colour at the sides of the ring, the white title at its top.
    EXPECT_GT(px.Share(300, 300, 360, 420, Near(ServiceUi::PANEL, 0.04f)), 0.9f);
    const float title = px.Share(440, 505, 840, 545, bright);
    EXPECT_GT(title, 0.05f);
    EXPECT_LT(title, 0.6f);
    // The ring is gold; at 4 s of 5 left its last fifth (top left, counter-clockwise of the top) is gone.
    EXPECT_GT(px.Share(715, 365, 730, 385, Near(ServiceUi::PRIMARY, 0.08f)), 0.5f) << "ring's right side";
    EXPECT_LT(px.Share(580, 420, 600, 440, Near(ServiceUi::PRIMARY, 0.08f)), 0.05f) << "ring's spent part";
    // The count "4" in white inside the ring.
    EXPECT_GT(px.Share(610, 330, 670, 410, bright), 0.05f);
    // Close button: secondary blue, top right, inside the safe margin.
    EXPECT_GT(px.Share(1196, 636, 1236, 676, Near(ServiceUi::SECONDARY, 0.06f)), 0.5f);
    EXPECT_LT(px.Share(1260, 700, 1280, 720, Near(ServiceUi::SECONDARY, 0.06f)), 0.05f);
}
