/*
 * Drives the change from the "Init" scene to "GameStart" through the fading loader and checks what
 * its screen shows on the way. Each test starts the load and then steps frames until a condition
 * holds, because the load spreads over many frames. One test listens to the loader's events to
 * watch the bar and the percentage. The other stops near the middle and samples the rendered
 * pixels.
 */
#include "scenes/SceneLoaderScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/framework/SceneLoader.h"
#include "foundation/framework/SceneLoaderTransitionFade.h"
#include "scenes/SceneRegistry.h"
#include "services/ServiceUi.h"
#include "support/Harness.h"
#include "support/ScreenPixels.h"

#include <gtest/gtest.h>

namespace {

// Looked up afresh on each call, since the screen exists only while its scene is loaded. Null
// serves both as "not up yet" in the waits and as "gone again" at the end.
SceneLoaderScene* Screen() {
    return engine::Engine::Current().FindObjectOfType<SceneLoaderScene>();
}
// Needs a live loader with a transition. Without a canvas group it returns -1, so a wait for full
// cover can't succeed by accident.
float CoverAlpha() {
    auto* group = SceneLoader::instance()->transition()->gameObject().GetComponent<engine::ui::CanvasGroup>();
    return group ? group->alpha : -1.0f;
}

class LoaderSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::RegisterAll();
        h.engine().scenes().LoadScene("Init");
    }
    testsupport::Harness h;
};

// The game's own scene list: the change to the menu goes through the real loader scene.
TEST_F(LoaderSceneTest, TheMenuComesUpBehindTheLoadersFadeAndBar) {
    ASSERT_TRUE(SceneLoader::LoadScene<SceneLoaderTransitionFade>("GameStart"));
    ASSERT_TRUE(h.RunUntil([] { return SceneLoader::hasInstance() && Screen(); }, 1.0));
    ASSERT_TRUE(SceneLoader::instance()->hasTransition());
    SceneLoaderScene* screen = Screen();
    float lastFill = 0.0f;
    bool shrank = false;
    // The handler ignores the reported progress and reads the bar itself, so the check covers what
    // is drawn. Once set, shrank stays set, so a single backward move fails the test.
    SceneLoader::instance()->onUpdateLoader.Add([&](float) {
        shrank = shrank || screen->fill()->fillAmount < lastFill;
        lastFill = screen->fill()->fillAmount;
    });
    std::string shownAtEnd;
    // The text is copied at the event because the screen can't be read once its scene is gone.
    SceneLoader::instance()->onFinishTransitionEnd.Add([&] { shownAtEnd = screen->percentage()->text; });
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoader::loading(); }, 5.0));
    EXPECT_FALSE(shrank);
    EXPECT_FLOAT_EQ(lastFill, 1.0f);
    EXPECT_EQ(shownAtEnd, "100%");
    EXPECT_EQ(h.engine().scenes().GetActiveScene()->name(), "GameStart");
    h.StepFrames(1);
    EXPECT_EQ(Screen(), nullptr);
}

// Mid-load, as a player sees it: the cover over everything, the loading label, and the bar about
// half filled in gold with the rest of its track dark.
TEST_F(LoaderSceneTest, MidLoadScreenshot) {
    auto& render = h.engine().Service<engine::RenderSystem>();
    if (!render.OpenWindow("scene loader", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
    render.presentFrames = false;
    h.engine().Service<engine::ui::UiSystem>().SetScreenSize(engine::Vec2(1280, 720));
    ASSERT_TRUE(SceneLoader::LoadScene<SceneLoaderTransitionFade>("GameStart"));
    ASSERT_TRUE(h.RunUntil(
        [] {
            // The order matters: the instance must exist before progress and the cover are read
            // through it. Full cover is required so that nothing of the old scene shows in the
            // sampled pixels.
            return SceneLoader::hasInstance() && SceneLoader::instance()->progress() >= 0.5f && CoverAlpha() >= 1.0f;
        },
        5.0));
    const float progress = Screen()->fill()->fillAmount;
    // Leaves some empty track to sample: at 0.9 the fill would end at pixel 892, while the track
    // is checked up to 950.
    ASSERT_LT(progress, 0.9f);

    testsupport::ScreenPixels px;
    ASSERT_TRUE(render.ReadPixels(px.rgba));
    const std::string out = testsupport::ArtifactsDir() + "/scene_loader.png";
    engine::ScreenCapture::SavePng(out, 1280, 720, px.rgba);
    SCOPED_TRACE("screenshot: " + out);
    const auto near = [](engine::Color want) { return testsupport::NearColor(want); };
    const auto bright = [](const engine::Color& p) { return p.r > 0.8f && p.g > 0.8f && p.b > 0.8f; };
    const auto share = [&](int x0, int y0, int x1, int y1, auto test) { return px.Share(x0, y0, x1, y1, test); };

    EXPECT_GT(share(0, 300, 1280, 720, near(ServiceUi::BACKGROUND)), 0.99f) << "the cover hides the old scene";
    // The bar starts at pixel 324 and is 632 wide, so progress 0.5 ends at 640. The samples keep 6
    // pixels away from that edge on both sides, where the colours may blend.
    const int fillEnd = 324 + static_cast<int>(632 * progress);
    EXPECT_GT(share(330, 108, fillEnd - 6, 120, near(ServiceUi::PRIMARY)), 0.95f) << "the filled part is gold";
    EXPECT_LT(share(fillEnd + 6, 108, 950, 120, near(ServiceUi::PRIMARY)), 0.02f) << "the rest is not";
    const float label = share(570, 158, 710, 190, bright);
    EXPECT_GT(label, 0.04f) << "the loading label is drawn";
    // The upper limit rejects a solid bright block, which would pass the first check without being
    // text.
    EXPECT_LT(label, 0.6f);
    const auto inked = [](const engine::Color& p) { return p.r > 0.35f && p.b > 0.4f; };
    EXPECT_GT(share(615, 64, 665, 84, inked), 0.05f) << "the percentage is drawn";
    EXPECT_LT(share(200, 64, 560, 84, inked), 0.001f) << "and only in the middle";
}

} // namespace
