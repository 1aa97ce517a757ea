// The match screen's sounds: the win and loss tunes of a career match, on the effects group, and a
// sound on each booster button.
#include "../data/EconomyFixture.h"
#include "HudMatch.h"

#include "data/MatchDetails.h"
#include "data/MatchReward.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "match/BoosterController.h"
#include "menus/GameSounds.h"
#include "menus/PlaySounds.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Builds a match table over the fixture's economy and keeps a pointer to its sound list. The tests
// end a match or look up the booster buttons, then read the audio sources directly.
class MatchSounds : public economytest::EconomyTest {
protected:
    void TearDown() override {
        // The table is built on the fixture's h, so it has to go before the base class tears that
        // down.
        table.reset();
        EconomyTest::TearDown();
    }
    void Open(int careerLevel) {
        details = MatchDetails(0, 1.0f, 50, 7, GameRule::Standard, 3, "cue_starter", 20);
        reward = MatchReward(10, 150, nullptr, nullptr);
        // The fixture's own asset folder holds tables only; the clips are the build's.
        auto& info = engine::ApplicationInfo::Get();
        // The changed path is needed only while the table is built. It is put back before the
        // first ASSERT, because a failing ASSERT returns from Open and would otherwise leave the
        // wrong folder set.
        const std::string tables = info.buildAssetsPath;
        // Without the environment variable the path stays as it was.
        if (const char* built = std::getenv("POOL_BUILD_ASSETS")) info.buildAssetsPath = built;
        table = std::make_unique<hudtest::HudMatch>(h, [&](ServerController& holder) {
            holder.SetMatch(details, reward);
            holder.careerLevel = careerLevel;
        });
        info.buildAssetsPath = tables;
        ASSERT_NE(table->gui, nullptr);
        list = table->gui->gameObject().GetComponent<PlaySounds>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Audios().size(), 3u);
    }
    bool Playing(int index) { return list->Audios()[static_cast<size_t>(index)]->isPlaying(); }

    MatchDetails details;
    MatchReward reward;
    std::unique_ptr<hudtest::HudMatch> table;
    PlaySounds* list = nullptr;
};

// Clip 1 is the win tune and clip 2 the loss tune. At level 2 a win plays only clip 1 and a loss
// only clip 2, while level -1 with a win and level 0 with a loss expect neither.
TEST_F(MatchSounds, ACareerMatchEndsOnItsWinOrLossTune) {
    struct Case {
        int level;
        bool won;
        bool win, loss;
    };
    for (const Case& c : {Case{2, true, true, false}, Case{2, false, false, true}, Case{-1, true, false, false},
                          Case{0, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.won ? " won" : " lost"));
        Open(c.level);
        EXPECT_EQ(list->Audios()[1]->outputGroup, GameSounds::EFFECT_GROUP);
        EXPECT_EQ(list->Audios()[2]->outputGroup, GameSounds::EFFECT_GROUP);
        (c.won ? table->referee->ForceWin : table->referee->ForceLose) = true;
        table->referee->ActivateMenuButtons(true, true);
        // Two frames give the ending time to start its clip before the sources are asked.
        h.StepFrames(2, 0.02);
        EXPECT_EQ(Playing(1), c.win);
        EXPECT_EQ(Playing(2), c.loss);
        // Assigning a new table in Open would construct it before the old one is destroyed, so the
        // old one is dropped here and two never overlap.
        table.reset();
    }
}

TEST_F(MatchSounds, EveryBoosterButtonHasItsEffectSound) {
    Open(1);
    std::vector<Korvane::Core::BoosterController*> boosters;
    h.engine().FindObjectsOfType(boosters, true);
    // An empty list would let the loop below pass without checking a single button.
    ASSERT_FALSE(boosters.empty());
    for (auto* b : boosters) {
        ASSERT_NE(b->audioFX, nullptr) << b->gameObject().name();
        EXPECT_EQ(b->audioFX->outputGroup, GameSounds::EFFECT_GROUP);
    }
}

} // namespace
