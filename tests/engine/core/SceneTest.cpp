/*
 * Checks loading, replacing, adding and unloading scenes, then building objects from named
 * templates and turning layer names into bit masks. The fixture registers two scenes whose builder
 * functions create a few objects, and a counter shows whether the first builder has run.
 * Asynchronous operations move on only while the harness steps frames, so the tests step until an
 * operation reports that it is done and then look up objects by name. Log capture shows that
 * refused requests leave a message.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration order sets the build index, so Menu is 0 and Game is 1, as a later test
        // checks. Menu's builder counts its runs so that tests can tell when, and whether, it was
        // called.
        scenes().Register("Menu", [this](Scene&) {
            ++built;
            GameObject::Create("menu-root");
        });
        scenes().Register("Game", [](Scene&) {
            auto* table = GameObject::Create("table");
            GameObject::Create("ball", &table->transform());
        });
    }
    SceneManager& scenes() { return h.engine().scenes(); }
    testsupport::Harness h;
    int built = 0;
};

TEST_F(SceneTest, AnAsyncLoadProgressesOverFramesAndEndsAtExactlyOne) {
    auto op = scenes().LoadSceneAsync("Menu");
    ASSERT_NE(op, nullptr);
    int completions = 0;
    // The operation passes itself to the listener, which must already see a progress of exactly 1.
    // The counter shows that completion is reported once.
    op->completed.Add([&](AsyncOperation& o) {
        ++completions;
        EXPECT_EQ(o.progress(), 1.0f);
    });
    std::vector<float> progress;
    while (!op->isDone()) {
        // An ASSERT leaves the test, so a load that never finishes can't keep this loop running;
        // ten frames is the limit.
        ASSERT_LT(progress.size(), 10u) << "the load never ends";
        EXPECT_EQ(built, 0) << "the builder runs on the last frame";
        h.StepFrames(1);
        progress.push_back(op->progress());
    }
    // At least two samples are needed, or the loop below would have no pair to compare and would
    // check nothing.
    ASSERT_GE(progress.size(), 2u);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Menu");
    EXPECT_NE(h.engine().Find("menu-root"), nullptr);
}

TEST_F(SceneTest, ASingleLoadReplacesTheScenesButKeepsObjectsMarkedToStay) {
    scenes().LoadScene("Game");
    auto* kept = GameObject::Create("kept");
    auto* keptChild = GameObject::Create("kept-child", &kept->transform());
    DontDestroyOnLoad(keptChild); // keeping a child keeps its whole root
    // Held through a Ref because the ball is about to be destroyed; a Ref reads empty afterwards,
    // where a raw pointer would dangle.
    Ref<GameObject> ball(h.engine().Find("ball"));
    ASSERT_TRUE(ball);

    auto op = scenes().LoadSceneAsync("Menu", LoadSceneMode::Single);
    ASSERT_TRUE(h.RunUntil([&] { return op->isDone(); }, 1.0));
    // Destruction waits for the end of a frame, so one more frame runs before the old objects are
    // expected to be gone.
    h.StepFrames(1);
    EXPECT_FALSE(ball) << "the old scene's objects are destroyed";
    EXPECT_EQ(h.engine().Find("table"), nullptr);
    EXPECT_EQ(h.engine().Find("kept"), kept);
    EXPECT_EQ(h.engine().Find("kept-child"), keptChild);
    EXPECT_EQ(kept->scene(), scenes().PersistentScene());
    // The kept objects now sit in the persistent scene, which isn't part of this count.
    EXPECT_EQ(scenes().sceneCount(), 1);
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Menu");
}

TEST_F(SceneTest, AdditiveLoadsKeepBothAndAnUnloadRemovesOnlyItsObjects) {
    scenes().LoadScene("Menu");
    auto load = scenes().LoadSceneAsync("Game", LoadSceneMode::Additive);
    ASSERT_TRUE(h.RunUntil([&] { return load->isDone(); }, 1.0));
    EXPECT_EQ(scenes().sceneCount(), 2);
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Menu") << "an additive load doesn't change the active scene";
    // Game is made active before it is unloaded, so the last check shows that Menu becomes active
    // again without being asked.
    EXPECT_TRUE(scenes().SetActiveScene(scenes().GetSceneByName("Game")));

    auto unload = scenes().UnloadSceneAsync("Game");
    ASSERT_NE(unload, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return unload->isDone(); }, 1.0));
    h.StepFrames(1);
    EXPECT_EQ(unload->progress(), 1.0f);
    EXPECT_EQ(scenes().sceneCount(), 1);
    EXPECT_EQ(h.engine().Find("ball"), nullptr);
    EXPECT_NE(h.engine().Find("menu-root"), nullptr);
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Menu");
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithALogLineAndLoadNothing) {
    LogCapture log;
    EXPECT_EQ(scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(scenes().LoadSceneAsync(99), nullptr);
    EXPECT_EQ(scenes().LoadScene("Nowhere"), nullptr);
    EXPECT_EQ(scenes().UnloadSceneAsync("Menu"), nullptr) << "registered but not loaded";
    // One line each from LoadSceneAsync and LoadScene. The index 99 and the Menu unload have
    // messages of their own.
    EXPECT_EQ(log.Count("[SceneManager] scene 'Nowhere' is not registered"), 2);
    EXPECT_TRUE(log.Contains("[SceneManager] scene index 99 is not registered"));
    EXPECT_TRUE(log.Contains("[SceneManager] scene 'Menu' is not loaded"));
    h.StepFrames(5);
    EXPECT_EQ(built, 0);
    // The refused requests left the registered names and their indices as they were.
    EXPECT_EQ(scenes().BuildIndexOf("Game"), 1);
    EXPECT_EQ(scenes().NameOfBuildIndex(0), "Menu");
}

TEST_F(SceneTest, TemplatesBuildByNameUnderAParentAndUnknownNamesGiveNull) {
    auto& templates = h.engine().templates();
    templates.Register("Ball", [](Transform* parent) { return GameObject::Create("Ball", parent); });
    auto* rack = GameObject::Create("rack");
    rack->transform().SetPosition(Vec3(10, 0, 0));
    // The position is in world space: with the rack at x = 10, a ball placed at x = 1 gets the
    // local x of 1 - 10 = -9.
    GameObject* ball = templates.Instantiate("Ball", Vec3(1, 2, 3), QuatIdentity, &rack->transform());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->transform().parent(), &rack->transform());
    EXPECT_NEAR(glm::length(ball->transform().position() - Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(ball->transform().localPosition() - Vec3(-9, 2, 3)), 0.0f, 1e-5f);
    LogCapture log;
    EXPECT_EQ(templates.Instantiate("Cue"), nullptr);
    EXPECT_TRUE(log.Contains("[Templates] no template named 'Cue'"));
}

TEST(Layers, ThirtyTwoNamedLayersAndMasks) {
    Layers layers;
    layers.SetName(8, "Ball");
    // 31 is the highest valid layer, as a mask has 32 bits; 32 is the first number to be refused.
    layers.SetName(31, "Graund");
    layers.SetName(32, "Nope"); // out of range: ignored
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("Ball"), 8);
    EXPECT_EQ(layers.NameToLayer("Graund"), 31);
    EXPECT_EQ(layers.NameToLayer("Nope"), -1);
    EXPECT_EQ(layers.NameToLayer(""), -1);
    // An unknown name adds no bit, so the mask holds just bits 8 and 31.
    EXPECT_EQ(layers.GetMask({"Ball", "Graund", "Missing"}), (1u << 8) | (1u << 31));
    EXPECT_EQ(layers.LayerToName(40), "");
    // -1 is what NameToLayer gives for an unknown name. Its mask is empty, so a failed lookup
    // selects no layer.
    EXPECT_EQ(Layers::MaskOf(-1), 0u);
}

} // namespace
