#include "MatchTable.h"

#include <gtest/gtest.h>

using namespace matchtest;

TEST(MatchSetUp, TheMatchSceneGetsItsRefereeAndThePlayerBreaksWithTheCueEnabled) {
    MatchTable t([](ServerController& holder) { holder.IsMyQueue = false; });
    ASSERT_NE(t.referee, nullptr);
    ASSERT_NE(t.cue, nullptr);
    EXPECT_TRUE(t.holder->IsMyQueue);
    EXPECT_TRUE(t.cue->enabled());
    EXPECT_TRUE(t.cue->fsm->moveInTable());
    EXPECT_TRUE(t.referee->isFirstShot);
    EXPECT_FLOAT_EQ(t.referee->ShotCurrentTime > 25.0f, true);
    ASSERT_EQ(t.gui.infos.size(), 1u);
}
