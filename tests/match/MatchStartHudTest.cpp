// The match start as the real HUD of the Game scene shows it.
#include "../ingame_ui/HudMatch.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

namespace {

// Gives -1 when there is no dark image, a value outside the alpha range, so a missing image fails
// the comparison instead of passing as a clear one.
float Darkness(const Korvane::UI::InGame::ProfileUI& bar) {
    return bar.darkImages.empty() || !bar.darkImages.front() ? -1.0f : bar.darkImages.front()->color.a;
}

} // namespace

TEST(MatchStartHud, ThePlayersBarIsMarkedTheBarOffTurnDarkenedAndTheScoreBarReachesTheMaximum) {
    for (const GameRule rule : {GameRule::Standard, GameRule::Simple}) {
        SCOPED_TRACE(static_cast<int>(rule));
        hudtest::HudMatch t([&](ServerController& holder) { holder.rule = rule; });
        ASSERT_NE(t.gui, nullptr);
        ASSERT_NE(t.gui->playerBar, nullptr);
        ASSERT_NE(t.gui->enemyBar, nullptr);
        EXPECT_TRUE(t.gui->playerBar->IsPlayerBar);
        EXPECT_FALSE(t.gui->enemyBar->IsPlayerBar);
        ASSERT_TRUE(t.holder->IsMyQueue) << "the player breaks";
        // The side on turn has its image at full alpha, the other side at the alpha set on its
        // bar.
        EXPECT_FLOAT_EQ(Darkness(*t.gui->playerBar), 1.0f);
        EXPECT_FLOAT_EQ(Darkness(*t.gui->enemyBar), t.gui->enemyBar->alpha);
        ASSERT_NE(t.gui->scoreSlider, nullptr);
        // Checked first, because a slider and a maximum both left at zero would also be equal.
        EXPECT_GT(t.referee->MaxScore, 0.0f);
        EXPECT_FLOAT_EQ(t.gui->scoreSlider->maxValue, t.referee->MaxScore);
    }
}
