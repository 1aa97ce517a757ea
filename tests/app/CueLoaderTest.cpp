// The cue on the practice table follows the player's equipped cue from the shipped catalogue.
#include "table/CueLoader.h"
#include "../data/EconomyFixture.h"
#include "boot/Consts.h"
#include "data/CueData.h"
#include "data/CueModel.h"
#include "data/GameDataBase.h"
#include "data/GameMath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"
#include "table/BallController.h"
#include "table/CueController.h"
#include "table/CueStick.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Opens the "Game" scene over the economy fixture's profile and catalogue. A test calls OpenTable
// before it touches cue or loader, which are null until then.
class CueLoaderTest : public economytest::EconomyTest {
protected:
    // Stays void because gtest's ASSERT macros return from the function they stand in. The loader
    // is looked up on the cue controller's own object, so the two have to be components of one
    // GameObject.
    void OpenTable() {
        h.engine().Service<engine::RenderSystem>().SetScreenSize(1280, 720);
        scenes::RegisterAll();
        h.engine().scenes().LoadScene("Game");
        h.StepFrames(3);
        cue = h.engine().FindObjectOfType<CueController>();
        ASSERT_NE(cue, nullptr);
        loader = cue->gameObject().GetComponent<CueLoader>();
        ASSERT_NE(loader, nullptr);
    }
    CueController* cue = nullptr;
    CueLoader* loader = nullptr;
};

TEST_F(CueLoaderTest, TheEquippedCuesStatsAndLookReachTheTable) {
    ASSERT_GE(catalogue.Cues.size(), 2u);
    OpenTable();
    const std::shared_ptr<CueData> equipped = Profile::current()->equipedCue();
    ASSERT_NE(equipped, nullptr);
    const CueStats::Stats s = equipped->CurrentStats();
    EXPECT_FLOAT_EQ(cue->CuePower, GameMath::CuePower(s.power, 1.0f));
    EXPECT_FLOAT_EQ(cue->CueAim, GameMath::CueAim(s.aim, 1.0f));
    EXPECT_FLOAT_EQ(cue->CueTime, GameMath::CueTime(s.time));

    // Loading the same cue again paints nothing anew.
    ASSERT_NE(loader->cueStick, nullptr);
    loader->SetCueProperties(equipped.get(), false);
    EXPECT_FALSE(CueStick::Recolour(*loader->cueStick, loader->look()));

    // Another cue equipped: the table follows.
    CueData* other = nullptr;
    // The power must differ as well as the ID, or the CuePower check at the end could pass with
    // the first cue's value still in place. With several matches the last one wins.
    for (const auto& c : catalogue.Cues)
        if (c->ID != equipped->ID && c->CurrentStats().power != s.power) other = c.get();
    ASSERT_NE(other, nullptr);
    other->Purchase();
    Profile::current()->equipedCue(*other);
    h.StepFrames(2);
    EXPECT_EQ(loader->equipedCue ? loader->equipedCue->ID : std::string(), other->ID);
    EXPECT_FLOAT_EQ(cue->CuePower, GameMath::CuePower(other->CurrentStats().power, 1.0f));
}

// One frame of 0.5 must move the count from 0 to 1, however many steps that time would cover. Ten
// more frames can then add at most ten, hence the upper bound of 11; the lower bound of 5 leaves
// room for frames that don't step.
TEST_F(CueLoaderTest, TheKeyFrameClockStepsAtMostOnceAFrame) {
    OpenTable();
    loader->keyFrameCount = 0;
    loader->delay = 0.0f;
    h.StepFrames(1, 0.5); // a long frame
    EXPECT_EQ(loader->keyFrameCount, 1);
    h.StepFrames(10, 0.021);
    EXPECT_GE(loader->keyFrameCount, 5);
    EXPECT_LE(loader->keyFrameCount, 11);
}

} // namespace

namespace {

// Counts by name instead of using Find, which hands back one object and couldn't show a second
// spark.
int CountNamed(const char* name) {
    std::vector<engine::Transform*> all;
    engine::Engine::Current().FindObjectsOfType(all, true);
    int n = 0;
    for (const engine::Transform* t : all)
        if (t->gameObject().name() == name) ++n;
    return n;
}

TEST_F(CueLoaderTest, AStrokeLeavesTheCuesSparkAtTheCueBallAndItFades) {
    OpenTable();
    ASSERT_NE(loader->equipedCue, nullptr);
    // A cue without a model gets one that names the spark. A cue that already has a model keeps
    // it, and the assertion below then requires the same effect name.
    if (!Consts::gameDB->GetCueModel(loader->equipedCue->ID)) {
        CueModel sparking;
        sparking.shotFx = "shot_spark";
        Consts::gameDB->modelRelation.emplace_back(loader->equipedCue->ID, sparking);
    }
    ASSERT_EQ(Consts::gameDB->GetCueModel(loader->equipedCue->ID)->shotFx, "shot_spark");
    const engine::Vec3 at = cue->whiteBall->transform().position();
    loader->CreateStrokeEffects(&cue->whiteBall->transform(), true, 1);
    h.StepFrames(1);
    ASSERT_EQ(CountNamed("shot_spark"), 1);
    engine::GameObject* spark = h.engine().Find("shot_spark");
    ASSERT_NE(spark, nullptr);
    // With no parent the spark stays where the stroke was made and doesn't travel with the cue
    // ball. Its height is left unchecked.
    EXPECT_EQ(spark->transform().parent(), nullptr);
    EXPECT_NEAR(spark->transform().position().x, at.x, 1e-4f);
    EXPECT_NEAR(spark->transform().position().z, at.z, 1e-4f);
    h.StepFrames(60, 1.0 / 60.0);
    EXPECT_EQ(CountNamed("shot_spark"), 0);
}

} // namespace
