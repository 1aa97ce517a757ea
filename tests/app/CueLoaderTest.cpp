// The cue on the practice table follows the player's equipped cue from the shipped catalogue.
#include "table/CueLoader.h"
#include "../data/EconomyFixture.h"
#include "data/CueData.h"
#include "data/GameMath.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"
#include "table/CueController.h"
#include "table/CueStick.h"

#include <gtest/gtest.h>

namespace {

class CueLoaderTest : public economytest::EconomyTest {
protected:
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
    for (const auto& c : catalogue.Cues)
        if (c->ID != equipped->ID && c->CurrentStats().power != s.power) other = c.get();
    ASSERT_NE(other, nullptr);
    other->Purchase();
    Profile::current()->equipedCue(*other);
    h.StepFrames(2);
    EXPECT_EQ(loader->equipedCue ? loader->equipedCue->ID : std::string(), other->ID);
    EXPECT_FLOAT_EQ(cue->CuePower, GameMath::CuePower(other->CurrentStats().power, 1.0f));
}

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
