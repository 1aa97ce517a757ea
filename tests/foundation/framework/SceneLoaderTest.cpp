/*
 * Checks changing scenes through a small loader scene: the request, the covering fade, the
 * unloading of the old scene, the loading of the target and the uncovering. The fixture registers
 * the scenes with builder functions, and a test steps frames until loading() turns false. Handlers
 * can be added only after the loader object exists, so tests either wait for it or hook into the
 * moment its scene is built. Other cases cover refused requests, a paused game, a stuck
 * transition, a missing loader and a shutdown in the middle of a change.
 */
#include "foundation/framework/SceneLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/SceneLoaderTransitionFade.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace {

// Derives from the fade: asked for the fade, the loader must not take it.
class FadeLookalike : public SceneLoaderTransitionFade {};

// The game's scene list with a small loader scene: the loader, a lookalike first, then the fade.
class Loader : public ::testing::Test {
protected:
    // The order of registration sets the build indices used by the tests: Init 0, the loader scene
    // 1, GameStart 2 and Game 3.
    void SetUp() override {
        auto& sm = h.engine().scenes();
        sm.Register("Init", [](engine::Scene&) { engine::GameObject::Create("InitThing"); });
        // Runs each time the loader scene is built, so smooth and fadeSeconds count as they stand
        // then. A test must set them before it requests a change.
        sm.Register(SceneLoader::LOADERLEVEL, [this](engine::Scene&) {
            auto* loader = engine::GameObject::Create("Loader")->AddComponent<SceneLoader>();
            loader->SetSmoothProgress(smooth);
            auto* look = engine::GameObject::Create("Lookalike");
            look->AddComponent<engine::ui::CanvasGroup>();
            // Placed before the real fade, so a search that also accepts derived types would find
            // this one first. Its 5 seconds also differ from the short fade the tests expect.
            look->AddComponent<FadeLookalike>()->SetDuration(5.0f);
            auto* fade = engine::GameObject::Create("Fade");
            fadeGroup = fade->AddComponent<engine::ui::CanvasGroup>();
            // Starts uncovered, so the fade has to bring alpha from 0 to 1 before the old scene
            // may go.
            fadeGroup->alpha = 0.0f;
            fade->AddComponent<SceneLoaderTransitionFade>()->SetDuration(fadeSeconds);
        });
        sm.Register("GameStart", [](engine::Scene&) { engine::GameObject::Create("MenuThing"); });
        sm.Register("Game", [](engine::Scene&) { engine::GameObject::Create("TableThing"); });
        sm.LoadScene("Init");
    }

    // Asks hasInstance first, since the loader exists only while its scene is loaded; otherwise
    // the answer is null.
    SceneLoader* loader() const { return SceneLoader::hasInstance() ? SceneLoader::instance() : nullptr; }
    std::string active() { return h.engine().scenes().GetActiveScene()->name(); }
    bool Loaded(const char* name) { return h.engine().scenes().GetSceneByName(name) != nullptr; }
    // Runs `hook` on the loader as soon as its scene is built, before it starts.
    void OnLoader(std::function<void(SceneLoader&)> hook) {
        // The handler stays registered for the life of the harness, so the hook runs again for
        // every later loader scene in the same test.
        h.engine().scenes().sceneLoaded.Add([this, hook](engine::Scene& s) {
            if (s.name() == SceneLoader::LOADERLEVEL && loader()) hook(*loader());
        });
    }
    // Returns false if the change is still running after 10 seconds, so a hang fails the test and
    // doesn't block it.
    bool RunUntilIdle() {
        return h.RunUntil([] { return !SceneLoader::loading(); }, 10.0);
    }

    testsupport::Harness h;
    bool smooth = true;
    float fadeSeconds = 0.25f;
    // Points into the current loader scene: it is set again at each build and must not be read
    // once that scene is unloaded.
    engine::ui::CanvasGroup* fadeGroup = nullptr;
};

TEST_F(Loader, ChangesSceneBehindAFadeWithProgressRisingToOne) {
    std::vector<float> progress;
    std::vector<float> alphas;
    int willUnload = 0, finished = 0;
    std::vector<std::string> order;
    auto& sm = h.engine().scenes();
    // Added after SetUp has loaded Init, so the list compared at the end starts with the loader
    // scene.
    sm.sceneLoaded.Add([&](engine::Scene& s) { order.push_back("+" + s.name()); });
    sm.sceneUnloaded.Add([&](engine::Scene& s) { order.push_back("-" + s.name()); });

    ASSERT_TRUE(SceneLoader::LoadScene<SceneLoaderTransitionFade>("GameStart"));
    EXPECT_TRUE(SceneLoader::loading());
    EXPECT_EQ(active(), "Init"); // the loader scene loads over frames
    // The request only starts the loading. The events belong to the loader object, so handlers
    // have to wait for it.
    h.RunUntil([&] { return loader() != nullptr; }, 1.0);
    SceneLoader* l = loader();
    ASSERT_TRUE(l->hasTransition());
    // Compares the exact type, since a cast to the fade would accept the lookalike too.
    EXPECT_EQ(typeid(*l->transition()), typeid(SceneLoaderTransitionFade));
    // Progress and alpha are recorded in the same call, so equal indices in the two lists belong
    // to the same report.
    l->onUpdateLoader.Add([&](float p) {
        progress.push_back(p);
        alphas.push_back(fadeGroup->alpha);
    });
    // Marks the one point where the old scene may be taken away: it is still loaded, the loader
    // scene is already active and the cover is opaque.
    l->onWillUnloadLastScene.Add([&](engine::Scene& old) {
        ++willUnload;
        EXPECT_EQ(old.name(), "Init");
        EXPECT_TRUE(old.isLoaded());
        EXPECT_EQ(active(), SceneLoader::LOADERLEVEL);
        EXPECT_FLOAT_EQ(fadeGroup->alpha, 1.0f); // covered
    });
    // The change still counts as running during this event, so a new request made from a handler
    // would be refused.
    l->onFinishTransitionEnd.Add([&] {
        ++finished;
        EXPECT_EQ(active(), "GameStart");
        EXPECT_TRUE(SceneLoader::loading());
        EXPECT_FLOAT_EQ(fadeGroup->alpha, 0.0f); // uncovered
    });

    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(willUnload, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(active(), "GameStart");
    EXPECT_FALSE(Loaded("Init"));
    // loading() turns false before the loader scene is gone; its unloading needs one more frame.
    h.StepFrames(1);
    EXPECT_FALSE(Loaded(SceneLoader::LOADERLEVEL));
    EXPECT_EQ(SceneLoader::targetSceneIndex(), -1);
    EXPECT_TRUE(SceneLoader::targetSceneName().empty());

    // The old scene went before the target came: never both at once.
    EXPECT_EQ(order, (std::vector<std::string>{"+SceneLoader", "-Init", "+GameStart", "-SceneLoader"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // While covering the progress stays at 0; it rises only behind the cover.
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    for (size_t i = 0; i < progress.size(); ++i)
        if (progress[i] > 0.0f) {
            EXPECT_FLOAT_EQ(alphas[i], 1.0f) << i;
        }
}

TEST_F(Loader, SmoothedProgressFollowsTheRawOneAndSnapsAtTheEnd) {
    ASSERT_TRUE(SceneLoader::LoadScene("Game"));
    h.RunUntil([&] { return loader() != nullptr; }, 1.0);
    SceneLoader* l = loader();
    int frames = 0;
    bool aboveRaw = false;
    // Smoothed progress may trail the raw value but not pass it. Exactly 1 is left out, as that is
    // the final snap.
    l->onUpdateLoader.Add([&](float p) {
        ++frames;
        if (p > l->rawProgress() && p != 1.0f) aboveRaw = true;
    });
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(aboveRaw);
    // Raw progress reaches 1 after a few frames; 1 - 0.93^n passes 0.99 at n = 64 at 60 fps.
    EXPECT_GE(frames, 64);
    // The extra 8 frames allow for those that pass before the raw progress reaches 1.
    EXPECT_LE(frames, 64 + 8);
}

TEST_F(Loader, WithoutSmoothingReportsTheMeanOfBothSteps) {
    smooth = false;
    std::vector<float> progress;
    // Hooked in while the scene is being built: waiting for the loader with RunUntil could miss
    // the first report of 0.
    OnLoader([&](SceneLoader& l) { l.onUpdateLoader.Add([&](float p) { progress.push_back(p); }); });
    ASSERT_TRUE(SceneLoader::LoadScene("Game"));
    ASSERT_TRUE(RunUntilIdle());
    // No transition asked for: nothing to free (half done at once), then the target's load in thirds.
    const std::vector<float> expected{0.0f, 0.5f + 0.5f / 3.0f, 0.5f + 1.0f / 3.0f, 1.0f};
    // The first step counts as 1 and the second moves in thirds, so the means are (1 + 1/3) / 2 =
    // 0.667, then 0.833, then 1. More reports may follow, as long as they don't fall.
    ASSERT_GE(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(progress[i], expected[i], 1e-5f) << i;
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(active(), "Game");
}

TEST_F(Loader, RefusesBadRequestsAndStaysUsable) {
    engine::LogCapture log;
    struct Case {
        std::function<bool()> request;
        const char* line;
    };
    // Most refusals are written only while the debug log is on, so it has to be enabled for the
    // lines to be compared.
    Plimber::DebugU::SetEnabled(true);
    // Four scenes are registered, so 7 and -1 lie outside the list. Index 1 is inside it but names
    // the loader scene, and it is refused with the same message.
    const Case cases[] = {
        {[] { return SceneLoader::LoadScene(std::string(SceneLoader::LOADERLEVEL)); },
         "[SceneLoader] Invalid operation, you can't load the Loader scene;"},
        {[] { return SceneLoader::LoadScene(std::string()); }, "[SceneLoader] Scene name to be loaded is null;"},
        {[] { return SceneLoader::LoadScene(std::string("Nowhere")); },
         "[SceneLoader] Scene [Nowhere] is not in the build"},
        {[] { return SceneLoader::LoadScene(7); }, "[SceneLoader] Scene index to be loaded is out of range;"},
        {[] { return SceneLoader::LoadScene(-1); }, "[SceneLoader] Scene index to be loaded is out of range;"},
        {[] { return SceneLoader::LoadScene(1); }, "[SceneLoader] Scene index to be loaded is out of range;"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(c.request()) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        EXPECT_FALSE(SceneLoader::loading());
    }
    // Gives a request that was wrongly accepted time to show itself by changing the active scene.
    h.StepFrames(10);
    EXPECT_EQ(active(), "Init");

    // Only the empty name is reported with the debug log off.
    Plimber::DebugU::SetEnabled(false);
    log.Clear();
    EXPECT_FALSE(SceneLoader::LoadScene(std::string(SceneLoader::LOADERLEVEL)));
    EXPECT_FALSE(SceneLoader::LoadScene(std::string()));
    EXPECT_EQ(log.Count("[SceneLoader]"), 1);

    // Still usable: a sound request by build index goes through.
    ASSERT_TRUE(SceneLoader::LoadScene(3, &typeid(SceneLoaderTransitionFade)));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(active(), "Game");
}

TEST_F(Loader, OneChangeAtATime) {
    engine::LogCapture log;
    Plimber::DebugU::SetEnabled(true);
    ASSERT_TRUE(SceneLoader::LoadScene<SceneLoaderTransitionFade>("GameStart"));
    // Far enough for the first change to be under way, but not finished, when the second request
    // comes.
    h.StepFrames(5);
    EXPECT_FALSE(SceneLoader::LoadScene<SceneLoaderTransitionFade>("Game"));
    Plimber::DebugU::SetEnabled(false);
    EXPECT_TRUE(log.Contains("[SceneLoader] There is another Loader operation running;"));
    ASSERT_TRUE(RunUntilIdle());
    // A refused request must be dropped, not queued: Game must not appear in the frames after the
    // first change ends.
    h.StepFrames(10);
    EXPECT_EQ(active(), "GameStart");
    EXPECT_FALSE(Loaded("Game"));
    // Taken again once the first is over.
    ASSERT_TRUE(SceneLoader::LoadScene<SceneLoaderTransitionFade>("Game"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(active(), "Game");
}

TEST_F(Loader, ChangesScenesWhileTheGameIsPaused) {
    // Scaled time stands still at 0, so the fade and the loader can finish only if they advance on
    // unscaled time.
    h.engine().time().timeScale = 0.0f;
    ASSERT_TRUE(SceneLoader::LoadScene<SceneLoaderTransitionFade>("Game"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(active(), "Game");
}

TEST_F(Loader, ATransitionThatNeverEndsHoldsTheChangeOnlyForAWhile) {
    struct Case {
        const char* name;
        bool whileCovering;
    };
    for (const Case c : {Case{"covering", true}, Case{"uncovering", false}}) {
        SCOPED_TRACE(c.name);
        // The second case starts where the first ended, so the target alternates and is never the
        // scene already active.
        const std::string target = active() == "Game" ? "GameStart" : "Game";
        ASSERT_TRUE(SceneLoader::LoadScene<SceneLoaderTransitionFade>(target));
        h.RunUntil([&] { return loader() != nullptr; }, 1.0);
        // The target becomes active while the cover is still up, so waiting for it puts the next
        // steps in the uncovering half. Without the wait they fall in the covering half.
        if (!c.whileCovering) h.RunUntil([&] { return active() == target; }, 5.0);
        h.StepFrames(2);
        // Its routine stops with it: the finish callback never comes.
        loader()->transition()->SetEnabled(false);
        engine::LogCapture log;
        // The wait for a transition has a limit, after which the change goes on alone; 8 seconds
        // must be enough for that limit and the rest.
        ASSERT_TRUE(h.RunUntil([] { return !SceneLoader::loading(); }, 8.0));
        EXPECT_TRUE(log.Contains("transition did not end")) << log.Text();
        EXPECT_EQ(active(), target);
    }
}

TEST_F(Loader, AFadeOfNoDurationEndsOnItsFirstFrame) {
    fadeSeconds = 0.0f;
    // The counter is copied when the old scene is about to go. It starts at -1, so an event that
    // never comes can't pass for frame 0.
    int frames = 0, covered = -1;
    OnLoader([&](SceneLoader& l) {
        l.onUpdateLoader.Add([&](float) { ++frames; });
        l.onWillUnloadLastScene.Add([&](engine::Scene&) { covered = frames; });
    });
    ASSERT_TRUE(SceneLoader::LoadScene<SceneLoaderTransitionFade>("Game"));
    ASSERT_TRUE(RunUntilIdle());
    // Covered at full alpha on the first frame, uncovered when the next one resumes it.
    EXPECT_EQ(covered, 1);
}

TEST(LoaderScene, WithoutALoaderTheChangeIsDropped) {
    testsupport::Harness h;
    auto& sm = h.engine().scenes();
    sm.Register("Init", [](engine::Scene&) {});
    sm.Register(SceneLoader::LOADERLEVEL, [](engine::Scene&) {});
    sm.Register("Game", [](engine::Scene&) {});
    sm.LoadScene("Init");
    engine::LogCapture log;
    // The request itself is sound and so is accepted. The missing loader is noticed only once the
    // loader scene is up, and the change is then dropped with Init still active.
    ASSERT_TRUE(SceneLoader::LoadScene("Game"));
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoader::loading(); }, 1.0));
    EXPECT_TRUE(log.Contains("the loader scene holds no SceneLoader"));
    h.StepFrames(1);
    EXPECT_EQ(sm.GetActiveScene()->name(), "Init");
    EXPECT_EQ(sm.GetSceneByName(SceneLoader::LOADERLEVEL), nullptr);
}

} // namespace

namespace {

// A plain set of scenes without any transition, registered anew for each harness, since every
// harness brings its own engine.
void RegisterScenes(engine::Engine& e) {
    e.scenes().Register("Init", [](engine::Scene&) {});
    e.scenes().Register(SceneLoader::LOADERLEVEL,
                        [](engine::Scene&) { engine::GameObject::Create("Loader")->AddComponent<SceneLoader>(); });
    e.scenes().Register("Game", [](engine::Scene&) {});
    e.scenes().LoadScene("Init");
}

TEST(LoaderScene, AChangeCutOffByAShutdownDoesNotBlockTheNextRun) {
    // Cuts the change off straight after the request, after 2 frames and after 10, to reach
    // different stages of it.
    for (int framesBeforeShutdown : {0, 2, 10}) {
        SCOPED_TRACE(framesBeforeShutdown);
        {
            // Leaving this block destroys the harness in the middle of the change. The running
            // flag is read through the class and not through the engine, so it must not stay set,
            // or the next request would be refused as a second operation.
            testsupport::Harness h;
            RegisterScenes(h.engine());
            ASSERT_TRUE(SceneLoader::LoadScene("Game"));
            h.StepFrames(framesBeforeShutdown);
        }
        testsupport::Harness h;
        RegisterScenes(h.engine());
        ASSERT_TRUE(SceneLoader::LoadScene("Game"));
        ASSERT_TRUE(h.RunUntil([] { return !SceneLoader::loading(); }, 5.0));
        EXPECT_EQ(h.engine().scenes().GetActiveScene()->name(), "Game");
    }
}

} // namespace
